#pragma once
// What the wallet page is given by the app entry: the wallet's data over the
// API provider, the router, the messenger, the catalogue in force and, from the
// shop, the plan list and the plans' shown names (for the titles of purchases)
// and the bonus list (the referral poster's refer-bonus days).
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <functional>

#include "app/api/provider/api_provider.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/wallet/page/transaction_texts.h"
#include "app/screens/wallet/wallet_data.h"

namespace app {

// The shop's plan list as JSON maps with "id" and "name".
using PlanList = std::function<base::Json()>;

class WalletContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app entry")

public:
    WalletContext(WalletData* data, ApiProvider* api, AppRouter* router, OstrelMessenger* messenger,
                  const LocalizationScope* l10n, QObject* parent = nullptr);
    ~WalletContext() override;

    WalletData* data() const { return data_.data(); }
    ApiProvider* api() const { return api_.data(); }
    AppRouter* router() const { return router_.data(); }
    OstrelMessenger* messenger() const { return messenger_.data(); }
    // The catalogue in force; nullptr until one has loaded.
    const AppLocalizations* localizations() const;

    void setPlans(PlanList plans, PlanNamer namer) {
        plans_ = std::move(plans);
        planNamer_ = std::move(namer);
    }
    base::Json plans() const { return plans_ ? plans_() : base::Json::array(); }
    std::string planName(const std::string& name) const { return planNamer_ ? planNamer_(name) : name; }
    void setBonuses(std::function<base::Json()> bonuses) { bonuses_ = std::move(bonuses); }
    base::Json bonuses() const { return bonuses_ ? bonuses_() : base::Json::array(); }

private:
    QPointer<WalletData> data_;
    QPointer<ApiProvider> api_;
    QPointer<AppRouter> router_;
    QPointer<OstrelMessenger> messenger_;
    QPointer<const LocalizationScope> l10n_;
    PlanList plans_;
    PlanNamer planNamer_;
    std::function<base::Json()> bonuses_;
};

}  // namespace app
