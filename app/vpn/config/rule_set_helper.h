#pragma once
// The rule-set files of the tunnel: seeding them from App's own assets, pointing
// a configuration's remote rule sets at the files, and a conditional download of
// changed rule sets at most once per 24 h. The files live in the directory the
// host names (getRuleSetDir), which the extension seeds too, so what App writes
// is what the next tunnel start reads.
//
//   auto& rules = app::RuleSetHelper::instance();
//   rules.listenTo(ostrelProvider);            // refresh 600 s after the tunnel came up
//   config = co_await rules.rewriteRuleSets(std::move(config));
//
// No operation fails towards its caller: failures skip the file concerned.
#include <QCoro/QCoroTask>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/vpn/config/rule_set_files.h"
#include "base/json.h"
#include "base/result.h"
#include "base/timers.h"

namespace platform {
class PreferenceStore;
}

namespace app {

class OstrelProvider;

inline constexpr const char* kRuleSetUrlsKey = "ruleset_urls_json";
inline constexpr const char* kRuleSetEtagKeyPrefix = "ruleset_etag_";
inline constexpr const char* kRuleSetLastRefreshKey = "ruleset_last_refresh_ms";

class RuleSetHelper : public QObject {
    Q_OBJECT
public:
    static constexpr std::int64_t kRefreshIntervalMs = 86'400'000;
    static constexpr base::Millis kDownloadTimeout{30'000};

    struct Dependencies {
        // The host's rule-set directory (default: the core channel's cachedRuleSetDir; none without a
        // channel).
        std::function<QCoro::Task<std::optional<std::string>>()> ruleSetDir;
        // Default: the process's preference store.
        std::function<base::Result<std::shared_ptr<platform::PreferenceStore>>()> openStore;
        // The bytes of "assets/rules/<name>" (default: App's compiled-in assets); none when absent.
        std::function<std::optional<std::string>(const std::string& name)> loadAsset;
    };

    // The process's helper, created on first use.
    static RuleSetHelper& instance();
    // Tests: replaces the process's helper (its URL map starts empty again).
    static void resetInstance(Dependencies dependencies = {});

    explicit RuleSetHelper(Dependencies dependencies = {}, QObject* parent = nullptr);

    // Refreshes the rule sets whenever `provider` asks (600 s after the tunnel came up).
    void listenTo(OstrelProvider* provider);

    // Remote entries of "route"."rule_set" whose file is valid (seeded first when
    // missing) become local entries with the path "rules/<name>".
    QCoro::Task<base::Json> rewriteRuleSets(base::Json config);

    // The URL map of the last rewrite in this process.
    const RuleSetUrls& urlMap() const { return urlMap_; }
    void setUrlMap(RuleSetUrls urls) { urlMap_ = std::move(urls); }
    // Only a non-empty map is stored; failures are ignored.
    void saveRuleSetUrls(const RuleSetUrls& urls);
    RuleSetUrls loadRuleSetUrls();

    // Copies the asset of each name whose file in `dir` is missing or not valid.
    // The work is synchronous on the UI loop, so two seedings never overlap.
    void seedRuleSets(const std::string& dir, const std::vector<std::string>& names);

    // refreshRuleSetsOnce of the URL map, every failure swallowed.
    void requestRuleSetRefresh();
    // 0 at once while a refresh runs; the map falls back to the stored one.
    QCoro::Task<int> refreshRuleSetsOnce(RuleSetUrls urls);
    // Downloads the rule sets that changed (with their stored entity tags), at
    // most once per 24 h; answers the number of files replaced.
    QCoro::Task<int> refreshRuleSets(RuleSetUrls urls);
    bool refreshRunning() const { return refreshing_; }

private:
    void pointAtLocalFiles(base::Json& config, const std::string& dir);

    Dependencies deps_;
    RuleSetUrls urlMap_;
    bool refreshing_ = false;
};

}  // namespace app
