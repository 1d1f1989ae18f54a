// The tunnel configuration against the development backend, in virtual time:
// POST /member fetched, decoded and cached; the refresh rules of the cache; the
// wait for the API start-up; bad configurations refused; and the rewritten
// configuration as the host's startOstrel receives it.
#include "app/vpn/config/tunnel_config_service.h"

#include <QSignalSpy>

#include "app/vpn/channel/ostrel_provider.h"
#include "app/vpn/config/prepare_tunnel_config.h"
#include "app/vpn/config/selector_defaults.h"
#include "app/vpn/config/tunnel_config_cache.h"
#include "app/vpn/config/tunnel_config_codec.h"
#include "base/base64.h"
#include "base/log.h"
#include "tests/app/vpn/config/config_fixture.h"

using base::Json;
using devbackend::Answer;
using testsupport::run;
using namespace std::chrono_literals;

namespace {

constexpr auto kHour = std::chrono::milliseconds(3'600'000);

QCoro::Task<void> nothingToWaitFor() { co_return; }

struct ConfigService : configtest::BackendFixture {
    std::unique_ptr<app::TunnelConfigCache> settings;
    std::unique_ptr<app::OstrelProvider> ostrel;
    std::unique_ptr<app::TunnelConfigService> service;
    std::vector<std::string> userRecord;
    std::function<QCoro::Task<void>()> startup;
    const std::string oldConfig = base::base64Encode(R"({"outbounds":[],"note":"cached"})");

    void SetUp() override {
        BackendFixture::SetUp();
        settings = std::make_unique<app::TunnelConfigCache>(
            [this] { return base::Result<std::shared_ptr<platform::PreferenceStore>>(prefs); });
        ostrel = std::make_unique<app::OstrelProvider>(&channel());
        app::TunnelConfigService::Bindings b;
        b.sessionToken = [this] { return std::optional<std::string>(token); };
        b.startupSequence = [this] { return startup ? startup() : nothingToWaitFor(); };
        b.putInUserRecord = [this](const std::string& text) { userRecord.push_back(text); };
        service = std::make_unique<app::TunnelConfigService>(std::move(b));
        service->attachCache(settings.get());
        service->attachOstrel(ostrel.get());
    }
    void TearDown() override {
        service.reset();
        ostrel.reset();
        settings.reset();
        BackendFixture::TearDown();
    }

    void tunnelIs(const std::string& status) {
        host.setStatus(status);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return ostrel->status() == app::tunnelStatusFromText(status);
        })) << status;
    }
    std::size_t fetches() { return requestsTo("POST /member"); }
};

TEST_F(ConfigService, FetchDecodesStoresAndRecordsTheConfiguration) {
    QSignalSpy changed(service.get(), &app::TunnelConfigService::changed);
    service->setConfigRefreshDue(true);
    const std::optional<std::string> text = run(service->fetchConfig());
    ASSERT_TRUE(text.has_value());
    const Json config = app::decodeTunnelConfig(*text).value();
    EXPECT_TRUE(config["outbounds"].is_array());
    EXPECT_EQ(config["route"]["rule_set"].size(), 3u);

    EXPECT_EQ(settings->encodedConfig(), text);
    EXPECT_EQ(settings->encodedConfigSavedAt()->epochMs(), base::Timers::instance().wallMs());
    EXPECT_EQ(prefs->getText("encoded_config"), text);
    EXPECT_FALSE(service->configRefreshDue());
    EXPECT_EQ(userRecord, std::vector<std::string>{*text});
    EXPECT_EQ(changed.count(), 1);

    const auto sent = backend->requestsTo("POST /member");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + token);
    EXPECT_FALSE(sent[0].header("X-Room-Id").empty());
}

