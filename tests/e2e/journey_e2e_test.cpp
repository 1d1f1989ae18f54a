// The real Kestrune program, started as a user starts it and driven through
// its own window by the driver: the landing page, the dashboard, the node
// picker, a connect, the route-mode switch, a disconnect, the shop, a sign-up,
// a purchase, the share bonus, the profile's pages, the referral poster, the
// speed rating, a logout with a sign-in and a password reset, half a minute of
// idling while the latency test runs, and a quit by closing the window. The
// program must stay alive throughout and end with status 0. Each step leaves a
// screenshot in <build>/e2e-journey.
//
// A step is a member function; later screens join the journey as further steps.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdio>
#include <functional>

#include "tests/e2e/desktop_session.h"
#include "tests/e2e/journey_account.h"
#include "tests/e2e/journey_checkout.h"
#include "tests/e2e/journey_legal.h"
#include "tests/e2e/journey_login.h"
#include "tests/e2e/journey_profile.h"
#include "tests/e2e/journey_rating.h"
#include "tests/e2e/journey_referral.h"
#include "tests/e2e/journey_share.h"
#include "tests/e2e/journey_shop.h"
#include "tests/e2e/journey_support.h"
#include "tests/e2e/window_driver_client.h"
#include "tests/support/wait.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using base::Json;
using Clock = std::chrono::steady_clock;

constexpr const char* kOrb = "status-orb";
constexpr const char* kOrbTap = "status-orb-tap";
constexpr const char* kChip = "dashboard-status-chip-text";
constexpr const char* kPicker = "node-picker-dialog";
constexpr const char* kRouteModeDialog = "route-mode-dialog";
constexpr const char* kRouteMode = "route-mode-control";

class Journey : public ::testing::Test {
public:
    using Step = void (Journey::*)();

    void SetUp() override {
        shots_ = fs::path(qEnvironmentVariable("KESTRUNE_BINARY_DIR", QDir::tempPath()).toStdString()) /
                 "e2e-journey";
        std::error_code ec;
        fs::remove_all(shots_, ec);
        fs::create_directories(shots_);
        session_ = std::make_unique<e2e::DesktopSession>();
        driver_ = std::make_unique<e2e::WindowDriverClient>(session_->dataFolder() / "driver.sock");
        std::printf("journey: Kestrune on %s, user folder %s\n", session_->platformName().c_str(),
                    session_->root().c_str());
    }
    void TearDown() override {
        if (HasFailure()) session_->keepLogs(shots_);
        driver_.reset();
        session_.reset();
    }

