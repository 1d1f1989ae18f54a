#pragma once
// Work that must wait until the current build has been drawn.
#include <functional>

class QObject;
class QQuickItem;

namespace app {

// Runs `step` once after the next frame of `item`'s window and asks for that
// frame, so that a still screen does not hold it back; without a shown window,
// on the next turn of the event loop. Nothing runs once `context` is gone.
void afterNextFrame(QQuickItem* item, QObject* context, std::function<void()> step);

// The same after the first frame that shows `item`: an item made hidden (a page
// prepared ahead of its navigation) waits until it is shown.
void afterShownFrame(QQuickItem* item, QObject* context, std::function<void()> step);

}  // namespace app