TEST_F(ConfigService, FetchWithoutPersistLeavesTheCacheAndTheDueFlag) {
    service->storeEncodedConfig(oldConfig);
    service->setConfigRefreshDue(true);
    const std::optional<std::string> text = run(service->fetchConfig(false));
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(*text, oldConfig);
    EXPECT_EQ(settings->encodedConfig(), oldConfig);
    EXPECT_TRUE(service->configRefreshDue());
    EXPECT_EQ(userRecord, (std::vector<std::string>{oldConfig, *text}));
}

TEST_F(ConfigService, SignedOutFetchesNothing) {
    token.clear();
    EXPECT_EQ(run(service->fetchConfig()), std::nullopt);
    EXPECT_EQ(run(service->getConfig()), std::nullopt);
    EXPECT_EQ(fetches(), 0u);
}

TEST_F(ConfigService, CacheAnswersUntilARefreshIsDue) {
    struct Case {
        const char* name;
        std::chrono::milliseconds age;
        bool due;
        const char* status;
        bool fetched;
    };
    const Case cases[] = {
        {"23 h old", 23 * kHour, false, "STOPPED", false},
        {"exactly 24 h old", 24 * kHour, false, "STOPPED", false},
        {"25 h old", 25 * kHour, false, "STOPPED", true},
        {"25 h old, tunnel up", 25 * kHour, false, "STARTED", true},
        {"due, tunnel up", 1 * kHour, true, "STARTED", false},
        {"due, tunnel starting", 1 * kHour, true, "STARTING", false},
        {"due, tunnel down", 1 * kHour, true, "STOPPED", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service->storeEncodedConfig(oldConfig);
        const std::size_t before = fetches();
        service->setConfigRefreshDue(c.due);
        tunnelIs(c.status);
        time.timers().shiftWall(c.age);
        const std::optional<std::string> answer = run(service->getConfig());
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(fetches() - before, c.fetched ? 1u : 0u);
        EXPECT_EQ(*answer == oldConfig, !c.fetched);
        EXPECT_EQ(settings->encodedConfig(), answer);
        (void)settings->clearUserCache();
    }
}

TEST_F(ConfigService, FailedFetchFallsBackToTheStaleCache) {
    service->storeEncodedConfig(oldConfig);
    time.timers().shiftWall(25 * kHour);
    backend->script("POST /member", Answer::envelope(403, "Forbidden"));
    EXPECT_EQ(run(service->getConfig()), oldConfig);
    EXPECT_EQ(fetches(), 1u);
    // With nothing cached there is nothing to start.
    (void)settings->clearUserCache();
    EXPECT_EQ(run(service->getConfig()), std::nullopt);
}

TEST_F(ConfigService, ConfigurationThatDoesNotDecodeIsRefused) {
    service->storeEncodedConfig(oldConfig);
    time.timers().shiftWall(25 * kHour);
    const std::string bad[] = {"%%% not base64", base::base64Encode("\xff\xfe\xfd\xfc"),
                               base::base64Encode("[1,2,3]"), base::base64Encode("{\"outbounds\":")};
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        backend->script("POST /member", Answer::envelope(0, "ok", Json{{"config", text}}), "", 1);
        base::LogCapture logs;
        EXPECT_EQ(run(service->fetchConfig()), std::nullopt);
        EXPECT_EQ(logs.count("Error fetching config: FormatException: "), 1u);
        backend->script("POST /member", Answer::envelope(0, "ok", Json{{"config", text}}), "", 1);
        EXPECT_EQ(run(service->getConfig()), oldConfig);
        EXPECT_EQ(settings->encodedConfig(), oldConfig);
    }
    EXPECT_EQ(userRecord, std::vector<std::string>{oldConfig});
}

