// What the user sees, in the app root's real QML on the offscreen platform:
// every built route (the landing page, the dashboard in its shell with its
// dialogs) at the narrowest window, the shell's breakpoints and the default
// size, light, dark and Arabic, each picture kept under build/screenshots. A
// drawn text with a character that no loaded font has fails, and so does a
// dashboard text that is cut (an elided status above all). The dashboard's
// texts must also fit in every language at the default and the narrowest width.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <filesystem>
#include <map>
#include <vector>

#include "app/api/provider/api_provider.h"
#include "app/api/root_client.h"
#include "app/entry/app_composition.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/app_root.h"
#include "app/foundation/ui/app_router.h"
#include "app/l10n/language.h"
#include "app/screens/dashboard/motion_settings.h"
#include "app/screens/dashboard/nodes/server_probe.h"
#include "app/screens/landing/landing_services.h"
#include "app/vpn/channel/ostrel_channel.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "app/vpn/watchers/connection_change_watcher.h"
#include "app/vpn/watchers/node_selection_attach.h"
#include "platform/prefs/preference_store.h"
#include "platform/toolkit/engine.h"
#include "tests/support/host/fake_host.h"
#include "tests/support/quick_items.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;
using base::Json;
using platform::toolkit::Engine;
using testsupport::waitUntil;

// The window's narrowest width, the shell's two breakpoints and the default
// size, each in the window's golden ratio.
struct WindowSize {
    int width;
    int height;
};
constexpr WindowSize kNarrowest{720, 445};
constexpr WindowSize kDefault{836, 517};
constexpr WindowSize kSizes[] = {kNarrowest, {820, 507}, kDefault, {1061, 656}};

// The texts that name the tunnel's state: never cut.
const char* const kStatusTexts[] = {"dashboard-info-status", "dashboard-stage-caption",
                                    "dashboard-status-chip-text", "status-orb-label"};

// ---- what a picture holds ----

double shownOpacity(const QQuickItem* item) {
    double opacity = 1;
    for (const QQuickItem* at = item; at; at = at->parentItem()) opacity *= at->opacity();
    return opacity;
}

void collectTexts(QQuickItem* from, std::vector<QQuickItem*>& out) {
    if (!from || !from->isVisible() || from->opacity() <= 0) return;
    if (from->inherits("QQuickText") && !from->property("text").toString().isEmpty()) out.push_back(from);
    for (QQuickItem* child : from->childItems()) collectTexts(child, out);
}

bool within(const QQuickItem* item, const char* ancestorName) {
    for (const QQuickItem* at = item->parentItem(); at; at = at->parentItem())
        if (at->objectName() == QLatin1String(ancestorName)) return true;
    return false;
}

// The text's key, or the key of the nearest keyed item around it.
QString describe(const QQuickItem* text) {
    QString name = text->objectName();
    for (const QQuickItem* at = text->parentItem(); name.isEmpty() && at; at = at->parentItem())
        if (!at->objectName().isEmpty()) name = "a text in " + at->objectName();
    return name + " \"" + text->property("text").toString() + "\"";
}

// The characters of `text` that neither its font nor any fallback of it has:
// those draw as empty boxes.
QString missingCharacters(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    QString missing;
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category kind = QChar::category(c);
        // Blanks, direction marks, joiners and variation selectors draw nothing of their own.
        if (QChar::isSpace(c) || kind == QChar::Other_Format || kind == QChar::Other_Control) continue;
        if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0020 && c <= 0xE007F)) continue;
        if (!metrics.inFontUcs4(c))
            missing += QString("U+%1 ").arg(static_cast<uint>(c), 4, 16, QChar('0')).toUpper();
    }
    return missing.trimmed();
}

// Scripts written without blanks between words break lines inside a run.
bool spaceless(const QString& word) {
    for (const char32_t c : word.toUcs4()) {
        switch (QChar::script(c)) {
            case QChar::Script_Han:
            case QChar::Script_Hiragana:
            case QChar::Script_Katakana:
            case QChar::Script_Thai:
            case QChar::Script_Lao:
            case QChar::Script_Khmer:
            case QChar::Script_Myanmar:
                return true;
            default:
                break;
        }
    }
    return false;
}

