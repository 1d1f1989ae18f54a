// The seed file's race of seven sources, the order of its candidates, the stored
// pool, and bad input from the public services.
#include <gtest/gtest.h>

#include "app/api/discovery/seed_sources.h"
#include "tests/app/api/discovery/discovery_fixture.h"

namespace discoverytest {
namespace {

// The label used when the raw file's coordinates came from the signpost's redirect. Built-in
// coordinates are logged under "GitHub Raw (compiled-in)" instead, so the label tells the two
// routes apart.
std::string rawLabel() { return "GitHub Raw (" + devbackend::signpostHost() + ")"; }

TEST_F(DiscoveryTest, FileLastLineIsTriedFirstAndWinsInListOrder) {
    grownUp();
    // edge-03 is listed last: it wins over edge-01 even when edge-01 answers first.
    // Its answer comes late enough for edge-02's refusal to be in on a loaded machine.
    backend()->script("GET /ed25519.pub", Answer::pass().after(2000ms), devbackend::apiHost("edge-03"));
    failProbe("edge-02");
    discover();
    EXPECT_EQ(nm().baseUrl(), apiUrl("edge-03"));
    EXPECT_TRUE(logged("[Step 6/7] 3 candidate seed(s) from GitHub content"));
    // All candidates are asked at the same time, but the choice follows the list from its end and
    // not the order of the answers. edge-01 can therefore be verified early and still lose.
    EXPECT_TRUE(logged("[Step 7/7] Verifying 3 candidate(s) concurrently..."));
    EXPECT_TRUE(logged("[Step 7/7] " + seedOf("edge-02") + " -> failed"));
}

TEST_F(DiscoveryTest, AnEarlierCandidateIsAwaitedBeforeALaterOneWins) {
    grownUp();
    backend()->script("GET /ed25519.pub", Answer::hang(), devbackend::apiHost("edge-03"));
    base::Shared<void> run(app::discoverEndpoint());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return logged("[Step 7/7] " + seedOf("edge-02") + " -> verified");
    })) << dumpLog();
    // edge-02 has answered, yet the run holds back because edge-03 stands before it in the order.
    // Only when that probe has failed may the next candidate win, so a slow first candidate can
    // cost its whole time limit.
    EXPECT_FALSE(run.done());
    EXPECT_FALSE(nm().baseUrl());
    time_.advance(10s);  // edge-03's probe runs into its limit
    ASSERT_TRUE(testsupport::waitUntil([&] { return run.done(); })) << dumpLog();
    EXPECT_EQ(nm().baseUrl(), apiUrl("edge-02"));
    EXPECT_TRUE(logged("[Step 7/7] " + seedOf("edge-03") + " -> failed"));
}

TEST_F(DiscoveryTest, FirstPartyWinnerReplacesTheStoredPool) {
    grownUp();
    // The signpost's raw file answers a little later than the mirrors, within the grace.
    backend()->script("GET *", Answer::pass().after(200ms), devbackend::rawHost());
    // With the CDN out of the way, it cannot win the race while the raw file is still delayed.
    failHost(devbackend::cdnHost());
    discover();
    EXPECT_TRUE(logged("[Step 5/7] SUCCESS via [" + rawLabel() + "]"));
    EXPECT_TRUE(logged("[Step 5/7] SUCCESS - Content fetched via: " + rawLabel()));
    EXPECT_TRUE(nm().discovery().seedWinnerIsFirstParty);
    // The pool may be written after discover() has returned, so its key is waited for. The stamp
    // checked below belongs to the same update.
    ASSERT_TRUE(testsupport::waitUntil([&] { return prefs()->contains(app::kSeedPoolCacheKey); }));
    EXPECT_EQ(prefs()->getText(app::kSeedPoolCacheKey), app::parseSeedPool(devbackend::defaultSeedFile()));
    EXPECT_EQ(prefs()->getInteger(app::kSeedPoolRefreshedAtKey), base::Timers::instance().wallMs());
}

TEST_F(DiscoveryTest, ThirdPartyMirrorWinsAfterTheGraceForThisRunOnly) {
    grownUp();
    ASSERT_TRUE(prefs()->setText(app::kSeedPoolCacheKey, seedOf("pool-01")).ok());
    setSeedFile({"edge-01", "edge-02"});
    backend()->script("GET *", Answer::hang(), devbackend::rawHost());
    failHost(devbackend::cdnHost());
    const auto mirrors = devbackend::mirrorHosts();
    // Starts at 1 so that the first mirror stays the only source able to deliver; the raw host
    // hangs and the rest fail.
    for (std::size_t i = 1; i < mirrors.size(); ++i) failHost(mirrors[i]);
    base::Shared<void> run(app::discoverEndpoint());
    // A mirror's success starts the 2 s grace for the raw source still running.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        // Nothing is logged when the grace begins, so the test reads the timer queue and waits
        // until the nearest timer is due within 2000 ms. Advancing the clock before that point
        // would not end the grace.
        const auto due = time_.timers().nextDueIn();
        return due >= 0 && due <= 2000;
    })) << dumpLog();
    EXPECT_FALSE(loggedPrefix("[Step 5/7] SUCCESS via"));
    time_.advance(2s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return run.done(); })) << dumpLog();

    const std::string mirror = app::proxyMirrors().front().label;
    EXPECT_TRUE(logged("[Step 5/7] SUCCESS via [" + mirror + "]"));
    EXPECT_EQ(nm().baseUrl(), apiUrl("edge-02"));
    EXPECT_FALSE(nm().discovery().seedWinnerIsFirstParty);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return logged("[Seed pool] Third-party mirror body - used for this run only"); }));
    // The body was good enough to find edge-02 for this run, but a mirror's content must not
    // replace the stored pool, so pool-01 is still there.
    EXPECT_EQ(prefs()->getText(app::kSeedPoolCacheKey), seedOf("pool-01"));
}

