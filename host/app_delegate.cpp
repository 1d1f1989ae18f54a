#include "host/app_delegate.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QThreadPool>

#include "host/main_window.h"
#include "platform/netext/netextd_client.h"

#if KESTRUNE_WINDOW_DRIVER
#include "host/window_driver.h"
#endif

namespace host {

int applicationMain(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Kestrune"));
    AppDelegate delegate;
    QGuiApplication::setQuitOnLastWindowClosed(delegate.applicationShouldTerminateAfterLastWindowClosed());
    // Reading the system's fonts is the longest single step before the first frame.
    // The font database is thread-safe: it is read on a pooled thread while the
    // engine and App start, and the first text laid out waits for it if need be.
    QThreadPool::globalInstance()->start([] { (void)QFontDatabase::families(); });

    // netextd is started on demand by the first call that needs it.
    auto tunnels = std::make_shared<platform::netext::NetextdClient>();
    MainWindow window({MainBundle::current(), tunnels});
    window.awakeFromNib();
    window.window()->show();
#if KESTRUNE_WINDOW_DRIVER
    WindowDriver driver(window.window());
    driver.listen();
#endif
    return app.exec();
}

}  // namespace host
