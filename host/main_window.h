#pragma once
// The only window: it holds the engine's view, in which App runs. awakeFromNib()
// does the whole start-up: engine, bridge, App, geometry, title, branding channel.
#include <QMetaObject>
#include <QObject>
#include <memory>
#include <optional>

#include "host/host_bridge.h"
#include "host/main_bundle.h"
#include "host/window_geometry.h"
#include "platform/toolkit/engine.h"
#include "platform/toolkit/method_channel.h"

class QQuickWindow;
class QScreen;

namespace host {

inline constexpr const char* kBrandingChannelName = "dravick/branding";
// The title the window has before the bundle's display name or App sets one.
inline constexpr const char* kInitialTitle = "Kestrune";
// The window's colour until App draws: the background of App's dark theme, the
// one it starts in, so that the first frames are not white.
inline constexpr const char* kInitialWindowColour = "#070E1A";

// The frames of a Qt screen; none for no screen.
std::optional<ScreenFrames> screenFrames(const QScreen* screen);

class MainWindow : public QObject {
    Q_OBJECT
public:
    struct Environment {
        MainBundle bundle;
        std::shared_ptr<platform::netext::TunnelService> tunnels;
    };

    explicit MainWindow(Environment environment, QObject* parent = nullptr);
    ~MainWindow() override;

    void awakeFromNib();

    // The engine's view; null before awakeFromNib.
    QQuickWindow* window() const;
    platform::toolkit::Engine* engine() const { return engine_.get(); }
    HostBridge* bridge() const { return bridge_.get(); }

    static Size quarterScreenContentMinSize(const QScreen* screen);
    void installScreenChangeObserver();

private:
    static void handleBrandingMethodCall(const QPointer<MainWindow>& window,
                                         const platform::toolkit::MethodCall& call,
                                         const platform::toolkit::MethodResult& result);
    QScreen* currentScreen() const;
    void runApp();
    void applyGeometry();

    std::optional<platform::toolkit::MethodChannel> brandingChannel_;
    std::unique_ptr<platform::toolkit::Engine> engine_;
    std::unique_ptr<HostBridge> bridge_;
    bool quarterScreenMinSizeEnabled_ = false;
    QMetaObject::Connection screenChangeObserver_;
    Environment environment_;
};

}  // namespace host
