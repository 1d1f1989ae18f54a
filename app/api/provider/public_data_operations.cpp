/*
 * Runs two backend reads through ApiService::runOperation. Each function supplies the request, a
 * step that turns the result into the answer's data, and the texts of the operation, and hands all
 * three over by move. The service is held by reference across the await, so it must outlive the
 * task.
 */
#include "app/api/provider/public_data_operations.h"

#include "app/api/endpoints/shop_endpoints.h"
#include "app/api/endpoints/wallet_endpoints.h"
#include "app/api/service/api_service.h"

namespace app {

namespace {

ServiceOperation publicOperation(OperationTexts texts) {
    ServiceOperation op;
    // Marks the read as one that is not tied to a signed-in user.
    op.signedIn = false;
    op.texts = std::move(texts);
    return op;
}

}  // namespace

QCoro::Task<base::Json> getReferralRule(ApiService& service) {
    ApiService::Call<base::Json> call = [](RootClient& client) {
        return PublicApi(client).fetchPublicRule();
    };
    // A result without a body gives JSON null, not an empty object.
    ApiService::OnSuccess<base::Json> onSuccess = [](const std::optional<base::Json>& rule) {
        return rule ? *rule : base::Json(nullptr);
    };
    ServiceOperation op =
        publicOperation({"get referral rules", "Referral rules retrieved", "Failed to get referral rules"});
    base::Json answer = co_await service.runOperation(std::move(op), std::move(call), std::move(onSuccess));
    co_return answer;
}

QCoro::Task<base::Json> getLegalDocument(ApiService& service) {
    ApiService::Call<LegalDocument> call = [](RootClient& client) {
        return PublicApi(client).fetchLegalDocument();
    };
    ApiService::OnSuccess<LegalDocument> onSuccess = [](const std::optional<LegalDocument>& doc) {
        return doc ? doc->toJson() : base::Json(nullptr);
    };
    ServiceOperation op = publicOperation(
        {"get legal documents", "Legal documents retrieved", "Failed to get legal documents"});
    base::Json answer = co_await service.runOperation(std::move(op), std::move(call), std::move(onSuccess));
    co_return answer;
}

}  // namespace app
