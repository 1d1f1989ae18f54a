/*
 * Fetches the seed file from several sources at once and keeps a stored copy for runs that win no
 * file. The steps hand over through the manager's discovery state, so their order matters:
 * followSignpost fills the redirect and the file's coordinates, fetchSeedFile builds the sources
 * from them, races them and leaves the winning text and its first-party flag, and updateSeedPool
 * stores that text when the flag allows. tryPersistedSeedPool turns the stored copy back into
 * verified candidates. A delayed background refresh takes the same path and gives way to a
 * discovery run in progress.
 */
#include "app/api/discovery/seed_sources.h"

#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <cstdio>

#include "app/api/discovery/seed_pool.h"
#include "app/api/network_manager.h"
#include "kestrune/settings.h"
#include "platform/prefs/preference_store.h"

namespace app {

namespace {

using namespace std::chrono_literals;

constexpr base::Millis kSeedRaceGrace = 2s;
constexpr base::Millis kSeedPoolRefreshDelay = 10s;
constexpr std::int64_t kDayMs = 86'400'000;

std::string orNull(const std::optional<std::string>& text) { return text.value_or("null"); }

// Shared by the fetch tasks, the grace timer and fetchSeedFile, so it outlives the waiting caller
// while slower sources finish. The order of entries is their priority, and tasks address them by
// index, so the list must not change once the first fetch has started.
struct SeedRace {
    struct Entry {
        SeedSource source;
        // Done without a body means that the source failed; not done means that it is still
        // running.
        bool done = false;
        std::optional<std::string> body;  // set: the source succeeded
    };
    std::vector<Entry> entries;
    base::Completion<std::optional<std::string>> outcome;  // the winner's label, or none
    base::TimerHandle grace;
    QPointer<NetworkManager> nm;
};

// Called after each source ends, and with force when the grace is over. Example: source 2 answers
// at 1.0 s while 0 and 1 still run, which starts the 2 s grace. If source 0 answers at 2.5 s it
// wins at once; if neither earlier one has succeeded by 3.0 s, source 2 wins.
void pickSeedSourceWinner(const std::shared_ptr<SeedRace>& race, bool force) {
    // Sources that end after the decision also come through here; they must not replace the
    // winner's text in the discovery state.
    if (race->outcome.done()) return;
    // With the manager gone there is no state to write to, but the outcome still has to complete
    // or the waiting coroutine would not resume.
    if (!race->nm) {
        race->outcome.complete(std::nullopt);
        return;
    }
    std::optional<std::size_t> first;
    bool earlierRunning = false;
    // Stops at the first success, so earlierRunning speaks only of sources with a higher priority.
    // Those that have already failed do not hold the winner back.
    for (std::size_t i = 0; i < race->entries.size(); ++i) {
        if (race->entries[i].body) {
            first = i;
            break;
        }
        if (!race->entries[i].done) earlierRunning = true;
    }
    // Nobody has succeeded yet: the race is lost only when the last source has ended too.
    if (!first) {
        const bool allDone = std::all_of(race->entries.begin(), race->entries.end(),
                                         [](const SeedRace::Entry& e) { return e.done; });
        if (allDone) race->outcome.complete(std::nullopt);
        return;
    }
    if (!earlierRunning || force) {
        race->grace.cancel();
        auto& state = race->nm->discovery();
        const auto& winner = race->entries[*first];
        // The text and the flag are set before the outcome completes, because the code that
        // resumes on it reads both.
        state.seedFileText = winner.body;
        // Only the code-hosting service itself and its CDN are trusted to replace the pool.
        state.seedWinnerIsFirstParty = *first < 2;
        race->nm->logNetwork("[Step 5/7] SUCCESS via [" + winner.source.name + "]");
        race->outcome.complete(winner.source.name);
        return;
    }
    // A lower-priority source answered first: the earlier ones get a short grace,
    // so that a first-party copy (the one stored as the pool) still wins when it is
    // only slightly slower.
    if (!race->grace.active()) {
        // The grace counts from the first success: further late answers find the timer active and
        // do not extend it. The callback's copy of the pointer keeps the race alive until then.
        race->grace = base::Timers::instance().singleShot(kSeedRaceGrace, race->nm.data(),
                                                          [race] { pickSeedSourceWinner(race, true); });
    }
}

// The race is taken by value so that this coroutine owns a share of it. The source is copied
// before the request, and the entry is looked up only after the await.
QCoro::Task<void> fetchSeedSource(std::shared_ptr<SeedRace> race, std::size_t index) {
    const SeedSource source = race->entries[index].source;
    const HttpOutcome outcome = co_await discoveryGet(source.url);
    auto& entry = race->entries[index];
    // The entry is still marked done and the picker called, which lets it end the race without a
    // manager.
    if (!race->nm) {
        entry.done = true;
        pickSeedSourceWinner(race, false);
        co_return;
    }
    if (const auto* answer = std::get_if<HttpAnswer>(&outcome)) {
        // Status 200 is not enough: an error page served with 200 has no line that is a valid
        // seed. A body of exactly 65536 bytes still passes; a larger one is refused with the same
        // log text as a body without seeds.
        if (answer->status == 200 && answer->body.size() <= kSeedFileMaxBytes &&
            looksLikeSeedPool(answer->body)) {
            entry.body = trimmed(answer->body);
        } else {
            race->nm->logNetwork("[Step 5/7] FAILED [" + source.name +
                                 "] - Status: " + std::to_string(answer->status) +
                                 (answer->status == 200 ? " (body is not a seed pool)" : ""));
        }
    } else {
        race->nm->logNetwork("[Step 5/7] FAILED [" + source.name +
                             "] - Error: " + std::get<HttpFailure>(outcome).message);
    }
    // Set on failure as well as on success; otherwise this source would count as running, and a
    // race without any success would not end.
    entry.done = true;
    pickSeedSourceWinner(race, false);
}

// Wall-clock time, because the stamp is compared again after a restart of the app.
std::int64_t nowMs() { return base::Timers::instance().wallMs(); }

}  // namespace

// Returns the redirect address, or none when the request fails or the header is missing or empty.
// The coordinates parsed from it go into the discovery state.
QCoro::Task<std::optional<std::string>> followSignpost() {
    QPointer<NetworkManager> nm(&NetworkManager::instance());
    std::optional<std::string> redirect;
    const HttpOutcome outcome = co_await discoveryGet(settings::kSignpostUrl, false);
    // The manager may be destroyed during the request, so the pointer is checked before it is used
    // again.
    if (!nm) co_return std::nullopt;
    if (const auto* failure = std::get_if<HttpFailure>(&outcome)) {
        nm->logNetwork("[Step 4/7] ERROR: " + failure->message);
        co_return std::nullopt;
    }
    // The status is not looked at: only the "location" header matters.
    const auto& answer = std::get<HttpAnswer>(outcome);
    // Assigned even when the header is missing, so that seedSources does not go on using the
    // redirect of an earlier answer.
    nm->discovery().signpostRedirect = answer.header("location");
    nm->logNetwork("[Step 4/7] Raw redirect URL: " + orNull(nm->discovery().signpostRedirect));
    if (nm->discovery().signpostRedirect && !nm->discovery().signpostRedirect->empty()) {
        redirect = nm->discovery().signpostRedirect;
        // The redirect is returned whether or not coordinates are found in it, since seedSources
        // can fetch it as it stands.
        parseSeedFileUrl(*redirect);
    }
    co_return redirect;
}

// Accepts two path forms on the raw-content host: "/o/r/main/seeds.txt" and
// "/o/r/refs/heads/main/dir/seeds.txt". The second gives org "o", repo "r", branch "main" and file
// "dir/seeds.txt". For another host or a shorter path the stored coordinates stay as they were,
// and the log lines then show those older values or "null".
void parseSeedFileUrl(const std::string& url) {
    auto& nm = NetworkManager::instance();
    auto& st = nm.discovery();
    // Strict mode reports a malformed address as invalid instead of letting QUrl repair it.
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid()) {
        nm.logNetwork("[Step 4/7] Failed to parse GitHub URL: " + parsed.errorString().toStdString());
        return;
    }
    const QStringList segments = parsed.path().split('/', Qt::SkipEmptyParts);
    if (parsed.host().toStdString() == settings::kRawContentHost && segments.size() >= 4) {
        auto join = [&](qsizetype from) { return segments.mid(from).join('/').toStdString(); };
        st.seedFileOrg = segments[0].toStdString();
        st.seedFileRepo = segments[1].toStdString();
        if (segments.size() >= 5 && segments[2] == "refs" && segments[3] == "heads") {
            st.seedFileBranch = segments[4].toStdString();
            st.seedFilePath = join(5);
        } else {
            st.seedFileBranch = segments[2].toStdString();
            st.seedFilePath = join(3);
        }
    }
    nm.logNetwork("[Step 4/7] Parsed GitHub URL:");
    nm.logNetwork("[Step 4/7]   Org: " + orNull(st.seedFileOrg));
    nm.logNetwork("[Step 4/7]   Repo: " + orNull(st.seedFileRepo));
    nm.logNetwork("[Step 4/7]   Branch: " + orNull(st.seedFileBranch));
    nm.logNetwork("[Step 4/7]   File: " + orNull(st.seedFilePath));
}

