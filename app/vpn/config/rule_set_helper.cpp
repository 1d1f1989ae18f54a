/*
 * Brings rule-set files into the host's directory and makes configurations read them from there. A
 * rewrite asks for the directory, seeds files from the assets, then turns each remote entry with a
 * valid file into a local one. A refresh works on name and URL pairs: it downloads them one after
 * another with their stored entity tags and replaces the files that came back new. The preference
 * store carries the URL map, the tags and the time of the last refresh across runs. The helper can
 * be destroyed while a coroutine waits, so its methods look at a QPointer before they touch
 * members again.
 */
#include "app/vpn/config/rule_set_helper.h"

#include <QFile>
#include <QPointer>
#include <filesystem>

#include "app/api/pooled_http_client.h"
#include "app/vpn/channel/ostrel_channel.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "base/async.h"
#include "base/log.h"
#include "platform/prefs/default_store.h"
#include "platform/prefs/preference_store.h"

namespace app {

namespace {

std::unique_ptr<RuleSetHelper>& current() {
    static std::unique_ptr<RuleSetHelper> helper;
    return helper;
}

QCoro::Task<std::optional<std::string>> channelRuleSetDir() {
    const OstrelChannel* channel = OstrelChannel::instance();
    if (!channel) co_return std::nullopt;
    co_return co_await channel->cachedRuleSetDir();
}

std::optional<std::string> compiledInAsset(const std::string& name) {
    QFile file(QStringLiteral(":/assets/rules/") + QString::fromStdString(name));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll().toStdString();
}

std::string fileIn(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / name).string();
}

std::shared_ptr<platform::PreferenceStore> storeOrNull(const RuleSetHelper::Dependencies& deps) {
    auto opened = deps.openStore();
    return opened ? opened.value() : nullptr;
}

// "route"."rule_set" as a non-empty list, else nullptr.
base::Json* ruleSetList(base::Json& config) {
    const auto route = config.find("route");
    if (route == config.end() || !route->is_object()) return nullptr;
    const auto list = route->find("rule_set");
    if (list == route->end() || !list->is_array() || list->empty()) return nullptr;
    // The pointer leads into `config` and holds only while that object lives and its list is not
    // replaced.
    return &*list;
}

bool isRemoteEntry(const base::Json& entry) {
    if (!entry.is_object()) return false;
    const auto type = entry.find("type");
    return type != entry.end() && *type == "remote";
}

void rememberEntityTag(platform::PreferenceStore* store, const std::string& name, const HttpAnswer& answer) {
    if (!store) return;
    std::vector<const std::string*> tags;
    for (const auto& [header, value] : answer.headers)
        if (header == "etag") tags.push_back(&value);
    // The name is part of the key, so each file has its own tag: "geo.srs" is kept under
    // "ruleset_etag_geo.srs".
    const std::string key = kRuleSetEtagKeyPrefix + name;
    // Several values cannot be told apart: the stored one stays.
    if (tags.size() > 1) return;
    // No tag, or an empty one, removes the stored value: it described the content just replaced,
    // and sending it again would ask about the wrong version.
    if (tags.size() == 1 && !tags.front()->empty()) {
        (void)store->setText(key, *tags.front());
    } else {
        (void)store->remove(key);
    }
}

// One conditional download; true when the file was replaced.
QCoro::Task<bool> downloadRuleSet(std::shared_ptr<PooledHttpClient> client,
                                  std::shared_ptr<platform::PreferenceStore> store, std::string path,
                                  std::string name, std::string url) {
    try {
        const QUrl parsed(QString::fromStdString(url), QUrl::TolerantMode);
        if (!parsed.isValid() || parsed.scheme() != QLatin1String("https") || parsed.host().isEmpty())
            co_return false;
        HttpRequest request;
        request.method = "GET";
        request.url = parsed;
        request.timeout = RuleSetHelper::kDownloadTimeout;
        if (store) {
            std::optional<std::string> tag = store->getText(kRuleSetEtagKeyPrefix + name);
            // A server that still has the tagged version answers 304 without a body, which the
            // status test below treats as nothing to replace.
            if (tag && !tag->empty()) request.headers.emplace_back("if-none-match", *tag);
        }
        HttpOutcome outcome = co_await client->sendTracked(std::move(request));
        const HttpAnswer* answer = std::get_if<HttpAnswer>(&outcome);
        if (!answer || answer->status != 200) co_return false;
        // A status of 200 does not prove the content: an HTML page from a login portal, for
        // example, must not overwrite a working file.
        if (!isRuleSetFile(answer->body)) co_return false;
        if (!replaceFileWhole(path, answer->body, ".new")) co_return false;
        // The tag is stored after the file is in place. In the other order, a failed write would
        // leave the new tag beside the old file, and later requests would be told that nothing
        // changed.
        rememberEntityTag(store.get(), name, *answer);
        co_return true;
    } catch (const std::exception&) {
        co_return false;
    }
}

// Both parameters are taken by value, so they live in the coroutine frame and do not depend on the
// caller's variables.
QCoro::Task<void> refreshQuietly(QPointer<RuleSetHelper> helper, RuleSetUrls urls) {
    try {
        if (helper) co_await helper->refreshRuleSetsOnce(std::move(urls));
    } catch (...) {
        // A refresh is best effort and says nothing.
    }
}

}  // namespace

