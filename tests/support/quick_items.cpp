/*
 * Searches a Qt Quick item tree by objectName and drives its window with real frames and clicks.
 * The searches walk childItems(), the visual tree, parents before children. A shown match is
 * preferred over hidden namesakes by gathering all matches first and testing them in that order.
 */
#include "tests/support/quick_items.h"

#include <QTest>
#include <vector>

#include "tests/support/wait.h"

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
    // isVisible() already takes the ancestors into account, but opacity() is the item's own value:
    // a child at 1 inside a parent at 0 is not seen, hence the walk up.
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

QString textOf(const QQuickItem* item) {
    return item ? item->property("text").toString() : QString("<none>");
}

bool nextFrame(QQuickWindow* window) {
    int frames = 0;
    // Connected before the update is requested, so that its swap is counted. The lambda refers to
    // a local, so it is disconnected on timeout too.
    const auto counting = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { ++frames; });
    window->update();
    const bool drawn = waitUntil([&] { return frames > 0; });
    QObject::disconnect(counting);
    return drawn;
}

void clickCentre(QQuickWindow* window, const QQuickItem* item) {
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

}  // namespace testsupport