// All four coordinates must be set before the call, as they are dereferenced unchecked;
// fetchSeedFile sees to that. For o, r, main and seeds.txt the CDN address ends in
// "/gh/o/r@main/seeds.txt".
std::vector<SeedSource> seedSources() {
    auto& st = NetworkManager::instance().discovery();
    std::string coordinates = *st.seedFileOrg;
    coordinates.append("/").append(*st.seedFileRepo);
    std::string raw = "https://";
    raw.append(settings::kRawContentHost).append("/").append(coordinates).append("/");
    raw.append(*st.seedFileBranch).append("/").append(*st.seedFilePath);
    std::string cdn = settings::kCdnMirrorBase;
    cdn.append("/gh/")
        .append(coordinates)
        .append("@")
        .append(*st.seedFileBranch)
        .append("/")
        .append(*st.seedFilePath);
    // The position is both priority and origin: pickSeedSourceWinner treats indexes 0 and 1 as
    // first-party. A source inserted before the mirrors would shift that boundary, so both places
    // must change together.
    std::vector<SeedSource> sources;
    if (st.signpostRedirect && !st.signpostRedirect->empty()) {
        std::string label = "GitHub Raw (";
        label.append(signpostHostName()).append(")");
        sources.push_back({*st.signpostRedirect, std::move(label)});
    } else {
        sources.push_back({raw, "GitHub Raw (compiled-in)"});
    }
    sources.push_back({cdn, "jsDelivr"});
    // A mirror gets the complete raw address after its prefix, built from the coordinates and not
    // from the redirect.
    for (const auto& mirror : proxyMirrors()) {
        std::string url = mirror.prefix;
        url.append("/").append(raw);
        sources.push_back({std::move(url), mirror.label});
    }
    return sources;
}