    // Runs the steps in order, each followed by a screenshot; the first that
    // fails ends the journey. Only the last step may end the program.
    void travel(const std::vector<std::pair<const char*, Step>>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            current_ = steps[i].first;
            (this->*steps[i].second)();
            if (HasFailure()) {
                // The window as the failure left it.
                if (session_->kestruneRunning()) shot(std::string(current_) + "-failed");
                return;
            }
            if (!session_->kestruneRunning()) {
                if (i + 1 < steps.size())
                    ADD_FAILURE() << "Kestrune is gone after step " << current_ << context();
                return;
            }
            shot(current_);
        }
    }

    // --- the steps ---

    void launch() {
        ASSERT_TRUE(session_->startKestrune()) << "cannot start " << KESTRUNE_EXECUTABLE;
        ASSERT_TRUE(until(
            "the driver to answer", [&] { return driver_->connect(); }, 60s));
    }

    void landing() {
        ASSERT_TRUE(until("the landing page", [&] {
            return driver_->visible("page-landing") || driver_->visible("page-dashboard");
        }));
        if (!driver_->visible("page-landing")) {
            std::printf("journey: the landing page had already given way to the dashboard\n");
            return;
        }
        EXPECT_FALSE(textOf("landing-title").empty()) << context();
    }

    void dashboard() {
        ASSERT_TRUE(until(
            "the dashboard with its orb and server card",
            [&] {
                return driver_->visible("page-dashboard") && !driver_->visible("page-landing") &&
                       enabled(kOrbTap) && driver_->visible("dashboard-server-card");
            },
            60s));
        EXPECT_EQ(orbStatus(), "STOPPED") << context();
    }

    void notices() {
        e2e::noticesJourney(*driver_,
                            {[this](const std::string& what, const std::function<bool()>& done,
                                    std::chrono::seconds limit) { return until(what, done, limit); },
                             [this](const std::string& name) { shot(name); }, [this] { return context(); }});
    }

    void nodePicker() {
        ASSERT_TRUE(driver_->click("dashboard-server-card")) << context();
        std::string row;
        // The row must hold still for three looks in a row: a press while the sheet
        // slides in, or while probe answers reorder the rows, misses it.
        double lastY = -1;
        int stillLooks = 0;
        ASSERT_TRUE(until("the node picker with its countries, at rest", [&] {
            if (!isOpen(kPicker)) return false;
            const std::string first = firstCountryRow();
            const double y = first.empty() ? -1 : driver_->get(first, {}).value("y", -1.0);
            stillLooks = (first == row && y == lastY) ? stillLooks + 1 : 0;
            row = first;
            lastY = y;
            return !row.empty() && stillLooks >= 3;
        }));
        shot("node-picker-open");
        const std::string country = driver_->get(row, {"title"}).value("title", "");
        ASSERT_FALSE(country.empty()) << context();
        ASSERT_TRUE(driver_->click(row)) << context();
        // A choice closes the picker; its close button does when it stays. Until
        // the sheet is gone it takes the presses meant for the page.
        ASSERT_TRUE(until("the picker to close after choosing " + country, [&] {
            if (isOpen(kPicker) && driver_->visible("node-dialog-close")) driver_->click("node-dialog-close");
            return gone(kPicker);
        }));
        ASSERT_TRUE(until("the server card to show " + country,
                          [&] { return textOf("dashboard-server-value") == country; }));
    }

    void connect() {
        ASSERT_TRUE(until("the orb to take taps", [&] { return enabled(kOrbTap); }));
        ASSERT_TRUE(driver_->click(kOrbTap)) << context();
        ASSERT_TRUE(until("the tunnel to start after the tap", [&] { return orbStatus() != "STOPPED"; }));
        ASSERT_TRUE(until(
            "the status card to say connected", [&] { return connected(); }, 60s));
    }

    void routeMode() {
        const bool global = driver_->get(kRouteMode, {"routeModeGlobal"}).value("routeModeGlobal", false);
        ASSERT_TRUE(driver_->click("route-mode-info")) << context();
        ASSERT_TRUE(until("the route-mode dialog", [&] { return isOpen(kRouteModeDialog); }));
        shot("route-mode-dialog");
        ASSERT_TRUE(driver_->click(global ? "route-mode-smart" : "route-mode-global")) << context();
        ASSERT_TRUE(until(
            "the route mode to switch and the tunnel to be up again",
            [&] {
                const Json mode = driver_->get(kRouteMode, {"routeModeGlobal", "switching"});
                return gone(kRouteModeDialog) && mode.value("routeModeGlobal", global) != global &&
                       !mode.value("switching", true) && connected();
            },
            60s));
    }

    void disconnect() {
        ASSERT_TRUE(until("the orb to take taps", [&] { return enabled(kOrbTap); }));
        ASSERT_TRUE(driver_->click(kOrbTap)) << context();
        ASSERT_TRUE(until(
            "the status card to say stopped",
            [&] { return orbStatus() == "STOPPED" && textOf(kChip) == "STOPPED"; }, 60s));
    }

    void shop() {
        e2e::JourneyTools t = tools();
        e2e::walkShop(t);
    }

    void profile() {
        e2e::JourneyTools t = tools();
        e2e::walkProfile(t);
    }

    void idle() {
        // A refresh runs the latency test over the server list again.
        ASSERT_TRUE(driver_->click("dashboard-refresh-button")) << context();
        // A real half minute of the real program: it must live through it.
        const bool died = testsupport::waitUntil([&] { return !session_->kestruneRunning(); }, 30s);
        ASSERT_FALSE(died) << "Kestrune died while idling on the dashboard" << context();
        EXPECT_TRUE(driver_->visible("page-dashboard")) << context();
        EXPECT_EQ(orbStatus(), "STOPPED") << context();
    }

    // The guest signs up by e-mail with the mailed code.
    void account() {
        e2e::JourneyTools t = tools();
        e2e::accountJourney(t, account_);
    }

    void checkout() {
        e2e::JourneyTools t = tools();
        e2e::walkCheckout(t);
    }

    void shareBonus() {
        e2e::JourneyTools t = tools();
        e2e::walkShareBonus(t);
    }

    void speedRating() {
        e2e::JourneyTools t = tools();
        e2e::walkSpeedRating(t);
    }

    void legalDocument() {
        e2e::JourneyTools t = tools();
        e2e::walkLegalDocument(t);
    }

    void login() {
        e2e::JourneyTools t = tools();
        e2e::walkLogin(t, account_);
    }

    void referral() {
        e2e::JourneyTools t = tools();
        e2e::walkReferral(t, session_->root() / "home" / "Pictures");
    }

    void quit() {
        shot("before-quit");
        ASSERT_TRUE(driver_->close()) << context();
        ASSERT_TRUE(session_->waitForKestruneExit(30s))
            << "Kestrune did not end after its window closed" << context();
        EXPECT_EQ(session_->kestruneStatus(), std::optional<int>(0)) << context();
    }

