#pragma once
// The wallet's data and the referral rule of the public-data refresh (cached in
// the ReferralCache). Every change is announced through the API provider, the
// notifier the screens observe; a sign-out empties what belongs to the user. The
// app entry makes one for the process.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <map>
#include <optional>
#include <string>

#include "app/api/provider/provider_areas.h"
#include "app/screens/wallet/referral_cache.h"
#include "app/screens/wallet/referral_state.h"
#include "app/screens/wallet/rewards/referral_rule.h"
#include "app/screens/wallet/wallet_state.h"
#include "base/time.h"

namespace app {

class ApiProvider;
class ApiService;

class WalletData : public QObject, public WalletLoads, public UserData {
    Q_OBJECT
public:
    WalletData(ApiService& service, ApiProvider* api, ReferralCache* cache, QObject* parent = nullptr);

    const WalletState& wallet() const { return wallet_; }
    WalletState& wallet() { return wallet_; }
    const ReferralState& referral() const { return referral_; }
    ReferralState& referral() { return referral_; }
    ReferralCache* referralCache() const { return cache_.data(); }

    // The public referral rule: reward tiers, commission rates, payout settings
    // and the dashboard's server count offset. Unforced, a readable cached rule
    // answers at once and asks for a refresh behind it. Answers whether a rule was
    // applied; never fails.
    QCoro::Task<bool> loadReferralRules(bool force = false) override;

    // The wallet's balances and transactions; raises the provider's busy flag.
    // A refused fetch keeps the values; only a broken answer leaves the error
    // text "Failed to load wallet data".
    QCoro::Task<void> loadWallet();
    // The commission totals and records, from the app-state cache at once
    // (unforced) and then from the backend.
    QCoro::Task<void> loadCommissions(bool force = false);
    // The totals only, without notifying or caching (the rule load's last step).
    QCoro::Task<void> loadCommissionStats();
    // The user's referral code and tier; the user record's code when the
    // backend gives none.
    QCoro::Task<void> loadReferralCode();
    // The downline as deep as the tier reaches, shown from the cache first.
    QCoro::Task<void> loadDownline();
    // The referral short domains of the public rule; silent.
    QCoro::Task<void> refreshShortDomains();

    // The loaded code, else the user record's, else "..." while the provider is busy.
    std::string referralCodeText() const;
    std::map<std::int64_t, std::int64_t> downlineCountsByLevel() const;
    std::map<std::int64_t, std::int64_t> newMembersThisMonth(base::UtcTime now) const;

    std::int64_t heldBalance() const override { return wallet_.heldBalance; }
    std::int64_t availableBalance() const override { return wallet_.availableBalance; }
    std::string walletId() const override { return wallet_.walletId; }
    std::string referralCode() const override { return referral_.referralCode; }

    // Empties everything but the referral short domains; does not notify.
    void resetUserData() override;

private:
    QCoro::Task<bool> loadWalletSteps();
    QCoro::Task<bool> loadCommissionSteps(bool force);
    QCoro::Task<bool> applyReferralRule(bool force);
    QCoro::Task<bool> loadReferralCodeSteps();
    QCoro::Task<bool> loadDownlineSteps();
    void takeRule(const ReferralRuleParse& parse);
    std::optional<std::string> userReferralCode() const;
    void notify();

    QPointer<ApiService> service_;
    QPointer<ApiProvider> api_;
    QPointer<ReferralCache> cache_;
    WalletState wallet_;
    ReferralState referral_;
};

}  // namespace app