// The first word a wrapping text is too narrow for: it is broken in two.
QString brokenWord(QQuickItem* text) {
    constexpr int kWrapAtWordBoundaryOrAnywhere = 4;
    if (text->property("wrapMode").toInt() != kWrapAtWordBoundaryOrAnywhere) return {};
    if (text->property("fontSizeMode").toInt() != 0 || text->width() <= 0) return {};
    const QFontMetricsF metrics(text->property("font").value<QFont>());
    const QStringList words =
        text->property("text").toString().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    for (const QString& word : words)
        if (!spaceless(word) && metrics.horizontalAdvance(word) > text->width() + 1) return word;
    return {};
}

// A text that is elided, breaks a word, is wider than its box or out of the
// window does not fit.
QString fitFault(QQuickItem* text, double windowWidth) {
    if (text->property("truncated").toBool()) return "cut";
    if (const QString word = brokenWord(text); !word.isEmpty())
        return QString("breaking \"%1\" in a box of %2").arg(word).arg(text->width());
    const double width = text->width();
    const double content = text->property("contentWidth").toDouble();
    if (width > 0 && content > width + 1) return QString("%1 wide in a box of %2").arg(content).arg(width);
    const QRectF scene = text->mapRectToScene(QRectF(0, 0, width, text->height()));
    if (scene.left() < -1 || scene.right() > windowWidth + 1) return "out of the window";
    // A box that clips cuts what sticks out of it; a scrolling view only hides
    // what the user can scroll to.
    for (const QQuickItem* at = text->parentItem(); at; at = at->parentItem()) {
        if (!at->clip() || at->inherits("QQuickFlickable")) continue;
        const QRectF box = at->mapRectToScene(QRectF(0, 0, at->width(), at->height())).adjusted(-1, -1, 1, 1);
        if (!box.contains(scene))
            return "partly hidden by " + (at->objectName().isEmpty() ? QString("its box") : at->objectName());
    }
    return {};
}

// ---- the world of the views ----

// The landing page keeps showing its first steps: nothing leaves the machine.
class IdleLanding : public app::LandingServices {
public:
    bool hasProvider() const override { return true; }
    bool hasRestoredSession() const override { return false; }
    bool isEndpointUnavailable() const override { return false; }
    bool hasSession() const override { return false; }
    QCoro::Task<void> startLandingSequence() override { co_await base::sleepFor(std::chrono::hours(24)); }
    QCoro::Task<void> forceStartupSequence() override { co_return; }
    QCoro::Task<bool> checkAuthStatus(bool) override { co_return false; }
    QCoro::Task<bool> createGuestAccount() override { co_return false; }
    QCoro::Task<void> loadShopData() override { co_return; }
};

// The node picker's servers: a few countries, one of them (Sark) without a
// flag picture in the emoji font.
Json pickerServers() {
    const std::pair<const char*, const char*> servers[] = {{"1", "DE"}, {"2", "DE"}, {"3", "JP"},
                                                           {"4", "US"}, {"5", "GB"}, {"6", "AU"},
                                                           {"7", "BR"}, {"8", "CQ"}};
    Json list = Json::array();
    for (const auto& [id, country] : servers)
        list.push_back(Json{{"id", id},
                            {"zone", std::string("z") + id},
                            {"country", country},
                            {"city", ""},
                            {"addr", ""},
                            {"premium", false},
                            {"name", std::string(", ") + country}});
    return list;
}

// Answers at once: the latency by server id, none for the rest.
QCoro::Task<void> answerAtOnce(std::vector<Json> servers, app::CancelTokenPtr,
                               app::ServerProbeReport report) {
    static const std::map<std::string, int> latency{{"1", 38}, {"3", 153}, {"4", 95}, {"6", 2400}};
    for (const Json& s : servers) {
        const auto it = latency.find(s.value("id", std::string()));
        report(s, it == latency.end() ? std::nullopt : std::optional<int>(it->second));
    }
    co_return;
}

struct Variant {
    const char* name;
    app::ThemeMode theme;
    const char* language;
};