RuleSetHelper& RuleSetHelper::instance() {
    if (!current()) current() = std::make_unique<RuleSetHelper>();
    return *current();
}

void RuleSetHelper::resetInstance(Dependencies dependencies) {
    // The previous helper is destroyed here, so references taken from instance() earlier become
    // invalid, and its waiting coroutines find their QPointer null when they resume.
    current() = std::make_unique<RuleSetHelper>(std::move(dependencies));
}

RuleSetHelper::RuleSetHelper(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {
    // Each unset dependency gets its default separately, so a caller may replace just one of them.
    if (!deps_.ruleSetDir) deps_.ruleSetDir = &channelRuleSetDir;
    if (!deps_.openStore) deps_.openStore = &platform::defaultPreferenceStore;
    if (!deps_.loadAsset) deps_.loadAsset = &compiledInAsset;
}

void RuleSetHelper::listenTo(OstrelProvider* provider) {
    // With `this` as the receiver, Qt removes the connection when either object is destroyed.
    connect(provider, &OstrelProvider::ruleSetRefreshRequested, this, &RuleSetHelper::requestRuleSetRefresh);
}

QCoro::Task<base::Json> RuleSetHelper::rewriteRuleSets(base::Json config) {
    QPointer<RuleSetHelper> self(this);
    // Without a list there is nothing to rewrite, so the host is not asked for its directory.
    if (!ruleSetList(config)) co_return config;
    std::optional<std::string> dir;
    try {
        dir = co_await deps_.ruleSetDir();
    } catch (const std::exception& e) {
        base::logWarning("RuleSetHelper", std::string("RuleSetHelper.rewriteRuleSets failed: ") + e.what());
    }
    // A failed lookup leaves `dir` unset and ends here like a missing directory: the entries stay
    // remote.
    if (!self || !dir || dir->empty()) co_return config;
    // Nothing suspends from here on, so neither this helper nor the configuration can change under
    // the rewrite.
    self->pointAtLocalFiles(config, *dir);
    co_return config;
}

void RuleSetHelper::pointAtLocalFiles(base::Json& config, const std::string& dir) {
    try {
        // The dereference relies on the caller having found a list in this same object; a new
        // caller must check that first.
        base::Json& list = *ruleSetList(config);
        std::vector<std::string> names;
        for (const base::Json& entry : list) {
            if (!isRemoteEntry(entry)) continue;
            if (auto name = ruleSetFileName(entry)) names.push_back(std::move(*name));
        }
        if (names.empty()) return;
        // Names are gathered in a first pass so that seeding is finished before the second pass
        // decides, file by file, which entries can become local.
        seedRuleSets(dir, names);
        for (base::Json& entry : list) {
            if (!isRemoteEntry(entry)) continue;
            const std::optional<std::string> name = ruleSetFileName(entry);
            if (!name || !isValidRuleSetFile(fileIn(dir, *name))) continue;  // stays remote
            entry["type"] = "local";
            entry["path"] = std::string(kLocalRuleSetFolder) + *name;
            entry.erase("url");
            entry.erase("download_detour");
            entry.erase("update_interval");
        }
    } catch (const std::exception& e) {
        // The changes made so far stand.
        base::logWarning("RuleSetHelper", std::string("RuleSetHelper.rewriteRuleSets failed: ") + e.what());
    }
}

void RuleSetHelper::saveRuleSetUrls(const RuleSetUrls& urls) {
    if (urls.empty()) return;
    auto store = storeOrNull(deps_);
    if (!store) return;
    base::Json object = base::Json::object();
    // Assigning by key means that the last URL wins if a name occurs twice.
    for (const auto& [name, url] : urls) object[name] = url;
    (void)store->setText(kRuleSetUrlsKey, base::dumpJson(object));
}

RuleSetUrls RuleSetHelper::loadRuleSetUrls() {
    RuleSetUrls out;
    auto store = storeOrNull(deps_);
    if (!store) return out;
    const std::optional<std::string> text = store->getText(kRuleSetUrlsKey);
    if (!text || text->empty()) return out;
    const base::Result<base::Json> json = base::parseJson(*text);
    if (!json || !json->is_object()) return out;
    for (const auto& [name, url] : json->items()) {
        // A damaged pair is skipped alone and the rest of the map is still used.
        if (name.empty() || !url.is_string() || url.get_ref<const std::string&>().empty()) continue;
        out.emplace_back(name, url.get<std::string>());
    }
    return out;
}

void RuleSetHelper::seedRuleSets(const std::string& dir, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        try {
            const std::string path = fileIn(dir, name);
            // A valid file is left alone, so a seed never overwrites a downloaded rule set.
            if (isValidRuleSetFile(path)) continue;
            // The asset is not checked: a seed that is no rule set leaves its entry remote.
            const std::optional<std::string> asset = deps_.loadAsset(name);
            if (!asset || asset->empty()) continue;
            (void)replaceFileWhole(path, *asset, ".seed");
        } catch (const std::exception&) {
            // This name stays as it is; the others go on.
        }
    }
}

