/*
 * Reads the membership through the service's operation runner, handing it the texts, a callable
 * that sends the request and one that shapes the result as JSON. The failure-code test is a
 * separate, stateless check.
 */
#include "app/api/membership/member_answer.h"

#include "app/api/endpoints/vpn_endpoints.h"
#include "app/api/service/api_service.h"

namespace app {

QCoro::Task<base::Json> getMember(ApiService& service, bool fast) {
    ServiceOperation op;
    op.texts = {"get membership info", "Membership info retrieved", "Failed to get membership info"};
    ApiService::Call<Membership> call = [fast](RootClient& client) {
        return MemberApi(client).fetchMember(fast);
    };
    ApiService::OnSuccess<Membership> onSuccess = [](const std::optional<Membership>& m) {
        return m ? membershipToJson(*m) : base::Json(nullptr);
    };
    base::Json answer = co_await service.runOperation(std::move(op), std::move(call), std::move(onSuccess));
    co_return answer;
}

bool isTransientFailureCode(std::int64_t code) {
    // For example, 503 is transient, while 404 and 600 are not.
    return code == -1 || code == 408 || code == 429 || (code >= 500 && code <= 599);
}

}  // namespace app
