/*
 * Sends one withdrawal and sorts its answer into the three outcomes. The token and the texts are
 * taken by value, so the coroutine owns them across both awaits whatever the caller does
 * meanwhile. The code is tested first, then the missing confirmation, and what remains is a
 * refusal with a text.
 */
#include "app/screens/wallet/page/withdrawal_request.h"

#include "app/api/discovery/endpoint_discovery.h"
#include "app/api/endpoints/wallet_endpoints.h"
#include "app/api/guarded.h"
#include "app/api/root_client.h"

namespace app {

QCoro::Task<WithdrawalResult> sendWithdrawal(std::string token, WithdrawalSubmission s) {
    std::string failure;
    try {
        co_await readyRootClient(token);
        RootClient& client = RootClient::instance();
        WalletApi api(client);
        QCoro::Task<ApiResponse<base::Json>> call =
            api.putWithdrawal(std::move(s.name), std::move(s.account), std::move(s.address),
                              std::move(s.city), std::move(s.post), std::move(s.targetCurrency));
        // The one wait for the answer; no loop surrounds it, so a call of this function sends at
        // most one request.
        const ApiResponse<base::Json> response = co_await call;
        if (response.code == 0) co_return WithdrawalResult{WithdrawalOutcome::accepted, ""};
        // Sent, but no readable answer: the backend may have taken it.
        if (response.unconfirmed) co_return WithdrawalResult{WithdrawalOutcome::unknown, ""};
        co_return WithdrawalResult{
            WithdrawalOutcome::refused,
            describeError(response.message.empty() ? std::string("An error occurred. Please try again.")
                                                   : response.message)};
    } catch (const std::exception& error) {
        // The text is kept outside the handler, and the last line returns it as a refusal.
        failure = describeError(error);
    }
    co_return WithdrawalResult{WithdrawalOutcome::refused, failure};
}

}  // namespace app