protected:
    // --- helpers ---

    // What an area's steps (tests/e2e/journey_<area>.cpp) use of this journey.
    e2e::JourneyTools tools() {
        return e2e::JourneyTools{*driver_,
                                 [this](const std::string& what, const std::function<bool()>& done,
                                        std::chrono::seconds limit) { return until(what, done, limit); },
                                 [this](const std::string& name) { shot(name); },
                                 [this] { return context(); },
                                 [this](const std::string& address) { return session_->mailedCode(address); },
                                 [this] { return session_->openedUrls(); },
                                 [this](const std::string& route) { return session_->requestsTo(route); }};
    }

    // Polls `done` (every 50 ms) until it holds; fails the step when Kestrune
    // dies or `limit` of real time passes.
    bool until(const std::string& what, const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
        auto next = Clock::now();
        bool held = false;
        testsupport::waitUntil(
            [&] {
                if (!session_->kestruneRunning()) return true;
                if (Clock::now() < next) return false;
                next = Clock::now() + 50ms;
                held = done();
                return held;
            },
            limit);
        if (held) return true;
        if (!session_->kestruneRunning())
            ADD_FAILURE() << "Kestrune died in step " << current_ << " while waiting for " << what
                          << context();
        else
            ADD_FAILURE() << "step " << current_ << ": no " << what << " within " << limit.count() << " s"
                          << context();
        return false;
    }

    std::string context() {
        // A dropped connection mostly means a dying program: let its end show.
        if (!driver_->connected()) session_->waitForKestruneExit(5s);
        const Json reply = driver_->last();
        std::string text =
            "\n  " + session_->describeStatus() + "\n  last driver reply: " + base::dumpJson(reply);
        if (session_->kestruneRunning() && driver_->visible("app-toast-text"))
            text += "\n  toast: " + textOf("app-toast-text");
        return text + "\n  logs kept in " + shots_.string() + "; Kestrune's output:\n" +
               session_->kestruneOutput();
    }

    // Saves the window as "NN-name.png".
    void shot(const std::string& name) {
        char file[160];
        std::snprintf(file, sizeof file, "%02d-%s.png", ++shots_taken_, name.c_str());
        EXPECT_TRUE(driver_->screenshot(shots_ / file)) << "screenshot " << file << context();
    }

    std::string textOf(const std::string& name) { return driver_->get(name).value("text", ""); }
    bool enabled(const std::string& name) {
        const Json item = driver_->get(name);
        return item.value("visible", false) && item.value("enabled", false);
    }
    bool isOpen(const std::string& sheet) { return driver_->get(sheet, {"opened"}).value("opened", false); }
    // Closed and done with its exit transition (or destroyed).
    bool gone(const std::string& sheet) { return !driver_->visible(sheet); }
    // The orb's status is App's TunnelStatus, read here by the host's names for it.
    std::string orbStatus() {
        static const char* const names[] = {"STOPPED",  "STARTING", "STARTED",
                                            "STOPPING", "INVALID",  "UNKNOWN"};
        const Json status = driver_->get(kOrb, {"status"}).value("status", Json());
        if (!status.is_number_integer()) return "";
        const auto index = status.get<int>();
        return index >= 0 && index < 6 ? names[index] : "";
    }
    bool connected() { return orbStatus() == "STARTED" && textOf(kChip) == "CONNECTED"; }

    // The first country row a user can choose: shown and not dimmed as restricted.
    std::string firstCountryRow() {
        const Json rows = driver_->list("node-picker");
        for (const Json& row : rows.value("items", Json::array())) {
            std::string name = row.value("objectName", "");
            if (!name.starts_with("node-row-") || name.starts_with("node-row-auto") ||
                !row.value("visible", false))
                continue;
            const Json item = driver_->get(name, {"opacity", "restricted"});
            if (!item.value("restricted", false) && item.value("opacity", 0.0) >= 1.0) return name;
        }
        return "";
    }

    fs::path shots_;
    e2e::JourneyAccount account_;
    int shots_taken_ = 0;
    std::string current_;
    std::unique_ptr<e2e::DesktopSession> session_;
    std::unique_ptr<e2e::WindowDriverClient> driver_;
};

TEST_F(Journey, FromLaunchThroughConnectAndRouteModeToQuit) {
    travel({{"launch", &Journey::launch},
            {"landing", &Journey::landing},
            {"dashboard", &Journey::dashboard},
            {"notices", &Journey::notices},
            {"node-picker", &Journey::nodePicker},
            {"connect", &Journey::connect},
            {"route-mode", &Journey::routeMode},
            {"disconnect", &Journey::disconnect},
            {"shop", &Journey::shop},
            {"account", &Journey::account},
            {"checkout", &Journey::checkout},
            {"share-bonus", &Journey::shareBonus},
            {"profile", &Journey::profile},
            {"referral", &Journey::referral},
            {"speed-rating", &Journey::speedRating},
            {"legal-document", &Journey::legalDocument},
            {"login", &Journey::login},
            {"idle", &Journey::idle},
            {"quit", &Journey::quit}});
}

}  // namespace