void RuleSetHelper::requestRuleSetRefresh() {
    // The coroutine gets a copy of the map, so a later setUrlMap does not affect a running
    // refresh. An empty map is passed on as well and makes refreshRuleSetsOnce load the stored
    // one.
    base::spawn(refreshQuietly(QPointer<RuleSetHelper>(this), urlMap_));
}

QCoro::Task<int> RuleSetHelper::refreshRuleSetsOnce(RuleSetUrls urls) {
    QPointer<RuleSetHelper> self(this);
    if (urls.empty()) urls = loadRuleSetUrls();
    // No suspension lies between this test and setting the flag, so on one thread two calls cannot
    // both get past it.
    if (urls.empty() || refreshing_) co_return 0;
    refreshing_ = true;
    int count = 0;
    try {
        count = co_await refreshRuleSets(std::move(urls));
    } catch (...) {
        count = 0;
    }
    // Exceptions were caught above, so success and failure both reach this reset; otherwise one
    // failure would block later refreshes. A destroyed helper has no flag left to clear.
    if (self) self->refreshing_ = false;
    co_return count;
}

QCoro::Task<int> RuleSetHelper::refreshRuleSets(RuleSetUrls urls) {
    QPointer<RuleSetHelper> self(this);
    std::optional<std::string> dir = co_await deps_.ruleSetDir();
    if (!self || !dir || dir->empty()) co_return 0;
    std::shared_ptr<platform::PreferenceStore> store = storeOrNull(self->deps_);
    if (store) {
        // A missing stamp reads as 0 and lets the first refresh through. With a stamp of
        // 1,000,000,000, calls are turned away until the clock reaches 1,086,400,000, which itself
        // passes. Without a store there is no stamp and no limit.
        const std::int64_t last = store->getInteger(kRuleSetLastRefreshKey).value_or(0);
        const std::int64_t now = base::Timers::instance().wallMs();
        // A clock set back (now before the stamp) does not block the refresh for good.
        if (last > 0 && now >= last && now - last < kRefreshIntervalMs) co_return 0;
    }
    // One client serves the whole round, and each download holds a shared pointer to it while it
    // waits.
    std::shared_ptr<PooledHttpClient> client = PooledHttpClient::create();
    int count = 0;
    for (std::size_t i = 0; i < urls.size(); ++i) {
        // A failed download answers false, so the loop goes on with the next file.
        if (co_await downloadRuleSet(client, store, fileIn(*dir, urls[i].first), urls[i].first,
                                     urls[i].second))
            ++count;
    }
    client->closeInnerClient();
    // The stamp records the attempt, not its success: a round that replaced 0 files also starts
    // the 24 hours.
    if (store) (void)store->setInteger(kRuleSetLastRefreshKey, base::Timers::instance().wallMs());
    co_return count;
}

}  // namespace app
