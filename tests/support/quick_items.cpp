#include "tests/support/quick_items.h"

#include <vector>

namespace testsupport {

namespace {
void collect(QQuickItem* from, const QString& name, std::vector<QQuickItem*>& found) {
    if (!from) return;
    if (from->objectName() == name) found.push_back(from);
    for (QQuickItem* child : from->childItems()) collect(child, name, found);
}
}  // namespace

QQuickItem* findItem(QQuickItem* from, const QString& name) {
    if (!from) return nullptr;
    if (from->objectName() == name) return from;
    for (QQuickItem* child : from->childItems())
        if (QQuickItem* found = findItem(child, name)) return found;
    return nullptr;
}

bool onScreen(QQuickItem* item) {
    if (!item || !item->isVisible()) return false;
    for (QQuickItem* at = item; at; at = at->parentItem())
        if (at->opacity() <= 0) return false;
    return true;
}

QQuickItem* findShownItem(QQuickItem* from, const QString& name) {
    std::vector<QQuickItem*> found;
    collect(from, name, found);
    for (QQuickItem* candidate : found)
        if (onScreen(candidate)) return candidate;
    return found.empty() ? nullptr : found.front();
}

}  // namespace testsupport
