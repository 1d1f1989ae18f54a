/*
 * Delays a step until a frame has been presented, using the window's swap signal when the window
 * is exposed and a queued call otherwise. The variant for hidden items first waits for visibility,
 * then hands over to the same path.
 */
#include "app/foundation/ui/frame_hook.h"

#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

namespace app {

void afterNextFrame(QQuickItem* item, QObject* context, std::function<void()> step) {
    QQuickWindow* window = item ? item->window() : nullptr;
    // A window that is not exposed may not swap any frames, so waiting for its signal could hold
    // the step back indefinitely.
    if (window && window->isExposed()) {
        // frameSwapped may come from the render thread: queued onto the UI loop.
        QObject::connect(window, &QQuickWindow::frameSwapped, context, std::move(step),
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        window->update();
        return;
    }
    QMetaObject::invokeMethod(context, std::move(step), Qt::QueuedConnection);
}

void afterShownFrame(QQuickItem* item, QObject* context, std::function<void()> step) {
    if (!item || item->isVisible()) {
        afterNextFrame(item, context, std::move(step));
        return;
    }
    auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = QObject::connect(item, &QQuickItem::visibleChanged, context,
                                [item, context, waiting, step = std::move(step)]() mutable {
                                    // The signal also reports hiding; only becoming visible
                                    // counts.
                                    if (!item->isVisible()) return;
                                    // Disconnected before handing over, so hiding and showing the
                                    // item again does not run the step twice.
                                    QObject::disconnect(*waiting);
                                    afterNextFrame(item, context, std::move(step));
                                });
}

}  // namespace app
