#include "app/api/service/referral_rule_fetch.h"

#include "app/api/endpoints/wallet_endpoints.h"
#include "app/api/service/answer_rules.h"
#include "app/api/service/api_service.h"
#include "app/foundation/errors.h"
#include "base/timers.h"

#include <QPointer>

namespace app {

namespace {

bool keptRuleIsFresh(const ApiService& service) {
    return service.referralRuleAnswer && service.referralRuleAnswerAtMs &&
           base::Timers::instance().monotonicMs() - *service.referralRuleAnswerAtMs < kReferralRuleMaxAgeMs;
}

}  // namespace

QCoro::Task<base::Json> fetchReferralRule(ApiService& service, bool force) {
    if (!force && keptRuleIsFresh(service)) co_return *service.referralRuleAnswer;
    QPointer<ApiService> self(&service);
    try {
        PublicApi api(service.rootClient());
        ApiResponse<base::Json> response = co_await api.fetchPublicRule();
        if (response.code == 0 && response.data) {
            base::Json answer = answerMap(0, "Rule retrieved", std::move(*response.data));
            if (self) {
                service.referralRuleAnswer = answer;
                service.referralRuleAnswerAtMs = base::Timers::instance().monotonicMs();
            }
            co_return answer;
        }
        co_return answerMap(response.code, response.message.empty() ? "Failed to get rule" : response.message);
    } catch (const std::exception& error) {
        co_return answerMap(500, "Failed to get rule: " + errorTextForm(error));
    }
}

}  // namespace app
