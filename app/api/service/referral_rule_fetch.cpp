#include "app/api/service/referral_rule_fetch.h"

#include <QPointer>

#include "app/api/endpoints/wallet_endpoints.h"
#include "app/api/service/answer_rules.h"
#include "app/api/service/api_service.h"
#include "app/foundation/errors.h"
#include "base/timers.h"

namespace app {

namespace {

// The rule's last good answer and when it came (monotonic). It lives with the
// process's ApiService, so a fresh service (a test's reset) starts without one;
// it is not the user's, so a sign-out keeps it.
class KeptRule : public QObject {
public:
    explicit KeptRule(QObject* parent) : QObject(parent) { setObjectName(kName); }
    static constexpr const char* kName = "keptReferralRule";
    std::optional<base::Json> answer;
    std::optional<std::int64_t> atMs;
};

KeptRule& keptRule(ApiService& service) {
    if (auto* kept = service.findChild<QObject*>(KeptRule::kName, Qt::FindDirectChildrenOnly))
        return *static_cast<KeptRule*>(kept);
    return *new KeptRule(&service);
}

bool isFresh(const KeptRule& kept) {
    return kept.answer && kept.atMs &&
           base::Timers::instance().monotonicMs() - *kept.atMs < kReferralRuleMaxAgeMs;
}

}  // namespace

QCoro::Task<base::Json> fetchReferralRule(ApiService& service, bool force) {
    if (!force && isFresh(keptRule(service))) {
        // A copy: co_return moves from a non-const lvalue, which would empty the kept answer.
        base::Json kept = *keptRule(service).answer;
        co_return kept;
    }
    QPointer<ApiService> self(&service);
    try {
        PublicApi api(service.rootClient());
        ApiResponse<base::Json> response = co_await api.fetchPublicRule();
        if (response.code == 0 && response.data) {
            base::Json answer = answerMap(0, "Rule retrieved", std::move(*response.data));
            if (self) {
                KeptRule& kept = keptRule(service);
                kept.answer = answer;
                kept.atMs = base::Timers::instance().monotonicMs();
            }
            co_return answer;
        }
        co_return answerMap(response.code,
                            response.message.empty() ? "Failed to get rule" : response.message);
    } catch (const std::exception& error) {
        co_return answerMap(500, "Failed to get rule: " + errorTextForm(error));
    }
}

}  // namespace app