class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        auto opened =
            platform::PreferenceStore::open(std::filesystem::path(dir.path().toStdString()) / "prefs.db");
        ASSERT_TRUE(opened.ok()) << opened.error();
        prefs = opened.value();
        app::MotionSettings::instance().setReduceMotion(true);  // pictures without a cross-fade half done

        resize(kDefault);
        engine.view()->show();
        app::AppCompositionOptions options;
        options.openStore = [store = prefs] {
            return base::Result<std::shared_ptr<platform::PreferenceStore>>(store);
        };
        options.systemLocales = {"en-AU"};
        options.wrapLandingServices =
            [](const std::shared_ptr<app::LandingServices>&) -> std::shared_ptr<app::LandingServices> {
            return std::make_shared<IdleLanding>();
        };
        options.serverProber = answerAtOnce;
        composed = std::make_unique<app::AppComposition>(&engine, std::move(options));
        // The pictures are under test, not background probing.
        app::detachNodeSelection();
        app::detachConnectionWatcher();
        auto shown = composed->show();
        ASSERT_TRUE(shown.ok()) << shown.error();
        ASSERT_TRUE(waitUntil([&] { return settings()->loaded().done(); }));
        ASSERT_TRUE(composed->areas().membershipCache->setServerList(pickerServers()).ok());
        ASSERT_TRUE(waitUntil([&] { return localeName() == "en"; }));
    }
    void TearDown() override {
        composed.reset();
        app::MotionSettings::instance().setReduceMotion(false);
        app::OstrelChannel::reset();
        app::RootClient::resetInstance();
    }

    app::SettingsStore* settings() { return composed->settingsStore(); }
    app::ApiProvider* api() { return composed->apiProvider(); }
    app::AppRouter* router() { return composed->router(); }
    QQuickWindow* window() { return engine.view(); }
    void resize(WindowSize size) { window()->resize(size.width, size.height); }
    QString localeName() {
        return composed->root()->property("l10n").value<QObject*>()->property("localeName").toString();
    }
    QQuickItem* item(const QString& name) {
        return testsupport::findShownItem(window()->contentItem(), name);
    }
    bool shown(const QString& name) {
        QQuickItem* at = item(name);
        return at && at->isVisible() && shownOpacity(at) > 0;
    }
    QObject* dash() { return item("page-dashboard")->property("dash").value<QObject*>(); }
    QObject* sheet(const char* name) {
        for (QObject* o : window()->contentItem()->findChildren<QObject*>(QString::fromUtf8(name))) return o;
        return nullptr;
    }

    // A layout that changes its shape (the information strip going to rows) settles over two frames.
    void settle() {
        nextFrame();
        nextFrame();
    }
    void nextFrame() { EXPECT_TRUE(testsupport::nextFrame(window())); }
    void status(const std::string& text) {
        host.setStatus(text);
        ASSERT_TRUE(waitUntil(
            [&] { return composed->ostrelProvider()->status() == app::tunnelStatusFromText(text); }));
    }
    void use(const Variant& v) {
        ASSERT_TRUE(settings()->setThemeMode(v.theme).ok());
        language(v.language);
    }
    void language(const std::string& code) {
        ASSERT_TRUE(settings()->setAppLanguage(code).ok());
        ASSERT_TRUE(waitUntil([&] { return localeName().toStdString() == code; })) << code;
    }
    void showDashboard() {
        if (!shown("page-dashboard")) router()->go("/dashboard");
        ASSERT_TRUE(waitUntil([&] { return shown("page-dashboard"); }));
    }
    // The failed look settles over 300 ms; a check waits for it rather than for time.
    void failedLook(bool on) {
        if (dash()->property("failedLook").toBool() != on)
            QMetaObject::invokeMethod(dash(), "toggleFailedLook");
        ASSERT_TRUE(waitUntil([&] { return shown("dashboard-status-failed-title") == on; }));
        ASSERT_TRUE(waitUntil(
            [&] { return item("dashboard-status-card")->property("failedMix").toDouble() == (on ? 1 : 0); }));
    }

    // Saves the window as <variant>/<name>.png and checks every drawn text.
    void picture(const Variant& v, const QString& name) {
        settle();
        const QString folder =
            qEnvironmentVariable("KESTRUNE_BINARY_DIR", QDir::tempPath()) + "/screenshots/" + v.name;
        QDir().mkpath(folder);
        const QImage shot = window()->grabWindow();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(folder + "/" + name + ".png")) << name.toStdString();

        std::vector<QQuickItem*> texts;
        collectTexts(window()->contentItem(), texts);
        EXPECT_FALSE(texts.empty()) << name.toStdString();
        for (QQuickItem* text : texts) {
            const QString missing =
                missingCharacters(text->property("text").toString(), text->property("font").value<QFont>());
            EXPECT_TRUE(missing.isEmpty())
                << v.name << "/" << name.toStdString() << ": " << describe(text).toStdString()
                << " has characters no font draws: " << missing.toStdString();
        }
        checkFits(QString(v.name) + "/" + name);
    }

    // Every dashboard text (the shell's and the dialogs' too) fits; the service
    // log's lines are cut by design, and so are the title and tagline of the
    // side navigation when a window is too narrow for them.
    void checkFits(const QString& where) {
        if (!shown("app-shell")) return;
        std::vector<QQuickItem*> texts;
        collectTexts(window()->contentItem(), texts);
        for (QQuickItem* text : texts) {
            if (within(text, "dashboard-service-log-list")) continue;
            const QString fault = fitFault(text, window()->width());
            EXPECT_TRUE(fault.isEmpty()) << where.toStdString() << ": " << describe(text).toStdString()
                                         << " is " << fault.toStdString();
        }
        for (const char* name : kStatusTexts) {
            QQuickItem* status = item(name);
            if (status && status->isVisible()) {
                EXPECT_FALSE(status->property("truncated").toBool())
                    << where.toStdString() << ": " << name << " is elided";
            }
        }
    }

    testsupport::VirtualTime time;
    QTemporaryDir dir;
    std::shared_ptr<platform::PreferenceStore> prefs;
    Engine engine{Engine::Mode::Windowed};
    testsupport::FakeHost host{engine.messenger()};
    std::unique_ptr<app::AppComposition> composed;
};