TEST_F(DiscoveryTest, EverySourceFailingGivesNoWinner) {
    grownUp();
    failAllSeedSources();
    discover();
    EXPECT_TRUE(logged("[Step 5/7] FAILED [jsDelivr] - Status: 404"));
    EXPECT_TRUE(logged("[Step 5/7] FAILED - Could not fetch from any GitHub source"));
    EXPECT_TRUE(logged("[Step 6/7] No content from GitHub, trying fallback..."));
    EXPECT_TRUE(logged("[Step 6/7] Primary endpoint failed: Exception: No content from GitHub"));
    // The step stays failed even though the run goes on to the fallback list: a step's state
    // describes that step and not the outcome of the run.
    EXPECT_EQ(nm().stepSnapshot().at(DiscoveryStepType::testingGithub).status, StepStatus::failed);
}

TEST_F(DiscoveryTest, SlowCachedEndpointPreverifiesTheFallbacks) {
    grownUp();
    cachedEndpoint("edge-01");
    // Slow at the first ask, failing when step 6 asks again.
    backend()->script("GET /ed25519.pub", Answer::hang(), devbackend::apiHost("edge-01"), 1);
    // Registered after the one-time hang, which uses up the first request. This failure then
    // answers the second request, made in step 6.
    failProbe("edge-01");
    failAllSeedSources();
    base::Shared<void> run(app::discoverEndpoint());
    ASSERT_TRUE(testsupport::waitUntil([&] { return requestsFor(devbackend::apiHost("edge-01")) == 1; }));
    // The cached probe is still pending after 1.5 s, and that starts the checks of the fallback
    // list beside it. The probe itself is not given up: the 8500 ms added below bring it to its
    // limit of 10 s.
    time_.advance(1500ms);
    EXPECT_TRUE(
        logged("[Cached-first] Cached endpoint is slow, pre-verifying the fallback list in parallel"));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return logged("[Fallback] " + seedOf("fallback-03") + " pre-verification SUCCESS"); }));
    time_.advance(8500ms);  // the cached probe's limit
    ASSERT_TRUE(testsupport::waitUntil([&] { return run.done(); })) << dumpLog();
    // All fallbacks were checked ahead, and the first in the list is used, not the last one to
    // answer. Its single request shows that the early result was reused.
    EXPECT_TRUE(logged("[Step 6/7] Using pre-verified fallback " + seedOf("fallback-01") +
                       " (no additional network call)"));
    EXPECT_EQ(nm().baseUrl(), apiUrl("fallback-01"));
    // The fallback path needed no further request.
    EXPECT_EQ(requestsFor(devbackend::apiHost("fallback-01")), 1u);
    EXPECT_EQ(requestsFor(devbackend::apiHost("edge-01")), 2u);
}

TEST_F(DiscoveryTest, BadSeedsAreSkippedWithTheirLogLines) {
    grownUp();
    // Tried from the end: the undecodable line, then a label with a slash, then edge-01.
    backend()->setSeedFile(seedOf("edge-01") + "\n" + seedOf("evil.example/x") + "\n%%%\n");
    discover();
    EXPECT_TRUE(logged("[Step 6/7] Skipping undecodable seed"));
    EXPECT_TRUE(logged("[Step 6/7] Skipping seed with an invalid host label"));
    EXPECT_EQ(nm().baseUrl(), apiUrl("edge-01"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return prefs()->contains(app::kSeedPoolCacheKey); }));
    // The two bad lines are dropped before storing, so later runs do not meet them again.
    EXPECT_EQ(prefs()->getText(app::kSeedPoolCacheKey), seedOf("edge-01"));
    // A label with a slash has to be refused before a URL is built from it. The check goes through
    // every request of the run, since one to such a host would mean the refusal came too late.
    for (const auto& r : backend()->requests()) EXPECT_EQ(r.host.find("evil"), std::string::npos) << r.host;
}

