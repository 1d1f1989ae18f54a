#pragma once
// The app root with its real QML on the offscreen platform, composed as the app
// entry composes it and launched on "/" against the development backend:
// discovery's stand-ins and API hosts mapped to the backend on loopback, a fake
// connectivity source and virtual time. The landing page's services are the
// process's own, wrapped so that a test sees which of them ran; node selection
// and the connection watchers are left out, as the page does not need them.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>
#include <string>
#include <vector>

#include "app/api/provider/api_provider.h"
#include "app/api/root_client.h"
#include "app/api/service/api_service.h"
#include "app/entry/app_composition.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/startup_trace.h"
#include "app/foundation/ui/app_root.h"
#include "app/foundation/ui/app_router.h"
#include "app/screens/landing/landing_controller.h"
#include "app/screens/landing/landing_services.h"
#include "app/screens/landing/network_debug_card.h"
#include "app/vpn/channel/ostrel_channel.h"
#include "app/vpn/watchers/connection_change_watcher.h"
#include "app/vpn/watchers/node_selection_attach.h"
#include "base/log.h"
#include "platform/toolkit/engine.h"
#include "tests/app/api/discovery/discovery_fixture.h"
#include "tests/support/host/fake_host.h"
#include "tests/support/quick_items.h"

namespace landingtest {

using namespace std::chrono_literals;
using app::DiscoveryStepType;
using app::StepStatus;

// What the page asked of its services beyond the start-up.
struct SessionCalls {
    std::vector<std::string> calls;
    // The silent guest account never answers.
    bool guestHangs = false;
};

class RecordingServices : public app::LandingServices {
public:
    RecordingServices(std::shared_ptr<app::LandingServices> real, std::shared_ptr<SessionCalls> record)
        : real_(std::move(real)), record_(std::move(record)) {}

    bool hasProvider() const override { return real_->hasProvider(); }
    bool hasRestoredSession() const override { return real_->hasRestoredSession(); }
    bool isEndpointUnavailable() const override { return real_->isEndpointUnavailable(); }
    bool hasSession() const override { return real_->hasSession(); }
    QCoro::Task<void> startLandingSequence() override {
        record_->calls.push_back("startLandingSequence");
        return real_->startLandingSequence();
    }
    QCoro::Task<void> forceStartupSequence() override {
        record_->calls.push_back("forceStartupSequence");
        return real_->forceStartupSequence();
    }
    QCoro::Task<bool> checkAuthStatus(bool fast) override {
        record_->calls.push_back("checkAuthStatus");
        return real_->checkAuthStatus(fast);
    }
    QCoro::Task<bool> createGuestAccount() override {
        record_->calls.push_back("createGuestAccount");
        if (record_->guestHangs) return hang();
        return real_->createGuestAccount();
    }
    QCoro::Task<void> loadShopData() override {
        record_->calls.push_back("loadShopData");
        return noteDone(real_->loadShopData(), record_, "loadShopData done");
    }

private:
    static QCoro::Task<void> noteDone(QCoro::Task<void> work, std::shared_ptr<SessionCalls> record,
                                      std::string note) {
        co_await std::move(work);
        record->calls.push_back(std::move(note));
    }
    static QCoro::Task<bool> hang() {
        co_await base::sleepFor(std::chrono::hours(1));
        co_return false;
    }

    std::shared_ptr<app::LandingServices> real_;
    std::shared_ptr<SessionCalls> record_;
};

class LandingTest : public discoverytest::DiscoveryTest {
protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        app::ApiService::resetInstance();
        app::RootClient::resetInstance();
        app::RootClient::instance().setRoomId();
        app::ApiService::instance().setSessionStorage(nm().preferences());
        // The daily seed-pool refresh is not due: no public service is asked behind a test's back.
        ASSERT_TRUE(prefs()->setInteger(app::kSeedPoolRefreshedAtKey, time_.timers().wallMs()).ok());
        app::resetStartupTrace();
    }

    void TearDown() override {
        root_.reset();
        host_.reset();
        engine_.reset();
        app::OstrelChannel::reset();
        DiscoveryTest::TearDown();
        app::ApiService::resetInstance();
        app::RootClient::resetInstance();
    }

