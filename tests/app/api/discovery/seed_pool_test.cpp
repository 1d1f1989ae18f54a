// Seeds, the pool's limits, and the small parsers of discovery: probe answers,
// trace lines, address masking, redirect coordinates, connection names and the
// network log.
#include "app/api/discovery/seed_pool.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/api/discovery/endpoint_probe.h"
#include "app/api/discovery/seed_sources.h"
#include "app/api/network_manager.h"
#include "base/base64.h"
#include "kestrune/settings.h"
#include "platform/system/connectivity_fake.h"
#include "tests/support/wait.h"

namespace {

using base::Json;
using platform::ConnectionKind;

// A seed is the Base64 form of a host label. Three bytes become four characters, so a 63-letter
// label gives an 84-character seed.
std::string seedOf(const std::string& label) { return base::base64Encode(label); }

TEST(SeedFormat, ValidityAndBaseUrl) {
    struct Case {
        std::string seed;
        bool valid;
        bool hasUrl;
    };
    // The boundary rows are 63 and 64 letters, since a DNS label holds at most 63 octets. Valid
    // Base64 is not enough: the decoded text must also be usable as a single host label.
    const Case cases[] = {
        {"", false, false},
        {"not base64!", false, false},
        {seedOf("api-01"), true, true},
        {seedOf(std::string(63, 'a')), true, true},
        {seedOf(std::string(64, 'a')), false, false},
        // Decodes, but a dot, slash or "@" in the host label could leave the API's domain.
        {seedOf("a.b"), false, false},
        {seedOf("evil.example/x"), false, false},
        {seedOf("user@host"), false, false},
        {base::base64Encode("\xff\xfe"), false, false},  // not UTF-8
    };
    // Both columns agree in every row: baseUrlFromSeed() applies the same check and returns no URL
    // for a seed that isValidSeed() refuses.
    for (const auto& c : cases) {
        EXPECT_EQ(app::isValidSeed(c.seed), c.valid) << c.seed;
        EXPECT_EQ(app::baseUrlFromSeed(c.seed).has_value(), c.hasUrl) << c.seed;
    }
    std::string expected = settings::kBaseUrlPattern;
    // 7 is the length of "{label}". If the pattern lacked the placeholder, find() would return
    // npos and replace() would throw std::out_of_range.
    expected.replace(expected.find("{label}"), 7, "api-01");
    EXPECT_EQ(app::baseUrlFromSeed(seedOf("api-01")), expected);
    EXPECT_EQ(expected.substr(expected.size() - 3), "/v1");
}

TEST(SeedPool, KeepsTheLastSeedsThatFit) {
    std::string hundred;
    // These seeds are only 4 characters long, so the character limit is far off and the limit of
    // 64 seeds decides. Keeping the last 64 of s0 to s99 leaves s36 as the first. The CRLF endings
    // must not end up in the pool.
    for (int i = 0; i < 100; ++i) hundred += seedOf("s" + std::to_string(i)) + "\r\n";
    const auto pool = app::parseSeedPool(hundred);
    ASSERT_TRUE(pool);
    const auto lines = app::seedFileLines(*pool);
    ASSERT_EQ(lines.size(), 64u);
    EXPECT_EQ(lines.front(), seedOf("s36"));
    EXPECT_EQ(lines.back(), seedOf("s99"));
    EXPECT_EQ(pool->find('\r'), std::string::npos);

    // 84-character seeds (63-letter labels) count 85 each: 48 fit in 4096. A short
    // seed before them is not tried once a long one did not fit.
    std::string longLines = seedOf("short") + "\n";
    // 62 letters plus a changing last one make 63. Since 48 x 85 = 4080 and a 49th would reach
    // 4165, 48 seeds are kept. The last letter has only 26 values, so 48 kept lines also show that
    // duplicates are not merged.
    for (int i = 0; i < 60; ++i) longLines += seedOf(std::string(62, 'a') + char('a' + i % 26)) + "\n";
    const auto tail = app::parseSeedPool(longLines);
    ASSERT_TRUE(tail);
    const auto kept = app::seedFileLines(*tail);
    EXPECT_EQ(kept.size(), 48u);
    std::size_t total = 0;
    // The limit counts one separator for each seed, the last one included, although the stored
    // text has no newline at its end.
    for (const auto& l : kept) total += l.size() + 1;
    EXPECT_LE(total, app::kSeedPoolMaxChars);
    EXPECT_EQ(kept.back(), app::seedFileLines(longLines).back());
    // "short" encodes to 8 characters and counts 9, so 4080 + 9 = 4089 would still fit. It is left
    // out because the walk from the end stops at the first seed that does not fit.
    EXPECT_EQ(std::find(kept.begin(), kept.end(), seedOf("short")), kept.end());

    // Invalid lines are dropped, the order of the file kept.
    const std::string mixed =
        "  " + seedOf("one") + "  \n\n%%%\n" + seedOf("a.b") + "\n" + seedOf("two") + "\n";
    EXPECT_EQ(app::parseSeedPool(mixed), seedOf("one") + "\n" + seedOf("two"));
    // One usable line is enough for a body to pass as a seed pool; broken lines beside it do not
    // count against it. The bodies in the loop below have no usable line and are refused by both
    // functions.
    EXPECT_TRUE(app::looksLikeSeedPool(mixed));

    for (const std::string& none :
         {std::string(), std::string("\n \n"), std::string("%%%\n") + seedOf("a.b")}) {
        EXPECT_FALSE(app::parseSeedPool(none)) << none;
        EXPECT_FALSE(app::looksLikeSeedPool(none)) << none;
    }
}

TEST(ProbeAnswer, NeedsCodeZeroMessageAndIdAndKey) {
    struct Case {
        int status;
        const char* body;
        bool valid;
    };
    // An empty message is accepted but a missing or null one is not, and a null key counts as no
    // key. The last row shows that a perfect body does not make up for a status of 500.
    const Case cases[] = {
        {200, R"({"code":0,"message":"","data":{"id":1,"key":"x"}})", true},
        {200, R"({"code":0,"message":"","data":{"id":1,"key":null}})", false},
        {200, R"({"code":0,"data":{"id":1,"key":"x"}})", false},
        {200, R"({"code":0,"message":null,"data":{"id":1,"key":"x"}})", false},
        {200, R"({"code":1,"message":"","data":{"id":1,"key":"x"}})", false},
        {200, R"({"message":"","data":{"id":1,"key":"x"}})", false},
        {200, R"({"code":0,"message":"","data":[1]})", false},
        {200, R"([1,2])", false},
        {500, R"({"code":0,"message":"","data":{"id":1,"key":"x"}})", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::isProbeAnswerValid(c.status, Json::parse(c.body)), c.valid) << c.body;
}

TEST(TraceAnswer, LocationOrMaskedAddress) {
    // Without a loc line the address stands in for the location, with its last part hidden. When
    // loc and colo are present, as in the next check, the address is not used at all.
    EXPECT_EQ(app::traceLocationFromBody("fl=x\nip=203.0.113.7\nts=1\n"), "IP: 203.0.113.*");
    EXPECT_EQ(app::traceLocationFromBody("ip=203.0.113.7\nloc=AU\ncolo=SYD\n"), "AU (SYD)");
    // When a key appears twice the later line wins, so NZ replaces AU. The last line also needs no
    // newline after it.
    EXPECT_EQ(app::traceLocationFromBody("loc=AU\nloc=NZ\ncolo=AKL"), "NZ (AKL)");
    EXPECT_EQ(app::traceLocationFromBody("fl=x\nh=y\n"), "OK");
    // For IPv6 the text after the last colon is hidden. An address with no separator to cut at,
    // such as "garbage", is replaced as a whole so that none of it reaches the log.
    EXPECT_EQ(app::maskAddress("2001:db8::1"), "2001:db8::*");
    EXPECT_EQ(app::maskAddress("garbage"), "***");
    EXPECT_EQ(app::maskAddress("10.0.0.1"), "10.0.0.*");
}

class WithManager : public ::testing::Test {
protected:
    // The manager is a process-wide singleton, so it is reset on both sides of a test. time_ is a
    // member and thus exists before SetUp() and until after TearDown(), which puts both resets
    // under virtual time.
    void SetUp() override { app::NetworkManager::resetInstance(); }
    void TearDown() override {
        app::NetworkManager::resetInstance();
        // Takes out the fake that ConnectionNames installs; the source is global and would
        // otherwise carry over into later tests.
        platform::setConnectivitySource(nullptr);
    }
    app::NetworkManager& nm() { return app::NetworkManager::instance(); }
    testsupport::VirtualTime time_;
};

TEST_F(WithManager, RedirectCoordinates) {
    const std::string raw = std::string("https://") + settings::kRawContentHost;
    // The long form of a raw URL has "refs/heads/" before the branch. Those two segments must be
    // skipped, or "refs" would be taken for the branch and the rest would slip into the path.
    app::parseSeedFileUrl(raw + "/org/repo/refs/heads/main/api/endpoint.txt");
    // A reference, not a copy, so the checks after each further parse read the current
    // coordinates.
    auto& st = nm().discovery();
    EXPECT_EQ(st.seedFileOrg, "org");
    EXPECT_EQ(st.seedFileRepo, "repo");
    EXPECT_EQ(st.seedFileBranch, "main");
    EXPECT_EQ(st.seedFilePath, "api/endpoint.txt");

    app::parseSeedFileUrl(raw + "/org2/repo2/dev/api/endpoint.txt");
    EXPECT_EQ(st.seedFileOrg, "org2");
    EXPECT_EQ(st.seedFileBranch, "dev");
    EXPECT_EQ(st.seedFilePath, "api/endpoint.txt");

    // Another host, or too few segments: nothing changes, the parse is still logged.
    app::parseSeedFileUrl("https://elsewhere.test/a/b/c/d.txt");
    app::parseSeedFileUrl(raw + "/a/b/c");
    EXPECT_EQ(st.seedFileOrg, "org2");
    EXPECT_EQ(st.seedFileBranch, "dev");
    const auto lines = nm().networkLogView();
    ASSERT_FALSE(lines.empty());
    // The rejected URLs are followed by a log of the coordinates still in force, so the file named
    // here comes from the last accepted parse.
    EXPECT_NE(lines.back().find("] [Step 4/7]   File: api/endpoint.txt"), std::string::npos);
}

TEST_F(WithManager, NetworkLogKeepsTheNewest500TimeStampedLines) {
    for (int i = 1; i <= 600; ++i) nm().logNetwork("line " + std::to_string(i));
    const auto lines = nm().networkLogView();
    ASSERT_EQ(lines.size(), 500u);
    const QRegularExpression form(R"(^\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}\] line 101$)");
    EXPECT_TRUE(form.match(QString::fromStdString(lines.front())).hasMatch()) << lines.front();
    EXPECT_NE(lines.back().find("] line 600"), std::string::npos);

    nm().recordFailure(app::DiscoveryFailureReason::serverUnreachable, "Request timeout after 4 attempts");
    EXPECT_NE(nm().networkLogView().back().find(
                  "] API call failure recorded: DiscoveryFailureReason.serverUnreachable - Request timeout "
                  "after 4 attempts"),
              std::string::npos);
    EXPECT_EQ(app::discoveryFailureText({app::DiscoveryFailureReason::noNetwork, std::nullopt}),
              "DiscoveryFailure(reason: DiscoveryFailureReason.noNetwork, detail: null)");
}

TEST_F(WithManager, StepEventIsStoredBeforeItIsEmitted) {
    bool seen = false;
    QObject::connect(&nm(), &app::NetworkManager::stepChanged, &nm(), [&](app::DiscoveryStepState s) {
        const auto snapshot = nm().stepSnapshot();
        // count() comes first because at() throws for a step that has no state yet. No event loop
        // runs between publishStep() and the check of seen, so the listener must have been called
        // during the emit.
        seen = snapshot.count(s.step) && snapshot.at(s.step) == s;
    });
    nm().publishStep(app::DiscoveryStepType::testingBitly, app::StepStatus::failed);
    EXPECT_TRUE(seen);
}

TEST_F(WithManager, ConnectionNames) {
    auto fake = std::make_shared<platform::FakeConnectivity>();
    platform::setConnectivitySource(fake);
    struct Case {
        std::vector<ConnectionKind> kinds;
        std::optional<std::string> name;
    };
    // Where several kinds are reported, a real link is named ahead of the VPN on top of it. A none
    // anywhere in the list outweighs the others, so wifi with none counts as no network, just like
    // an empty list.
    const Case cases[] = {
        {{ConnectionKind::wifi}, "WiFi"},
        {{ConnectionKind::ethernet, ConnectionKind::vpn}, "Ethernet"},
        {{ConnectionKind::cellular}, "Mobile Data"},
        {{ConnectionKind::vpn}, "VPN"},
        {{ConnectionKind::bluetooth}, "Bluetooth"},
        {{ConnectionKind::satellite}, "Satellite"},
        {{ConnectionKind::other}, "Other"},
        {{}, std::nullopt},
        {{ConnectionKind::wifi, ConnectionKind::none}, std::nullopt},
    };
    for (const auto& c : cases) {
        fake->setConnections(c.kinds);
        EXPECT_EQ(testsupport::run(app::detectNetworkType()), c.name);
    }
    // The source cannot tell: a host that resolves means "Connected".
    fake->setFailure("no netlink");
    // "localhost" resolves without any outside network, so the result does not depend on the
    // machine running the test.
    EXPECT_EQ(testsupport::run(app::detectNetworkType("localhost")), "Connected");
}

TEST(SystemConnectivity, ListsSomethingOrNone) {
    platform::SystemConnectivity source;
    // This asks the real system, so only the shape of the answer can be checked: the list is never
    // empty, and none, when it comes first, is the sole entry.
    const auto kinds = source.currentConnections();
    ASSERT_TRUE(kinds.ok());
    ASSERT_FALSE(kinds->empty());
    if (kinds->front() == ConnectionKind::none) {
        EXPECT_EQ(kinds->size(), 1u);
    }
}

}  // namespace
