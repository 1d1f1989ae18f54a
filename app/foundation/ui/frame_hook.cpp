#include "app/foundation/ui/frame_hook.h"

#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>

namespace app {

void afterNextFrame(QQuickItem* item, QObject* context, std::function<void()> step) {
    QQuickWindow* window = item ? item->window() : nullptr;
    if (window && window->isExposed()) {
        // frameSwapped may come from the render thread: queued onto the UI loop.
        QObject::connect(window, &QQuickWindow::frameSwapped, context, std::move(step),
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        window->update();
        return;
    }
    QMetaObject::invokeMethod(context, std::move(step), Qt::QueuedConnection);
}

}  // namespace app