TEST_F(ConfigService, WithoutAnEndpointACachedStartWaitsAtMostFourSeconds) {
    app::NetworkManager::instance().setBaseUrl(std::nullopt);
    const std::string url = backend.apiBaseUrl();
    startup = [url]() -> QCoro::Task<void> {
        co_await base::sleepFor(10s);
        app::NetworkManager::instance().setBaseUrl(url);
    };
    service->storeEncodedConfig(oldConfig);
    time.timers().shiftWall(25 * kHour);
    base::Shared<std::optional<std::string>> cached(service->getConfig());
    time.advance(3900ms);
    EXPECT_FALSE(cached.done());
    time.advance(100ms);
    ASSERT_TRUE(testsupport::waitUntil([&] { return cached.done(); }));
    EXPECT_EQ(*cached.peek(), oldConfig);
    EXPECT_EQ(fetches(), 0u);

    // Forced (or without a cache) the fetch waits for the start-up as long as it takes.
    app::NetworkManager::instance().setBaseUrl(std::nullopt);
    base::Shared<std::optional<std::string>> forced(service->refreshConfigNow());
    time.advance(10s);
    EXPECT_FALSE(forced.done());
    time.advance(4s);  // the second start-up has ended too
    ASSERT_TRUE(testsupport::waitUntil([&] { return forced.done(); }));
    ASSERT_TRUE(forced.peek()->has_value());
    EXPECT_NE(**forced.peek(), oldConfig);
    EXPECT_EQ(settings->encodedConfig(), *forced.peek());
}

TEST_F(ConfigService, TheHostStartsTheRewrittenConfiguration) {
    std::vector<std::string> reorderedFor;
    const app::ConnectReorder reorder = [log = &reorderedFor](
                                            std::shared_ptr<const Json>,
                                            std::string entry) -> QCoro::Task<std::shared_ptr<const Json>> {
        log->push_back(entry);
        co_return std::shared_ptr<const Json>();
    };
    const std::optional<std::string> config = run(service->getConfig());
    ASSERT_TRUE(config.has_value());

    struct Case {
        bool global;
        std::optional<std::string> choice;
        bool retry;
    };
    for (const Case& c : {Case{true, "DE", false}, Case{false, std::nullopt, true}}) {
        host.clearCalls();
        std::string start = *config;
        if (c.retry) start = app::disableExperimentalCacheFile(*run(service->fetchConfig(false)));
        const std::string prepared = run(app::prepareTunnelConfig(start, c.global, c.choice, reorder));
        ASSERT_TRUE(run(channel().startOstrel(prepared)));
        const auto calls = host.callsTo("startOstrel");
        ASSERT_EQ(calls.size(), 1u);
        const auto* sent = calls[0].arguments.find(std::string("config"));
        ASSERT_NE(sent, nullptr);
        const Json json = Json::parse(*sent->getIf<std::string>());

        EXPECT_EQ(json["outbounds"][0]["tag"], "Proxy");
        EXPECT_EQ(json["outbounds"][0]["default"], c.choice.value_or("auto"));
        EXPECT_EQ(json["outbounds"][1]["tag"], "DomesticSplit");
        EXPECT_EQ(json["outbounds"][1]["default"], c.global ? "Proxy" : "direct-out");
        for (const auto& entry : json["route"]["rule_set"]) {
            EXPECT_EQ(entry["type"], "local");
            EXPECT_EQ(entry["path"], "rules/" + entry["tag"].get<std::string>() + ".srs");
            EXPECT_FALSE(entry.contains("url"));
        }
        EXPECT_EQ(json["experimental"]["cache_file"]["enabled"], !c.retry);
        // Everything else as the backend sent it, in its order.
        Json expected = app::decodeTunnelConfig(start).value();
        expected.erase("outbounds");
        expected.erase("route");
        Json rest = json;
        rest.erase("outbounds");
        rest.erase("route");
        EXPECT_EQ(base::dumpJson(rest), base::dumpJson(expected));
        EXPECT_EQ(json["route"]["rules"], app::decodeTunnelConfig(start).value()["route"]["rules"]);
    }
    EXPECT_EQ(reorderedFor, (std::vector<std::string>{"DE", "auto"}));
}

}  // namespace
