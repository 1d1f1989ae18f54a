#include "app/vpn/config/config_helper.h"

#include "app/vpn/config/rule_set_files.h"
#include "app/vpn/config/rule_set_helper.h"
#include "app/vpn/config/tunnel_config_codec.h"
#include "base/log.h"

namespace app {

namespace {
void logSkipped(const std::string& error) {
    base::logWarning("ConfigHelper", "ConfigHelper: local rule-set rewrite skipped: " + error);
}

// The URLs are recorded before the rewrite replaces them with local paths.
bool recordRuleSetUrls(RuleSetHelper& helper, const base::Json& config) {
    try {
        const RuleSetUrls urls = collectRuleSetUrls(config);
        helper.setUrlMap(urls);
        helper.saveRuleSetUrls(urls);
        return true;
    } catch (const std::exception& e) {
        logSkipped(e.what());
        return false;
    }
}

void dropStrayEntries(base::Json& config) {
    for (const std::string& tag : dropStrayLocalRuleSets(config))
        base::logWarning("ConfigHelper", "ConfigHelper: local rule set \"" + tag +
                                             "\" dropped: its path is not a file in the rule-set folder");
}

}  // namespace

// The rewrite itself skips what it cannot change and does not fail; a local rule
// set whose path could leave the rule-set folder never passes.
QCoro::Task<base::Json> ConfigHelper::rewriteLocalRuleSetsIn(base::Json config) {
    dropStrayEntries(config);
    RuleSetHelper& helper = RuleSetHelper::instance();
    if (!recordRuleSetUrls(helper, config)) co_return config;
    auto rewrite = helper.rewriteRuleSets(std::move(config));
    co_return co_await std::move(rewrite);
}

QCoro::Task<std::string> ConfigHelper::rewriteLocalRuleSets(std::string encoded) {
    base::Result<base::Json> decoded = decodeTunnelConfig(encoded);
    if (!decoded) {
        logSkipped(decoded.error());
        co_return encoded;
    }
    auto rewrite = rewriteLocalRuleSetsIn(std::move(decoded).value());
    const base::Json rewritten = co_await std::move(rewrite);
    co_return encodeTunnelConfig(rewritten);
}

}  // namespace app
