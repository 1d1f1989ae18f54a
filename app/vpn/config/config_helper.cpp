#include "app/vpn/config/config_helper.h"

#include "app/vpn/config/rule_set_helper.h"
#include "app/vpn/config/tunnel_config_codec.h"
#include "base/log.h"

#include <QPointer>

namespace app {

namespace {
void logSkipped(const std::string& error) {
    base::logWarning("ConfigHelper", "ConfigHelper: local rule-set rewrite skipped: " + error);
}
}  // namespace

QCoro::Task<std::string> ConfigHelper::rewriteLocalRuleSets(std::string encoded) {
    QPointer<RuleSetHelper> helper(&RuleSetHelper::instance());
    base::Result<base::Json> decoded = decodeTunnelConfig(encoded);
    if (!decoded) {
        logSkipped(decoded.error());
        co_return encoded;
    }
    std::string out = encoded;
    try {
        const RuleSetUrls urls = collectRuleSetUrls(*decoded);
        helper->setUrlMap(urls);
        helper->saveRuleSetUrls(urls);
        const base::Json rewritten = co_await helper->rewriteRuleSets(std::move(decoded).value());
        out = encodeTunnelConfig(rewritten);
    } catch (const std::exception& e) {
        logSkipped(e.what());
        out = encoded;
    }
    co_return out;
}

}  // namespace app
