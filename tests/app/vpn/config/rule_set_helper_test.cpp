// The rule-set files in the host's rule-set directory: seeding from App's own
// assets, the rewrite of remote rule sets to local files, and the conditional
// refresh against the development backend (ETag / 304), in virtual time.
#include <QDir>

#include "app/vpn/channel/ostrel_provider.h"
#include "app/vpn/config/config_helper.h"
#include "app/vpn/config/tunnel_config_codec.h"
#include "base/log.h"
#include "tests/app/vpn/config/config_fixture.h"

using base::Json;
using configtest::kRuleSetNames;
using configtest::readFile;
using configtest::seedOf;
using configtest::writeFile;
using testsupport::run;
using namespace std::chrono_literals;

namespace {

constexpr std::int64_t kHourMs = 3'600'000;

// Carries the keys of a download (url, download_detour, update_interval) next to tag and format,
// so a test can see that the rewrite to a local entry drops the first three and keeps the others.
Json remoteEntry(const std::string& tag, const std::string& url) {
    return Json{{"type", "remote"},
                {"tag", tag},
                {"format", "binary"},
                {"url", url},
                {"download_detour", "direct-out"},
                {"update_interval", "24h"}};
}

Json configWith(Json ruleSets) {
    return Json{{"outbounds", Json::array({Json{{"type", "direct"}, {"tag", "direct-out"}}})},
                {"route", Json{{"rule_set", std::move(ruleSets)}, {"final", "direct-out"}}}};
}

// Sends the configuration through the encoded form that the rewrite takes and returns, and decodes
// the result. It fits results that can be decoded; the test with broken input calls the rewrite
// directly.
Json rewritten(const Json& config) {
    const std::string out = run(app::ConfigHelper::rewriteLocalRuleSets(app::encodeTunnelConfig(config)));
    return app::decodeTunnelConfig(out).value();
}

// Lists siblings that a replacement should have removed: ".seed" from seeding and ".new" from a
// download.
std::vector<std::string> leftovers(const std::string& dir) {
    std::vector<std::string> out;
    for (const QString& f : QDir(QString::fromStdString(dir)).entryList(QDir::Files))
        if (f.endsWith(".seed") || f.endsWith(".new")) out.push_back(f.toStdString());
    return out;
}

// The helper learns its directory through the channel, so the channel has to be running before the
// first rewrite.
struct RuleSetRewrite : configtest::ConfigFixture {
    RuleSetRewrite() { channel(); }
};

TEST_F(RuleSetRewrite, RemoteRuleSetsBecomeLocalFilesSeededFromAssets) {
    Json sets = Json::array();
    for (const char* name : kRuleSetNames)
        sets.push_back(remoteEntry(name, std::string("https://cdn.test/r/") + name));
    sets.push_back(remoteEntry("custom", "https://cdn.test/r/custom.srs"));  // no asset of that name
    sets.push_back(remoteEntry("json", "https://cdn.test/r/list.json"));
    sets.push_back(Json{{"type", "local"}, {"tag", "mine"}, {"path", "rules/mine.srs"}});
    // Entries 0 to 2 have an asset, 3 has none, 4 is not named .srs and 5 is local already.
    const Json config = configWith(sets);

    const Json out = rewritten(config);
    for (int i = 0; i < 3; ++i) {
        const std::string name = kRuleSetNames[i];
        EXPECT_EQ(out["route"]["rule_set"][i],
                  (Json{{"type", "local"}, {"tag", name}, {"format", "binary"}, {"path", "rules/" + name}}));
        EXPECT_EQ(readFile(ruleFile(name)), seedOf(name));
        // If both files were missing, both sides above would read "<missing>" and be equal; this
        // check rules that out.
        EXPECT_EQ(seedOf(name).substr(0, 3), "SRS");
    }
    // Without a valid file an entry stays remote; other entries and keys pass unchanged.
    for (int i = 3; i < 6; ++i) EXPECT_EQ(out["route"]["rule_set"][i], config["route"]["rule_set"][i]) << i;
    EXPECT_EQ(out["route"]["final"], "direct-out");
    EXPECT_EQ(out["outbounds"], config["outbounds"]);
    EXPECT_TRUE(leftovers(host.ruleSetDir()).empty());
    // One question to the host serves all entries of the rewrite.
    EXPECT_EQ(host.callCount("getRuleSetDir"), 1u);

    // The URL map of every named rule set, in memory and stored.
    const app::RuleSetUrls expected{{"geosite-cn.srs", "https://cdn.test/r/geosite-cn.srs"},
                                    {"geoip-cn.srs", "https://cdn.test/r/geoip-cn.srs"},
                                    {"geosite-ads.srs", "https://cdn.test/r/geosite-ads.srs"},
                                    {"custom.srs", "https://cdn.test/r/custom.srs"}};
    // custom.srs is in the map although its entry stayed remote, since a later refresh can still
    // fetch it. list.json is not, because its name does not fit.
    EXPECT_EQ(app::RuleSetHelper::instance().urlMap(), expected);
    EXPECT_EQ(app::RuleSetHelper::instance().loadRuleSetUrls(), expected);

    // A second rewrite reuses the files and the asked directory.
    EXPECT_EQ(rewritten(config), out);
    EXPECT_EQ(host.callCount("getRuleSetDir"), 1u);
}

TEST_F(RuleSetRewrite, ValidFilesAreKeptAndOnlyValidOnesGoLocal) {
    // The literal is in two parts because "d" is a hexadecimal digit and would otherwise be read
    // as part of the escape before it.
    writeFile(ruleFile("geoip-cn.srs"),
              "SRS\x02"
              "downloaded earlier");
    writeFile(ruleFile("geosite-cn.srs"), "SRS");  // too short: seeded again
    app::RuleSetHelper::Dependencies deps;
    // Stands in for the assets: one good seed, one that is no rule set, and none for geoip-cn.srs,
    // which has a valid file and needs no seed.
    deps.loadAsset = [](const std::string& name) -> std::optional<std::string> {
        if (name == "geosite-ads.srs") return std::string("<html>not a rule set</html>");
        if (name == "geosite-cn.srs") return std::string("SRS\x01seed");
        return std::nullopt;
    };
    // Takes the place of the helper the fixture prepared, so this has to come before the first
    // rewrite.
    app::RuleSetHelper::resetInstance(std::move(deps));
    Json sets = Json::array();
    for (const char* name : kRuleSetNames)
        sets.push_back(remoteEntry(name, std::string("https://cdn.test/") + name));
    const Json out = rewritten(configWith(sets));
    EXPECT_EQ(readFile(ruleFile("geoip-cn.srs")),
              "SRS\x02"
              "downloaded earlier");
    EXPECT_EQ(readFile(ruleFile("geosite-cn.srs")), "SRS\x01seed");
    EXPECT_EQ(out["route"]["rule_set"][0]["type"], "local");
    EXPECT_EQ(out["route"]["rule_set"][1]["type"], "local");
    // The seed is written as it is, but a file that is no rule set leaves its entry remote.
    EXPECT_EQ(readFile(ruleFile("geosite-ads.srs")), "<html>not a rule set</html>");
    EXPECT_EQ(out["route"]["rule_set"][2], sets[2]);
}

TEST_F(RuleSetRewrite, WithoutADirectoryOrWithUnfitInputNothingChanges) {
    const Json config = configWith(Json::array({remoteEntry("geoip-cn", "https://cdn.test/geoip-cn.srs")}));
    // A null value stands for a host that has no directory to offer.
    host.answer("getRuleSetDir", platform::toolkit::EncodableValue());
    EXPECT_EQ(rewritten(config), config);
    app::OstrelChannel::reset();  // no channel at all
    EXPECT_EQ(rewritten(config), config);
    // Without a directory no seed is written either.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ruleFile("geoip-cn.srs"))));

    base::LogCapture logs;
    // Text that cannot be decoded comes back as it was given, and the reason goes to the log.
    EXPECT_EQ(run(app::ConfigHelper::rewriteLocalRuleSets("not base64")), "not base64");
    EXPECT_TRUE(logs.contains("ConfigHelper: local rule-set rewrite skipped: FormatException: "));
    // Shapes without a rule-set list pass as they are.
    for (const char* text :
         {R"({"route":{"rule_set":[]}})", R"({"route":{"rule_set":{}}})", R"({"route":7})", "{}"})
        EXPECT_EQ(rewritten(Json::parse(text)), Json::parse(text)) << text;
}

// A local entry from the backend names a file directly in the rule-set folder, or
// it is dropped, with or without a rule-set directory from the host.
TEST_F(RuleSetRewrite, LocalRuleSetsThatLeaveTheFolderAreDropped) {
    const Json kept = Json{{"type", "local"}, {"tag", "kept"}, {"path", "rules/mine.srs"}};
    // The one accepted form is "rules/" followed by a single plain file name. The text of the path
    // is judged, so "./rules/mine.srs" is dropped although it would lead to the kept file.
    // Backslash, zero byte, dot names and values that are not text are dropped as well.
    const Json stray[] = {
        "rules/../../../etc/passwd",
        "/etc/passwd",
        "rules/sub/x.srs",
        "rules/a\\b.srs",
        "rules/",
        "rules/..",
        "rules/.",
        "rules//etc/passwd",
        "mine.srs",
        "./rules/mine.srs",
        "../rules/mine.srs",
        std::string("rules/a\0b.srs", 13),
        42,
        nullptr,
    };
    // The kept entry has index 0, so the first stray is tagged "stray 1" and each tag equals its
    // index in the list.
    Json sets = Json::array({kept});
    for (const Json& path : stray)
        sets.push_back(
            Json{{"type", "local"}, {"tag", "stray " + std::to_string(sets.size())}, {"path", path}});
    sets.push_back(Json{{"type", "local"}, {"tag", "stray " + std::to_string(sets.size())}});  // no path
    // Counted before the remote entry joins: 14 from the table and one without a path make 15.
    const std::size_t strays = sets.size() - 1;
    // It has no asset, so it stays remote in both rounds and one expected result serves for both.
    sets.push_back(remoteEntry("remote", "https://cdn.test/r/no-asset.srs"));
    const Json expected = configWith(Json::array({kept, sets.back()}));
    for (bool withDirectory : {true, false}) {
        SCOPED_TRACE(withDirectory);
        // Dropping must not depend on the directory; without one the remote entries stay as they
        // are, but the strays still go.
        if (!withDirectory) host.answer("getRuleSetDir", platform::toolkit::EncodableValue());
        base::LogCapture logs;
        EXPECT_EQ(rewritten(configWith(sets)), expected);
        for (std::size_t i = 1; i <= strays; ++i)
            EXPECT_TRUE(logs.contains("ConfigHelper: local rule set \"stray " + std::to_string(i) +
                                      "\" dropped: its path is not a file in the rule-set folder"))
                << sets[i].dump();
    }
}

// The reference is bound after the constructor of ConfigFixture has reset the helper. A test built
// on this must not call resetInstance() itself, or the reference would point to the old one.
struct RuleSetRefresh : configtest::BackendFixture {
    app::RuleSetHelper& helper = app::RuleSetHelper::instance();
    app::RuleSetUrls urls;