    // The app as it starts: root view on "/", the landing page drawn.
    void launch() {
        engine_ = std::make_unique<Engine>(Engine::Mode::Windowed);
        host_ = std::make_unique<testsupport::FakeHost>(engine_->messenger());
        engine_->view()->resize(390, 844);
        engine_->view()->show();
        app::AppCompositionOptions options;
        options.openStore = [store = nm().preferences()] {
            return base::Result<std::shared_ptr<platform::PreferenceStore>>(store);
        };
        options.systemLocales = {"en-AU"};
        options.wrapLandingServices = [record = session_](std::shared_ptr<app::LandingServices> real) {
            return std::make_shared<RecordingServices>(std::move(real), record);
        };
        root_ = std::make_unique<app::AppComposition>(engine_.get(), std::move(options));
        app::detachNodeSelection();
        app::detachConnectionWatcher();
        auto shown = root_->show();
        ASSERT_TRUE(shown.ok()) << shown.error();
        ASSERT_TRUE(testsupport::waitUntil([&] { return controller() != nullptr; })) << "no landing page";
    }

    QQuickItem* landingPage() {
        return testsupport::findItem(engine_->view()->contentItem(), "page-landing");
    }
    app::LandingController* controller() {
        QQuickItem* page = landingPage();
        return page ? page->findChild<app::LandingController*>() : nullptr;
    }
    QQuickItem* item(const QString& name) {
        return testsupport::findItem(engine_->view()->contentItem(), name);
    }
    std::string location() { return root_->router()->location().toStdString(); }

    // The seven icons as drawn: their status names, in step order.
    std::vector<std::string> iconStatuses() {
        std::vector<std::string> out;
        for (auto step : app::kDiscoverySteps) {
            const auto name = app::discoveryStepTypeText(step).substr(sizeof("DiscoveryStepType.") - 1);
            QQuickItem* icon = item(QString::fromStdString("landing-step-" + name));
            out.push_back(icon ? icon->property("status").toString().toStdString() : "missing");
        }
        return out;
    }
    std::vector<QColor> iconColours() {
        std::vector<QColor> out;
        for (auto step : app::kDiscoverySteps) {
            const auto name = app::discoveryStepTypeText(step).substr(sizeof("DiscoveryStepType.") - 1);
            QQuickItem* icon = item(QString::fromStdString("landing-step-" + name));
            out.push_back(icon ? icon->property("color").value<QColor>() : QColor());
        }
        return out;
    }
    static std::vector<std::string> all(const std::string& status) {
        return std::vector<std::string>(7, status);
    }

    // The cached endpoint's start-up check (the bootstrap with the key check) fails there.
    void failCachedCheck(const std::string& label) {
        failProbe(label);
        backend()->script("POST /bootstrap", devbackend::Answer::envelope(500, "down").status(500),
                          devbackend::apiHost(label));
    }
    // A picture of the window for a person to look at (build/test-output).
    void savePicture(const QString& file) {
        const QString out = qEnvironmentVariable("KESTRUNE_BINARY_DIR", QDir::tempPath()) + "/test-output";
        QDir().mkpath(out);
        const QImage picture = engine_->view()->grabWindow();
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(out + "/" + file));
    }
    // Both pictures of the page decoded, so that a saved picture shows them.
    bool picturesShown() {
        const auto ready = [this](const char* name) {
            QQuickItem* image = item(QString::fromLatin1(name));
            return image && image->property("status").toInt() == 1;  // Image.Ready
        };
        return ready("landing-hero-image") && ready("landing-logo");
    }
    QString localeName() {
        return root_->root()->property("l10n").value<QObject*>()->property("localeName").toString();
    }
    bool called(const std::string& what) {
        return std::find(session_->calls.begin(), session_->calls.end(), what) != session_->calls.end();
    }
    bool settled() { return !nm().isRunning() && !nm().hasFailed() && nm().baseUrl().has_value(); }
    bool landingLogged(const std::string& text) { return log_.contains("[LandingPage] " + text); }

    // Real I/O until `done`, with virtual time standing still.
    static bool settle(const std::function<bool()>& done) { return testsupport::waitUntil(done, 20s); }
    // Virtual time in 20 ms steps; while a request is on the wire the clock
    // stands still, so that slow loopback I/O never meets a virtual deadline.
    bool advanceUntil(const std::function<bool()>& done, base::Millis limit) {
        auto client = app::sharedHttpClient();
        for (base::Millis passed{0}; passed < limit; passed += 20ms) {
            if (testsupport::waitUntil([&] { return done() || client->inFlight() == 0; }, 20s) && done())
                return true;
            if (testsupport::waitUntil(done, 2ms)) return true;
            time_.advance(20ms);
        }
        return done();
    }

    using Engine = platform::toolkit::Engine;
    base::LogCapture log_{true};
    std::shared_ptr<SessionCalls> session_ = std::make_shared<SessionCalls>();
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<testsupport::FakeHost> host_;
    std::unique_ptr<app::AppComposition> root_;
};

}  // namespace landingtest