TEST_F(Screens, EveryRouteInLightDarkAndArabic) {
    for (const Variant& v :
         {Variant{"light", app::ThemeMode::light, "en"}, Variant{"dark", app::ThemeMode::dark, "en"},
          Variant{"ar", app::ThemeMode::light, "ar"}}) {
        SCOPED_TRACE(v.name);
        use(v);
        router()->go("/");
        // The landing page fades in; its hero picture is decoded off the UI thread.
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem* hero = item("landing-hero-image");
            return shown("page-landing") && shownOpacity(item("page-landing")) >= 1 && hero &&
                   hero->property("status").toInt() == 1;  // Image.Ready
        }));
        for (const WindowSize& size : kSizes) {
            resize(size);
            picture(v, QString("landing-%1").arg(size.width));
        }

        showDashboard();
        status("STOPPED");
        for (const WindowSize& size : kSizes) {
            resize(size);
            picture(v, QString("dashboard-%1").arg(size.width));
        }
        // Right to left, the side navigation stands right of the page and the
        // orb's column right of the details; the title is the language's own.
        const bool rtl = std::string(v.language) == "ar";
        const auto sceneX = [&](const char* name) { return item(name)->mapToScene(QPointF(0, 0)).x(); };
        EXPECT_EQ(sceneX("shell-side-navigation") > sceneX("shell-page"), rtl);
        EXPECT_EQ(sceneX("dashboard-connect-column") > sceneX("dashboard-details-column"), rtl);
        EXPECT_EQ(item("page-header-title")->property("text").toString() == "Dashboard", !rtl);

        resize(kDefault);
        status("STARTING");
        picture(v, "dashboard-connecting");
        // A start that hangs for 5 s brings up the stuck-connect dialog.
        time.advance(5s);
        ASSERT_TRUE(waitUntil([&] { return shown("stuck-connect-dialog") || shown("stuck-connect-title"); }));
        picture(v, "stuck-connect");
        status("STARTED");
        ASSERT_TRUE(waitUntil([&] { return !shown("stuck-connect-title"); }));
        api()->selectNode("DE");
        api()->applyMemberData({{"status", "active"},
                                {"expired_at", "2999-01-01T00:00:00Z"},
                                {"usage",
                                 {{"month_bytes", 93'000'000'000LL},
                                  {"cap_bytes", 100'000'000'000LL},
                                  {"show_warning", true}}}});
        time.advance(1h + 2min + 3s);
        picture(v, "dashboard-connected");
        status("STOPPING");
        picture(v, "dashboard-disconnecting");
        status("STOPPED");
        failedLook(true);
        picture(v, "dashboard-failed");
        failedLook(false);

        // The whole page, with the service log open, in a window tall enough for all of it.
        if (!shown("dashboard-service-log-panel")) {
            for (int i = 0; i < 5; ++i) (void)settings()->registerServiceLogTap();
            host.appendLog(
                "[I] tunnel started\n[W] outbound slow to answer\n[E] dial tcp: connection refused\n");
        }
        ASSERT_TRUE(waitUntil([&] { return shown("dashboard-service-log-panel"); }));
        if (!dash()->property("logsExpanded").toBool()) QMetaObject::invokeMethod(dash(), "toggleLogsPanel");
        ASSERT_TRUE(
            time.advanceUntil([&] { return dash()->property("logLines").toList().size() == 3; }, 5s, 500ms));
        window()->resize(kDefault.width, 1400);
        // The panel grows over 200 ms: the picture waits until its height holds for a few frames.
        double last = -1;
        int steady = 0;
        ASSERT_TRUE(waitUntil([&] {
            nextFrame();
            const double h = item("dashboard-service-log-panel")->height();
            steady = h == last ? steady + 1 : 0;
            last = h;
            return h > 300 && steady >= 3;
        }));
        picture(v, "dashboard-whole-page");

        for (const WindowSize& size : {kDefault, kNarrowest}) {
            resize(size);
            QMetaObject::invokeMethod(dash(), "openNodePicker");
            ASSERT_TRUE(waitUntil([&] { return sheet("node-picker-dialog") && shown("node-row-CQ"); }));
            ASSERT_TRUE(waitUntil([&] { return sheet("node-picker-dialog")->property("opened").toBool(); }));
            picture(v, QString("node-picker-%1").arg(size.width));
            QMetaObject::invokeMethod(sheet("node-picker-dialog"), "close");
            ASSERT_TRUE(waitUntil([&] { return sheet("node-picker-dialog") == nullptr; }));
        }
        resize(kDefault);
        QMetaObject::invokeMethod(dash(), "showRouteModeDialog");
        ASSERT_TRUE(waitUntil([&] {
            return sheet("route-mode-dialog") && sheet("route-mode-dialog")->property("opened").toBool();
        }));
        picture(v, "route-mode");
        QMetaObject::invokeMethod(sheet("route-mode-dialog"), "close");
        ASSERT_TRUE(waitUntil([&] { return sheet("route-mode-dialog") == nullptr; }));
        api()->selectNode("Smart");
    }
}

TEST_F(Screens, EveryDashboardTextFitsInEveryLanguage) {
    showDashboard();
    api()->selectNode("DE");
    api()->applyMemberData(
        {{"status", "active"},
         {"expired_at", "2999-01-01T00:00:00Z"},
         {"usage",
          {{"month_bytes", 93'000'000'000LL}, {"cap_bytes", 100'000'000'000LL}, {"show_warning", true}}}});
    for (int i = 0; i < 5; ++i) (void)settings()->registerServiceLogTap();
    ASSERT_TRUE(waitUntil([&] { return shown("dashboard-service-log-panel"); }));
    for (const app::LanguageInfo& info : app::languages()) {
        language(info.code);
        for (const WindowSize& size : {kDefault, kNarrowest}) {
            resize(size);
            for (const char* state : {"STOPPED", "STARTING", "STARTED", "STOPPING"}) {
                status(state);
                settle();
                checkFits(QString("%1 %2 %3").arg(info.code).arg(size.width).arg(state));
            }
            failedLook(true);
            settle();
            checkFits(QString("%1 %2 failed").arg(info.code).arg(size.width));
            failedLook(false);
        }
    }
}

}  // namespace