TEST_F(DiscoveryTest, RedirectWithoutLocationFallsBackToCompiledInCoordinates) {
    grownUp();
    // A 301 status with a body but no Location header: the signpost is reachable, yet gives no
    // coordinates. The step counts as failed while the search for seeds goes on.
    backend()->script("GET *", Answer::html("<html>moved</html>", 301), devbackend::signpostHost());
    discover();
    EXPECT_TRUE(logged("[Step 4/7] Raw redirect URL: null"));
    EXPECT_TRUE(
        logged(std::string("[Step 4/7] FAILED - Could not get redirect from ") + settings::kSignpostName));
    EXPECT_TRUE(logged("[Step 5/7] No coordinates from " + devbackend::signpostHost() +
                       ", using compiled-in GitHub coordinates"));
    EXPECT_TRUE(
        loggedPrefix("[Step 5/7] Trying [GitHub Raw (compiled-in)]: https://" + devbackend::rawHost() + "/"));
    EXPECT_EQ(nm().stepSnapshot().at(DiscoveryStepType::testingBitly).status, StepStatus::failed);
    // The run still found an endpoint, which clears the signpost's failure.
    EXPECT_EQ(nm().baseUrl(), apiUrl("edge-03"));
    EXPECT_FALSE(nm().lastFailure());
}

TEST_F(DiscoveryTest, HugeOrBinarySeedFileIsRejectedAndThePoolKept) {
    // Built from one valid seed repeated until the size passes the limit, so the size is the only
    // ground for refusing it.
    std::string huge;
    while (huge.size() <= app::kSeedFileMaxBytes) huge += seedOf("edge-01") + "\n";
    // The length 12 is needed because the text begins with a zero byte; without it the string
    // would end there and be empty.
    std::string binary("\x00\x01\xff\xfe\x89PNG\r\n\x1a\n", 12);
    // 37 and 256 share no factor, so the values run through all 256 bytes before repeating, line
    // breaks included.
    for (int i = 0; i < 2000; ++i) binary.push_back(static_cast<char>((i * 37) % 256));
    for (const std::string& body : {huge, binary}) {
        SCOPED_TRACE(body.size());
        freshProcess();
        grownUp();
        ASSERT_TRUE(prefs()->setText(app::kSeedPoolCacheKey, seedOf("pool-01")).ok());
        backend()->setSeedFile(body);
        discover();
        // The transfer itself succeeded with 200; the source is refused because of its body. The
        // run then falls back to fallback-01 and leaves the stored pool untouched.
        EXPECT_TRUE(logged("[Step 5/7] FAILED [jsDelivr] - Status: 200 (body is not a seed pool)"))
            << dumpLog();
        EXPECT_TRUE(logged("[Step 5/7] FAILED - Could not fetch from any GitHub source"));
        EXPECT_EQ(nm().baseUrl(), apiUrl("fallback-01"));
        EXPECT_EQ(prefs()->getText(app::kSeedPoolCacheKey), seedOf("pool-01"));
    }
}

TEST_F(DiscoveryTest, StoredPoolNormalisesToItsLimitsAndOnlyFirstParty) {
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += seedOf("s" + std::to_string(i)) + "\n";
    // The second argument says whether the body is first-party. With false nothing is written,
    // however good the seeds are.
    EXPECT_FALSE(testsupport::run(app::updateSeedPool(hundred, false)));
    EXPECT_FALSE(prefs()->contains(app::kSeedPoolCacheKey));
    EXPECT_TRUE(testsupport::run(app::updateSeedPool(hundred, true)));
    EXPECT_EQ(app::seedFileLines(*prefs()->getText(app::kSeedPoolCacheKey)).size(), 64u);
    // A first-party body without one valid seed is refused as well, so the pool stored just before
    // survives instead of being emptied.
    EXPECT_FALSE(testsupport::run(app::updateSeedPool(std::string("%%%\n"), true)));
    EXPECT_EQ(prefs()->getText(app::kSeedPoolCacheKey), app::parseSeedPool(hundred));
    // updateSeedPool() writes the pool but not the time of the refresh, so a caller that wants the
    // daily limit to apply has to store the stamp itself.
    EXPECT_FALSE(prefs()->contains(app::kSeedPoolRefreshedAtKey));
}

TEST_F(DiscoveryTest, PoolRefreshIsDueOncePerDay) {
    const std::int64_t now = base::Timers::instance().wallMs();
    // 2 x 3,600,000 ms is two hours, well inside the day, so no timer is started.
    ASSERT_TRUE(prefs()->setInteger(app::kSeedPoolRefreshedAtKey, now - 2 * 3'600'000).ok());
    app::scheduleSeedPoolRefresh();
    EXPECT_TRUE(logged("[Seed pool] Last refresh 2.0 h ago - not due"));
    EXPECT_FALSE(nm().discovery().seedPoolRefreshTimer.active());
    // A stamp 25 hours old is due, and so is one an hour in the future. If a future stamp counted
    // as recent, a clock that had been set back would hold up the refresh until it caught up.
    for (const std::int64_t stamp : {now + 3'600'000, now - 25 * 3'600'000}) {
        freshProcess(false);
        ASSERT_TRUE(prefs()->setInteger(app::kSeedPoolRefreshedAtKey, stamp).ok());
        app::scheduleSeedPoolRefresh();
        EXPECT_TRUE(nm().discovery().seedPoolRefreshTimer.active()) << stamp;
    }
}

}  // namespace
}  // namespace discoverytest
