#include "host/app_delegate.h"

#include <QGuiApplication>
#include <QQuickWindow>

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