// Returns the winner's label, or none when every source has failed; the text itself is left in the
// discovery state.
QCoro::Task<std::optional<std::string>> fetchSeedFile() {
    auto& nm = NetworkManager::instance();
    auto& st = nm.discovery();
    // One missing coordinate replaces all four, so that parts of two different locations are not
    // mixed.
    if (!st.seedFileOrg || !st.seedFileRepo || !st.seedFileBranch || !st.seedFilePath) {
        nm.logNetwork("[Step 5/7] No coordinates from " + signpostHostName() +
                      ", using compiled-in GitHub coordinates");
        const auto defaults = seedFileDefaults();
        st.seedFileOrg = defaults.org;
        st.seedFileRepo = defaults.repo;
        st.seedFileBranch = defaults.branch;
        st.seedFilePath = defaults.path;
    }
    auto race = std::make_shared<SeedRace>();
    race->nm = &nm;
    // The list is complete before any fetch starts; with a partial list the picker could find all
    // entries done and end the race too early.
    for (auto& source : seedSources()) race->entries.push_back({std::move(source), false, std::nullopt});
    for (const auto& entry : race->entries)
        nm.logNetwork("[Step 5/7] Trying [" + entry.source.name + "]: " + entry.source.url);
    // The losers are not cancelled: they finish and log on their own.
    for (std::size_t i = 0; i < race->entries.size(); ++i)
        base::spawn(fetchSeedSource(race, i), "NetworkManager");
    while (!race->outcome.done()) co_await race->outcome.wait(std::chrono::hours(1));
    co_return *race->outcome.value();
}

// Does two separate things: it stamps the refresh time if asked, and stores the pool. True means
// only that the pool was written; a failed stamp is logged and does not stop the storing.
QCoro::Task<bool> updateSeedPool(std::optional<std::string> text, bool firstParty, bool stamp) {
    auto& nm = NetworkManager::instance();
    const auto prefs = nm.preferences();
    // Comes before any look at the text, so a call without a usable text also puts off the next
    // background refresh.
    if (stamp && prefs) {
        const auto written = prefs->setInteger(kSeedPoolRefreshedAtKey, nowMs());
        if (!written.ok()) nm.logNetwork("[Seed pool] Could not persist the pool: " + written.error());
    }
    if (!text || !looksLikeSeedPool(*text)) co_return false;
    if (!firstParty) {
        nm.logNetwork("[Seed pool] Third-party mirror body - used for this run only");
        co_return false;
    }
    // The stored copy is overwritten only by a pool with at least one valid seed, cut to the size
    // limits.
    const auto pool = parseSeedPool(*text);
    if (!pool || !prefs) co_return false;
    const auto written = prefs->setText(kSeedPoolCacheKey, *pool);
    if (!written.ok()) {
        nm.logNetwork("[Seed pool] Could not persist the pool: " + written.error());
        co_return false;
    }
    co_return true;
}

