// The main window with the real App library in the engine, as Kestrune runs it.
#include "host/main_window.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <filesystem>
#include <set>

#include "base/log.h"
#include "platform/netext/fake_tunnel_service.h"
#include "platform/prefs/data_root.h"
#include "platform/prefs/default_store.h"
#include "tests/support/wait.h"
#include "tests/support/x_server.h"

namespace {

using namespace platform::toolkit;
namespace fs = std::filesystem;

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = fs::path(dir.path().toStdString());
        platform::setDataRoot(root / "data");
        // The bridge reads the standard store at set-up: open it again under this root.
        platform::setDefaultPreferenceStore(nullptr);
        bundle.root = root / "bundle";
        bundle.identifier = "com.dravick.kestrune.direct";
        bundle.displayName = "Kestrune Test";
        fs::create_directories(bundle.systemExtensionPath());
    }
    void TearDown() override {
        window.reset();
        platform::setDefaultPreferenceStore(nullptr);
        platform::setDataRoot({});
    }

    void withApp() {
        fs::create_directories(bundle.appLibraryPath().parent_path());
        fs::create_symlink(KESTRUNE_APP_LIBRARY, bundle.appLibraryPath());
    }

    void open() {
        window = std::make_unique<host::MainWindow>(host::MainWindow::Environment{bundle, tunnels});
        window->awakeFromNib();
    }

    QString title() const { return window->window()->title(); }

    MethodReply brand(const std::string& method, EncodableValue arguments) {
        MethodChannel branding(&window->engine()->appMessenger(), "dravick/branding");
        return testsupport::run(branding.invoke(method, std::move(arguments)));
    }

    QTemporaryDir dir;
    fs::path root;
    host::MainBundle bundle;
    std::shared_ptr<platform::netext::FakeTunnelService> tunnels =
        std::make_shared<platform::netext::FakeTunnelService>();
    std::unique_ptr<host::MainWindow> window;
};

// App's root item, once App has put it into the window.
QQuickItem* productName(host::MainWindow& window) {
    QQuickItem* root = window.engine()->rootItem();
    if (!root) return nullptr;
    return root->objectName() == "app-root" ? root : root->findChild<QQuickItem*>("app-root");
}

TEST_F(MainWindowTest, BrandingSetsANonEmptyTitleOnly) {
    open();  // no App library: the window and its channels stand on their own
    EXPECT_EQ(title(), "Kestrune Test");
    for (const EncodableValue& wrong : {EncodableValue(), EncodableValue(""), EncodableValue(5),
                                        EncodableValue(EncodableList{EncodableValue("Kestrune")})}) {
        const MethodReply reply = brand("setTitle", wrong);
        ASSERT_TRUE(reply.isError()) << wrong.debugString();
        EXPECT_EQ(reply.error(), (MethodError{"invalid_title", "A title is required", {}}));
    }
    EXPECT_EQ(title(), "Kestrune Test");

    const MethodReply ok = brand("setTitle", "K");
    EXPECT_TRUE(ok.isSuccess());
    EXPECT_TRUE(ok.value().isNull());
    EXPECT_EQ(title(), "K");
    EXPECT_TRUE(brand("setIcon", "K2").isNotImplemented());
    EXPECT_EQ(title(), "K");
}

// Until App draws (or when it cannot), the window shows the dark theme's background, not white.
TEST_F(MainWindowTest, TheWindowIsDarkBeforeAppDraws) {
    open();  // no App library: nothing draws into the window
    window->window()->show();
    const QImage frame = window->window()->grabWindow();
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.pixelColor(frame.width() / 2, frame.height() / 2), QColor(host::kInitialWindowColour));
}

TEST_F(MainWindowTest, BundleWithoutADisplayNameKeepsTheFirstTitle) {
    bundle.displayName.reset();
    open();
    EXPECT_EQ(title(), host::kInitialTitle);
    bundle.displayName = "";
    open();
    EXPECT_EQ(title(), "");  // an empty text is still a text
}

