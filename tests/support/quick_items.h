#pragma once
// Finding the items of a real QML view by objectName and driving them, as the view tests do.
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

namespace testsupport {

// The first item of that name, depth first from `from` (itself included); null when none.
QQuickItem* findItem(QQuickItem* from, const QString& name);
// Visible on screen: shown, not faded out, and every ancestor likewise.
bool onScreen(QQuickItem* item);
// The item of that name that is on screen, else the first one, else null.
QQuickItem* findShownItem(QQuickItem* from, const QString& name);
// The item's "text" property; "<none>" without an item.
QString textOf(const QQuickItem* item);

// Layouts are placed when a frame is drawn: asks for one and waits until it is
// swapped; false when none came in time.
bool nextFrame(QQuickWindow* window);
// A left click at the item's centre.
void clickCentre(QQuickWindow* window, const QQuickItem* item);

}  // namespace testsupport
