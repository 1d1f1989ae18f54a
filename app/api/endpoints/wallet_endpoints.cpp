/*
 * Sends the calls for wallet, affiliate, commission and bonus data, plus public reads that need no
 * sign-in. One path often serves several operations and the verb selects among them: "/wallet"
 * gives the wallet on GET, the movements on POST and takes a withdrawal on PUT. POST is therefore
 * no sign of a write here, and the idempotent flag has to be set by what the call does.
 */
#include "app/api/endpoints/wallet_endpoints.h"

#include "app/api/models/request_bodies.h"

namespace app {

QCoro::Task<ApiResponse<WalletInfo>> WalletApi::fetchWallet() {
    return rootClient_.sendRequest<WalletInfo>("/wallet", &WalletInfo::fromJson, "GET",
                                               routeOptions(kSignedIn, kRepeatable));
}

QCoro::Task<ApiResponse<WalletTransactions>> WalletApi::fetchWalletMovements() {
    // Changing this verb to GET would fetch the wallet record instead and feed it to the wrong
    // decoder.
    return rootClient_.sendRequest<WalletTransactions>("/wallet", &WalletTransactions::fromJson, "POST",
                                                       routeOptions(kSignedIn, kRepeatable));
}

// A withdrawal moves money: sent once, with no retry of any kind, not even one
// that a broken pooled connection would otherwise allow.
QCoro::Task<ApiResponse<base::Json>> WalletApi::putWithdrawal(std::string name, std::string account,
                                                              std::string address, std::string city,
                                                              std::string post, std::string targetCurrency) {
    // Six strings filled by position, name, account, address, city, post and target currency: a
    // swapped pair would compile and send the withdrawal with wrong details.
    WithdrawalRequest body{std::move(name), std::move(account), std::move(address),
                           std::move(city), std::move(post),    std::move(targetCurrency)};
    RequestOptions options = routeOptions(kSignedIn, kOnce, body.toJson());
    // kOnce alone leaves these two options at their defaults, so they are set separately.
    options.retry = false;
    options.noQuickRetry = true;
    return rootClient_.sendRequest<base::Json>("/wallet", &objectUnchanged, "PUT", std::move(options));
}

QCoro::Task<ApiResponse<AffiliateInfo>> AffiliateApi::fetchAffiliateRecord() {
    return rootClient_.sendRequest<AffiliateInfo>("/affiliate", &AffiliateInfo::fromJson, "GET",
                                                  routeOptions(kSignedIn, kRepeatable));
}

QCoro::Task<ApiResponse<Downline>> AffiliateApi::fetchDownlineTree(std::int64_t depth) {
    // The depth travels in the body, which is why this read has one; its value is passed on
    // without a limit.
    return rootClient_.sendRequest<Downline>(
        "/affiliate", &Downline::fromJson, "POST",
        routeOptions(kSignedIn, kRepeatable, DownlineRequest{depth}.toJson()));
}

QCoro::Task<ApiResponse<CommissionStats>> CommissionApi::fetchCommissionSummary() {
    return rootClient_.sendRequest<CommissionStats>("/commission", &CommissionStats::fromJson, "GET",
                                                    routeOptions(kSignedIn, kRepeatable));
}

QCoro::Task<ApiResponse<CommissionHistory>> CommissionApi::fetchCommissionRecords() {
    return rootClient_.sendRequest<CommissionHistory>("/commission", &CommissionHistory::fromJson, "POST",
                                                      routeOptions(kSignedIn, kRepeatable));
}

QCoro::Task<ApiResponse<std::vector<Bonus>>> BonusApi::fetchUserBonuses(bool fast) {
    RequestOptions options = routeOptions(kSignedIn, kRepeatable);
    // Only this read of the bonuses offers the fast option; the public list below does not.
    options.fast = fast;
    return rootClient_.sendRequest<std::vector<Bonus>>(
        "/bonus", listAnswerParser("bonuses", &Bonus::fromJson), "GET", std::move(options));
}

// A claim grants days: it is sent once and never again by the request core,
// not even after a failure that looks as if it never left.
QCoro::Task<ApiResponse<Bonus>> BonusApi::postBonusClaim(std::string name) {
    // The bonus is claimed by its name, not by an id, and the answer is a single bonus object
    // rather than the list that GET returns.
    RequestOptions options = routeOptions(kSignedIn, kOnce, BonusClaimRequest{std::move(name)}.toJson());
    options.retry = false;
    return rootClient_.sendRequest<Bonus>("/bonus", &Bonus::fromJson, "POST", std::move(options));
}

QCoro::Task<ApiResponse<std::vector<Bonus>>> PublicApi::fetchPublicBonuses() {
    // Shares key and element reader with fetchUserBonuses, but is public and uses POST, where POST
    // on "/bonus" would be a claim.
    return rootClient_.sendRequest<std::vector<Bonus>>("/public/bonus",
                                                       listAnswerParser("bonuses", &Bonus::fromJson), "POST",
                                                       routeOptions(kPublic, kRepeatable));
}

QCoro::Task<ApiResponse<base::Json>> PublicApi::fetchPublicRule() {
    // The decoder unwraps the rule, so the caller gets the rule object itself; an answer with
    // neither "rule" nor a filled "rules" list makes the decoder throw.
    return rootClient_.sendRequest<base::Json>("/public/rule", &decodeReferralRule, "GET",
                                               routeOptions(kPublic, kRepeatable));
}

QCoro::Task<ApiResponse<LegalDocument>> PublicApi::fetchLegalDocument() {
    // The decoder takes "legal" before "legals", so a list is consulted only when the single
    // document's key is absent.
    return rootClient_.sendRequest<LegalDocument>("/public/legal", &decodeLegalDocument, "GET",
                                                  routeOptions(kPublic, kRepeatable));
}

}  // namespace app