TEST_F(MainWindowTest, WindowTakesItsGeometryFromTheScreen) {
    open();
    QQuickWindow* w = window->window();
    QScreen* screen = w->screen();
    ASSERT_NE(screen, nullptr);
    const auto frames = host::screenFrames(screen);
    const host::Size minimum = host::quarterScreenContentMinSize(frames);
    const host::Size size = host::contentSize(frames);
    EXPECT_EQ(w->minimumSize(), QSize(int(minimum.width), int(minimum.height)));
    EXPECT_EQ(w->size(), QSize(int(size.width), int(size.height)));
    const host::Point origin = host::centredOrigin(frames->visibleFrame, size);
    EXPECT_EQ(w->position(), QPoint(int(origin.x), int(origin.y)));
    EXPECT_FALSE(w->flags() & Qt::WindowMaximizeButtonHint);

    // A screen change sets the minimum again and leaves the size alone.
    w->setMinimumSize(QSize(10, 10));
    w->resize(900, 700);
    emit w->screenChanged(screen);
    EXPECT_EQ(w->minimumSize(), QSize(int(minimum.width), int(minimum.height)));
    EXPECT_EQ(w->size(), QSize(900, 700));
}

// Shows the window with App in it and grabs it to `path`.
void grabKestrune(host::MainWindow& window, const QString& path) {
    QQuickWindow* w = window.window();
    w->show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->isExposed() && productName(window) != nullptr; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->title() == "Kestrune"; }));
    const QImage image = w->grabWindow();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), w->size() * w->devicePixelRatio());
    // The product name is drawn: light text on the dark background.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 2u);
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

QString screenshotPath(const char* name) {
    const QString dir = qEnvironmentVariable("KESTRUNE_BINARY_DIR", QDir::tempPath()) + "/tests/host";
    QDir().mkpath(dir);
    return dir + "/" + name;
}

// App runs once per process (its channel client is process-wide), so one test
// looks at everything that needs it.
TEST_F(MainWindowTest, AppRunsInTheEngineSharingTheHostsProcessWideObjects) {
    withApp();
    testsupport::VirtualTime time;
    base::LogCapture logs;
    open();
    EXPECT_EQ(title(), "Kestrune Test");  // the bundle's name until App speaks
    // App's start-up clock reads the host's virtual timers and its lines reach
    // the host's log capture: there is one copy of each in the process.
    time.advance(std::chrono::milliseconds(5000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return logs.contains("+5000 ms  storage ready"); }));
    // App's preference store lies under the data root the host set.
    EXPECT_FALSE(fs::is_empty(root / "data"));
    // App asked the host for its packaging, and set the title over the branding channel.
    EXPECT_TRUE(logs.contains("tunnel packaging: system extension"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return title() == "Kestrune"; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return productName(*window) != nullptr; }));

    grabKestrune(*window, screenshotPath("kestrune-window-offscreen.png"));
}

constexpr const char* kChildShotEnv = "KESTRUNE_SCREENSHOT_CHILD";

TEST_F(MainWindowTest, ScreenshotUnderXvfb) {
    if (qEnvironmentVariableIsSet(kChildShotEnv)) {
        // The child under Xvfb: a real X window.
        withApp();
        open();
        grabKestrune(*window, qEnvironmentVariable(kChildShotEnv));
        return;
    }
    // A server of its own on a display it picks: xvfb-run -a races other tests for one.
    const auto display = testsupport::XServer::start();
    if (!display) GTEST_SKIP() << "Xvfb is not installed or does not start";
    const QString path = screenshotPath("kestrune-window-xvfb.png");
    QFile::remove(path);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", QString::fromStdString(display->display()));
    env.insert(kChildShotEnv, path);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=MainWindowTest.ScreenshotUnderXvfb"});
    if (!child.waitForFinished(180000)) {
        child.kill();
        child.waitForFinished();
        FAIL() << "the run under Xvfb did not end:\n" << QString::fromUtf8(child.readAll()).toStdString();
    }
    const QString output = QString::fromUtf8(child.readAll());
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
    ASSERT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    const QImage shot(path);
    ASSERT_FALSE(shot.isNull()) << path.toStdString();
    EXPECT_GE(shot.width(), 720);
}

}  // namespace