    void SetUp() override {
        BackendFixture::SetUp();
        channel();
        // The URLs contain the port of the backend, so they are built after the base SetUp.
        for (const char* name : kRuleSetNames) urls.emplace_back(name, ruleSetUrl(name));
        // Puts the shipped files in place, so a refresh has something to replace or to keep.
        helper.seedRuleSets(host.ruleSetDir(), {"geosite-cn.srs", "geoip-cn.srs", "geosite-ads.srs"});
    }
    // The backend must know the name, as the result of the lookup is used without a check.
    std::string served(const std::string& name) {
        return backend->withState([&](devbackend::State& s) { return s.ruleSet(name)->bytes; });
    }
    std::string etagOf(const std::string& name) {
        return backend->withState([&](devbackend::State& s) { return s.ruleSet(name)->etag; });
    }
    std::optional<std::string> storedEtag(const std::string& name) {
        return prefs->getText("ruleset_etag_" + name);
    }
    // The result is the number of files replaced. Files answered with 304 or refused do not count.
    int refresh() { return run(helper.refreshRuleSets(urls)); }
};

TEST_F(RuleSetRefresh, DownloadsWithEntityTagsAtMostOncePerDay) {
    // Seeded files have no stored tag, so all three are fetched in full, and the requests below
    // carry no If-None-Match.
    EXPECT_EQ(refresh(), 3);
    for (const char* name : kRuleSetNames) {
        EXPECT_EQ(readFile(ruleFile(name)), served(name));
        EXPECT_EQ(storedEtag(name), etagOf(name));
    }
    EXPECT_TRUE(leftovers(host.ruleSetDir()).empty());
    const std::int64_t firstRun = base::Timers::instance().wallMs();
    EXPECT_EQ(prefs->getInteger("ruleset_last_refresh_ms"), firstRun);
    for (const auto& sent : backend->requestsTo("GET /rules/{name}"))
        EXPECT_FALSE(sent.hasHeader("If-None-Match"));

    // Within 24 h nothing is sent.
    time.advance(std::chrono::milliseconds(23 * kHourMs));
    EXPECT_EQ(refresh(), 0);
    EXPECT_EQ(requestsTo("GET /rules/{name}"), 3u);

    // After 24 h every file is asked for with its tag; 304 keeps the file, the stamp moves on.
    time.advance(std::chrono::milliseconds(2 * kHourMs));
    // Zero here means that nothing was replaced, not that nothing was sent: the count below rises
    // from 3 to 6.
    EXPECT_EQ(refresh(), 0);
    auto sent = backend->requestsTo("GET /rules/{name}");
    ASSERT_EQ(sent.size(), 6u);
    // Drops the requests of the first run, which had no tags.
    sent.erase(sent.begin(), sent.begin() + 3);
    for (const auto& r : sent)
        EXPECT_EQ(r.header("If-None-Match"), etagOf(r.path.substr(r.path.rfind('/') + 1)));
    for (const char* name : kRuleSetNames) EXPECT_EQ(readFile(ruleFile(name)), served(name));
    // The stamp marks the run and not a download, so a run of nothing but 304 answers also starts
    // a new day.
    EXPECT_EQ(prefs->getInteger("ruleset_last_refresh_ms"), base::Timers::instance().wallMs());
}

TEST_F(RuleSetRefresh, RefusesWhatIsNoRuleSetAndKeepsThePreviousFile) {
    ASSERT_EQ(refresh(), 3);
    backend->setRuleSet("geoip-cn.srs", "<html>captive portal</html>");
    backend->setRuleSet("geosite-cn.srs", "SRS\x01newer rules");
    const std::string oldTag = *storedEtag("geoip-cn.srs");
    // More than a day, as otherwise the refresh would send nothing.
    time.advance(std::chrono::milliseconds(25 * kHourMs));
    // Three files are asked for: geosite-cn.srs is replaced, geoip-cn.srs is refused and
    // geosite-ads.srs is unchanged, which leaves one.
    EXPECT_EQ(refresh(), 1);
    EXPECT_EQ(readFile(ruleFile("geoip-cn.srs")),
              "SRS\x01"
              "development rule set geoip-cn.srs\n");
    // The stored tag has to belong to the file on disk. With the tag of the refused answer stored,
    // the server could reply 304 from then on and the old file would stay for good.
    EXPECT_EQ(storedEtag("geoip-cn.srs"), oldTag);
    EXPECT_EQ(readFile(ruleFile("geosite-cn.srs")), "SRS\x01newer rules");
    EXPECT_EQ(storedEtag("geosite-cn.srs"), etagOf("geosite-cn.srs"));
    EXPECT_TRUE(leftovers(host.ruleSetDir()).empty());
}

TEST_F(RuleSetRefresh, SkipsUrlsThatAreNotHttpsAndForgetsATagTheServerDropped) {
    // A tag from an earlier download, which the request must send and the answer must then remove.
    ASSERT_TRUE(prefs->setText("ruleset_etag_geoip-cn.srs", "\"stale\"").ok());
    // A full answer without an entity tag.
    backend->script("GET /rules/{name}",
                    devbackend::Answer::text("SRS\x01untagged", 200, "application/octet-stream"));
    std::string plain = ruleSetUrl("geosite-ads.srs");
    // Replaces the five letters "https" by "http"; host and port stay the same.
    plain.replace(0, 5, "http");
    urls = {{"geosite-ads.srs", plain},
            {"geosite-cn.srs", "not a url at all"},
            {"geoip-cn.srs", ruleSetUrl("geoip-cn.srs")}};
    // The plain http URL and the text that is no URL are passed over without ending the run, so
    // the third entry is still fetched.
    EXPECT_EQ(refresh(), 1);
    const auto sent = backend->requestsTo("GET /rules/{name}");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/rules/geoip-cn.srs");
    EXPECT_EQ(sent[0].header("If-None-Match"), "\"stale\"");
    EXPECT_EQ(readFile(ruleFile("geoip-cn.srs")), "SRS\x01untagged");
    EXPECT_EQ(storedEtag("geoip-cn.srs"), std::nullopt);  // an answer without a tag forgets the old one
    EXPECT_EQ(readFile(ruleFile("geosite-ads.srs")), seedOf("geosite-ads.srs"));
}

TEST_F(RuleSetRefresh, OneRunAtATimeAndTheStoredMapServesAnEarlyRequest) {
    // No list was given and none is stored, so there is nothing to ask for. This run must not
    // count as the run of the day, since the one below still downloads.
    EXPECT_EQ(run(helper.refreshRuleSetsOnce({})), 0);  // nothing known yet
    EXPECT_TRUE(backend->requests().empty());
    helper.saveRuleSetUrls(urls);
    // An empty list makes the helper fall back on the map just saved.
    base::Shared<int> first(helper.refreshRuleSetsOnce({}));
    EXPECT_TRUE(helper.refreshRunning());
    // The second request does not join the first run: it returns 0 while the first is still under
    // way.
    EXPECT_EQ(run(helper.refreshRuleSetsOnce(urls)), 0);  // answered at once, nothing waited for
    EXPECT_FALSE(first.done());
    ASSERT_TRUE(testsupport::waitUntil([&] { return first.done(); }));
    EXPECT_EQ(*first.peek(), 3);
    EXPECT_FALSE(helper.refreshRunning());
    EXPECT_EQ(requestsTo("GET /rules/{name}"), 3u);
}

TEST_F(RuleSetRefresh, TheTunnelComingUpAsksForTheRefreshOfTheLastRewrite) {
    app::OstrelProvider provider(&channel());
    // From here on the provider's refresh signal starts the helper's refresh.
    helper.listenTo(&provider);
    Json sets = Json::array();
    for (const char* name : kRuleSetNames) sets.push_back(remoteEntry(name, ruleSetUrl(name)));
    // The result is not needed; the rewrite is run because it leaves the URL map in the helper,
    // and the refresh takes its URLs from there.
    rewritten(configWith(sets));
    host.setStatus("STARTED");
    ASSERT_TRUE(testsupport::waitUntil([&] { return provider.status() == app::TunnelStatus::Started; }));
    // 599 s are one second short of the 600 s the tunnel has to be up, so nothing may be under way
    // yet.
    time.advance(599s);
    EXPECT_FALSE(helper.refreshRunning());
    EXPECT_EQ(requestsTo("GET /rules/{name}"), 0u);
    time.advance(1s);
    // Three requests alone would not do, since the last file may still have to be written when its
    // request is counted; the end of the run settles that.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return requestsTo("GET /rules/{name}") == 3u && !helper.refreshRunning(); }));
    // Written where the host said, which is where the tunnel reads them on its next start.
    for (const char* name : kRuleSetNames) EXPECT_EQ(readFile(ruleFile(name)), served(name));
}

}  // namespace