// Gives none when a seed file was already won, when there is no store or no valid pool, or when no
// stored seed verifies.
QCoro::Task<std::optional<EndpointCandidate>> tryPersistedSeedPool() {
    auto& nm = NetworkManager::instance();
    const auto& fileText = nm.discovery().seedFileText;
    // A seed file won in this process is fresher than any stored copy.
    if ((fileText && !fileText->empty()) || !nm.preferences()) co_return std::nullopt;
    const auto stored = nm.preferences()->getText(kSeedPoolCacheKey);
    // The stored text goes through the same filter as a downloaded one, so damaged lines drop out
    // here.
    const auto pool = stored ? parseSeedPool(*stored) : std::nullopt;
    if (!pool) co_return std::nullopt;
    // Stored seeds that are also in the compiled-in list are left out, so only seeds that list
    // lacks are probed here.
    const auto fallbacks = fallbackSeeds();
    std::vector<std::string> lines;
    for (auto& line : seedFileLines(*pool))
        if (std::find(fallbacks.begin(), fallbacks.end(), line) == fallbacks.end())
            lines.push_back(std::move(line));
    // The newest seeds are at the end of the file, and verifyCandidates prefers the front of its
    // list. With a pool of a, b, c where b is a fallback, the order becomes c, a.
    std::reverse(lines.begin(), lines.end());
    if (lines.empty()) co_return std::nullopt;
    nm.logNetwork("[Step 6/7] Last resort: " + std::to_string(lines.size()) +
                  " seed(s) from the persisted pool");
    nm.publishStep(DiscoveryStepType::verifyingEndpoint, StepStatus::inProgress);
    co_return co_await verifyCandidates(candidatesFromSeeds(lines));
}

void scheduleSeedPoolRefresh() {
    auto& nm = NetworkManager::instance();
    auto& st = nm.discovery();
    // A refresh is already waiting, so a second call adds no other.
    if (st.seedPoolRefreshTimer.active()) return;
    const std::int64_t last =
        nm.preferences() ? nm.preferences()->getInteger(kSeedPoolRefreshedAtKey).value_or(0) : 0;
    const std::int64_t since = nowMs() - last;
    // A stamp from 6 hours ago gives 21,600,000 ms, less than a day, and is logged as "6.0 h ago".
    // With no stamp, or one in the future after the clock was set back, the refresh counts as due.
    if (last > 0 && since >= 0 && since < kDayMs) {
        char hours[32];
        std::snprintf(hours, sizeof hours, "%.1f", static_cast<double>(since) / 3'600'000.0);
        nm.logNetwork(std::string("[Seed pool] Last refresh ") + hours + " h ago - not due");
        return;
    }
    QPointer<NetworkManager> guard(&nm);
    st.seedPoolRefreshTimer = base::Timers::instance().singleShot(kSeedPoolRefreshDelay, &nm, [guard] {
        if (!guard) return;
        // The fired handle is replaced by an empty one, so a later call does not mistake it for a
        // waiting refresh.
        guard->discovery().seedPoolRefreshTimer = base::TimerHandle();
        base::spawn(refreshSeedPoolInBackground(), "NetworkManager");
    });
}

// Started from the timer with no caller to take its result, so errors end in the log.
QCoro::Task<void> refreshSeedPoolInBackground() {
    QPointer<NetworkManager> nm(&NetworkManager::instance());
    // A discovery run uses the same state fields, so the refresh leaves them to it; no stamp is
    // written in that case.
    if (nm->isRunning()) co_return;
    std::optional<std::string> label;
    bool stored = false;
    try {
        // Stamped before any request, so a refresh that fails also waits a day.
        if (nm->preferences()) (void)nm->preferences()->setInteger(kSeedPoolRefreshedAtKey, nowMs());
        nm->logNetwork("[Seed pool] Background refresh (at most once per 24 h)...");
        (void)co_await followSignpost();
        // Checked again because a run may have started during the request, and both would write
        // the coordinates and the seed text.
        if (!nm || nm->isRunning()) co_return;
        label = co_await fetchSeedFile();
        if (!nm) co_return;
        if (!label) {
            nm->logNetwork("[Seed pool] No source answered - keeping the previous copy");
            co_return;
        }
        // No stamp is asked for here, as it was written before the first request.
        stored = co_await updateSeedPool(nm->discovery().seedFileText, nm->discovery().seedWinnerIsFirstParty,
                                         false);
        if (!nm) co_return;
        nm->logNetwork(stored ? "[Seed pool] Refreshed via [" + *label + "]"
                              : "[Seed pool] Fetched via [" + *label +
                                    "] - not persisted (third-party mirror, or no valid seed)");
    } catch (const std::exception& error) {
        if (nm) nm->logNetwork(std::string("[Seed pool] Background refresh error: ") + error.what());
    }
}

}  // namespace app
