/*
 * Brings up App's window and keeps its minimum size and title current afterwards. awakeFromNib
 * creates the engine, whose view window() hands to the other methods; the bridge is set up before
 * App runs, and the geometry follows. Sizes are computed in doubles from the screen's frames and
 * turned into whole pixels for Qt. The screen observer and the branding handler stay active after
 * start-up, and both hold a QPointer because they can be called late.
 */
#include "host/main_window.h"

#include <QColor>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

#include "base/log.h"

namespace host {

using namespace platform::toolkit;

namespace {

constexpr const char* kMainWindowTag = "MainWindow";

Rect rectOf(const QRect& r) { return {double(r.x()), double(r.y()), double(r.width()), double(r.height())}; }
// The casts cut off fractions: 640.9 by 400.5 becomes 640 by 400.
QSize qsizeOf(Size s) { return QSize(int(s.width), int(s.height)); }

}  // namespace

// Pairs the screen's full area with the part that panels and docks leave free; the latter is used
// for placing the window.
std::optional<ScreenFrames> screenFrames(const QScreen* screen) {
    if (!screen) return std::nullopt;
    return ScreenFrames{rectOf(screen->geometry()), rectOf(screen->availableGeometry())};
}

MainWindow::MainWindow(Environment environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment)) {}

// brandingChannel_ is declared before engine_ and so destroyed after it. The handler is therefore
// removed here, while the engine's messenger still exists.
MainWindow::~MainWindow() {
    QObject::disconnect(screenChangeObserver_);
    if (brandingChannel_) brandingChannel_->setMethodCallHandler({});
}

QQuickWindow* MainWindow::window() const { return engine_ ? engine_->view() : nullptr; }

// Falls back to the primary screen when there is no view or the view has no screen. The result can
// still be null when the system has no screen.
QScreen* MainWindow::currentScreen() const {
    QScreen* screen = window() ? window()->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

Size MainWindow::quarterScreenContentMinSize(const QScreen* screen) {
    return host::quarterScreenContentMinSize(screenFrames(screen));
}

void MainWindow::awakeFromNib() {
    engine_ = std::make_unique<Engine>(Engine::Mode::Windowed);
    engine_->setObjectName(QStringLiteral("main engine"));
    window()->setTitle(QString::fromUtf8(kInitialTitle));
    window()->setColor(QColor(QLatin1String(kInitialWindowColour)));
    // The core and status channels have their handlers before App's first call.
    bridge_ = std::make_unique<HostBridge>(environment_.bundle, environment_.tunnels);
    bridge_->setup(engine_->messenger());
    runApp();
    applyGeometry();
    // Comes after runApp but before the branding channel gets its handler, so a title that App
    // sends over that channel later replaces this one.
    if (environment_.bundle.displayName)
        window()->setTitle(QString::fromStdString(*environment_.bundle.displayName));
    brandingChannel_.emplace(&engine_->messenger(), kBrandingChannelName);
    brandingChannel_->setMethodCallHandler(
        [self = QPointer<MainWindow>(this)](const MethodCall& call, const MethodResult& result) {
            handleBrandingMethodCall(self, call, result);
        });
}

// Tells a library that could not be run from one that ran and returned a nonzero code. Both are
// only logged, so start-up goes on and the window still gets its size and title.
void MainWindow::runApp() {
    const auto path = environment_.bundle.appLibraryPath();
    auto answer = engine_->runLibrary(QString::fromStdString(path.string()));
    if (!answer)
        base::logError(kMainWindowTag, "cannot run App: " + answer.error());
    else if (answer.value() != 0)
        base::logError(kMainWindowTag, "App's start failed with " + std::to_string(answer.value()));
}

void MainWindow::applyGeometry() {
    QQuickWindow* w = window();
    QScreen* screen = currentScreen();
    const auto frames = screenFrames(screen);
    const Size size = contentSize(frames);
    // Without a screen the window is only resized: minimum size, observer, flags and position all
    // need the frames.
    if (frames) {
        // Qt windows have no aspect-ratio lock; the golden ratio holds for the initial size only.
        quarterScreenMinSizeEnabled_ = true;
        w->setMinimumSize(qsizeOf(quarterScreenContentMinSize(screen)));
        installScreenChangeObserver();
        // CustomizeWindowHint turns off the default title bar controls, so each one that is to
        // stay must be named; maximize is taken out.
        Qt::WindowFlags flags = (w->flags() & ~Qt::WindowMaximizeButtonHint) | Qt::CustomizeWindowHint |
                                Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        w->setFlags(flags);
    }
    w->resize(qsizeOf(size));
    if (frames) {
        // Centred in the visible frame rather than the full one, so that panels and docks do not
        // count as free space.
        const Point origin = centredOrigin(frames->visibleFrame, size);
        w->setPosition(int(origin.x), int(origin.y));
    }
}

void MainWindow::installScreenChangeObserver() {
    // A connection that is already held tests true, which keeps a second call from adding a second
    // observer.
    if (screenChangeObserver_ || !window()) return;
    screenChangeObserver_ =
        connect(window(), &QWindow::screenChanged, this, [self = QPointer<MainWindow>(this)] {
            if (!self || !self->quarterScreenMinSizeEnabled_) return;
            // Computed anew from the screen the window is on now, since a quarter of one screen is
            // not a quarter of another.
            self->window()->setMinimumSize(qsizeOf(quarterScreenContentMinSize(self->currentScreen())));
        });
}

// Static, with a guarded pointer, so that a call is answered even when the window has gone. Other
// methods get notImplemented, and a missing, non-text or empty title gets an error and leaves the
// title as it is.
void MainWindow::handleBrandingMethodCall(const QPointer<MainWindow>& window, const MethodCall& call,
                                          const MethodResult& result) {
    if (call.method != "setTitle") return result.notImplemented();
    const std::string* title = call.arguments.getIf<std::string>();
    if (!title || title->empty()) return result.error("invalid_title", "A title is required");
    if (window && window->window()) window->window()->setTitle(QString::fromStdString(*title));
    result.success();
}

}  // namespace host
