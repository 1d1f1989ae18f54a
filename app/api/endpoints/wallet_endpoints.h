/*
 * Declares five small request classes that share one shape: each keeps a reference to a RootClient
 * and offers methods that return a coroutine task. The caller awaits the task and receives an
 * ApiResponse holding a typed model or, where no model is declared, raw JSON. The classes keep no
 * other state, so nothing declared here asks for one call before another. Each constructor falls
 * back to the process-wide client and accepts another one in its place.
 */
#pragma once
// The wallet, referrals, commissions, bonuses and the public referral and legal
// texts.
#include <cstdint>
#include <string>
#include <vector>

#include "app/api/endpoints/endpoint_support.h"
#include "app/api/models/catalog_models.h"
#include "app/api/models/referral_models.h"
#include "app/api/models/support_models.h"

namespace app {

class WalletApi {
public:
    explicit WalletApi(RootClient& rootClient = RootClient::instance()) : rootClient_(rootClient) {}

    QCoro::Task<ApiResponse<WalletInfo>> fetchWallet();
    QCoro::Task<ApiResponse<WalletTransactions>> fetchWalletMovements();
    // Six neighbouring strings of one type: the compiler accepts them in any order, so match each
    // argument to its parameter name at the call.
    QCoro::Task<ApiResponse<base::Json>> putWithdrawal(std::string name, std::string account,
                                                       std::string address, std::string city,
                                                       std::string post, std::string targetCurrency);

private:
    // Not owned: the client must outlive this object, and a reference member cannot be pointed at
    // another client later.
    RootClient& rootClient_;
};

class AffiliateApi {
public:
    explicit AffiliateApi(RootClient& rootClient = RootClient::instance()) : rootClient_(rootClient) {}

    QCoro::Task<ApiResponse<AffiliateInfo>> fetchAffiliateRecord();
    QCoro::Task<ApiResponse<Downline>> fetchDownlineTree(std::int64_t depth);

private:
    RootClient& rootClient_;
};

class CommissionApi {
public:
    explicit CommissionApi(RootClient& rootClient = RootClient::instance()) : rootClient_(rootClient) {}

    QCoro::Task<ApiResponse<CommissionStats>> fetchCommissionSummary();
    QCoro::Task<ApiResponse<CommissionHistory>> fetchCommissionRecords();

private:
    RootClient& rootClient_;
};

class BonusApi {
public:
    explicit BonusApi(RootClient& rootClient = RootClient::instance()) : rootClient_(rootClient) {}

    QCoro::Task<ApiResponse<std::vector<Bonus>>> fetchUserBonuses(bool fast = false);
    QCoro::Task<ApiResponse<Bonus>> postBonusClaim(std::string name);

private:
    RootClient& rootClient_;
};

class PublicApi {
public:
    explicit PublicApi(RootClient& rootClient = RootClient::instance()) : rootClient_(rootClient) {}

    QCoro::Task<ApiResponse<std::vector<Bonus>>> fetchPublicBonuses();
    QCoro::Task<ApiResponse<base::Json>> fetchPublicRule();
    QCoro::Task<ApiResponse<LegalDocument>> fetchLegalDocument();

private:
    RootClient& rootClient_;
};

}  // namespace app
