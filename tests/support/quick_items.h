#pragma once
// Finding the items of a real QML view by objectName, as the view tests do.
#include <QQuickItem>
#include <QString>

namespace testsupport {

// The first item of that name, depth first from `from` (itself included); null when none.
QQuickItem* findItem(QQuickItem* from, const QString& name);
// Visible on screen: shown, not faded out, and every ancestor likewise.
bool onScreen(QQuickItem* item);
// The item of that name that is on screen, else the first one, else null.
QQuickItem* findShownItem(QQuickItem* from, const QString& name);

}  // namespace testsupport
