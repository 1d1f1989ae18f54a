#pragma once
// The shop tab ("/shop"): the membership card, the plan cards, the bonus
// cards, what keeps them fresh (first frame, return to "/shop", return to the
// foreground, the refresh action) and the purchase flow from a plan to the
// checkout and back.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "app/foundation/kit/list_state.h"
#include "app/screens/shop/plan_purchase_model.h"
#include "app/screens/shop/shop_context.h"
#include "platform/system/lifecycle/lifecycle_source.h"

namespace app {

class ShopPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(app::ShopContext* context READ context WRITE setContext NOTIFY contextChanged)
    // The page item: dialogs open over its window.
    Q_PROPERTY(QQuickItem* page READ page WRITE setPage NOTIFY contextChanged)
    Q_PROPERTY(bool serviceAvailable READ serviceAvailable NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    // Loading, Empty, Error (the last load failed) or Shown.
    Q_PROPERTY(app::kit::list_state::ListState plansState READ plansState NOTIFY changed)
    // {key, id, title, subtitle, badge, highlighted, prices: [{text, struck}], button}
    Q_PROPERTY(QVariantList planCards READ planCards NOTIFY changed)
    // Loading, Empty, Error (the last load failed) or Shown.
    Q_PROPERTY(app::kit::list_state::ListState bonusState READ bonusState NOTIFY changed)
    // {key, name, title, reward, secondaryAccent, icon, state (a BonusLook),
    //  statusLabel, statusIcon, description, button, tappable}
    Q_PROPERTY(QVariantList bonusCards READ bonusCards NOTIFY changed)
    // {state (a MembershipLook), title, subtitle, expiry, progress, timeLeft,
    //  tone (a TimeLeftTone), trial, statusIcon}
    Q_PROPERTY(QVariantMap membershipCard READ membershipCard NOTIFY changed)
    // Whether the membership section shows: signed in only.
    Q_PROPERTY(bool membershipShown READ membershipShown NOTIFY changed)
    // The six lines of what a membership gives (the share bonus's details).
    Q_PROPERTY(QStringList benefitLines READ benefitLines NOTIFY changed)

public:
    // A bonus card: signed out it invites to register; signed in the bonus is
    // available, claimed or locked.
    enum class BonusLook { SignedOut, Available, Claimed, Locked };
    Q_ENUM(BonusLook)
    // The membership card: none while signed out, a spinner, no membership, or
    // an expired or a running one.
    enum class MembershipLook { Hidden, Loading, Empty, Expired, Running };
    Q_ENUM(MembershipLook)

    static constexpr std::int64_t kRefreshGapMs = 30'000;

    explicit ShopPageModel(QObject* parent = nullptr);
    ~ShopPageModel() override;

    ShopContext* context() const { return context_.data(); }
    void setContext(ShopContext* context);
    QQuickItem* page() const { return page_.data(); }
    void setPage(QQuickItem* page);

    bool serviceAvailable() const;
    bool signedIn() const;
    kit::ListState plansState() const;
    QVariantList planCards() const;
    kit::ListState bonusState() const;
    QVariantList bonusCards() const;
    QVariantMap membershipCard() const;
    bool membershipShown() const;
    QStringList benefitLines() const;

    // Cards per row for the width the grid has.
    Q_INVOKABLE static int columnsFor(double width);

    // After the first frame: the first load and the display prices.
    Q_INVOKABLE void start();
    // The router's location changed.
    Q_INVOKABLE void locationChanged(const QString& location);
    // The refresh button and pull-to-refresh; refreshFinished() when done.
    Q_INVOKABLE void refreshAction();
    // The bonus section's retry after a failed load.
    Q_INVOKABLE void retryBonuses();
    Q_INVOKABLE void tapPlan(const QString& id);
    Q_INVOKABLE void renew();
    Q_INVOKABLE void upgradeTrial();
    Q_INVOKABLE void tapBonus(const QString& name);
    // The share-bonus details dialog's share button: the share sheet (the
    // context's share-bonus opener) for that bonus.
    Q_INVOKABLE void shareBonus(const QString& name);

    // ---- the operations behind the taps ----
    // Unforced: only when the plans or the bonuses are missing, at most every 30 s.
    QCoro::Task<void> refreshShopData(bool force = false);
    QCoro::Task<void> reloadShopBonuses();
    // Back in the foreground while the page shows.
    void refreshShopOnResume();
    QCoro::Task<bool> purchaseMembership(base::Json plan, int quantity);
    void openPlanPurchase(const base::Json& plan);
    bool initStarted() const { return initStarted_; }

signals:
    void contextChanged();
    void changed();
    void refreshFinished();
    // Direct distribution: the quantity sheet for this plan.
    void purchaseSheetRequested(app::PlanPurchaseModel* model);
    // The share bonus's details dialog for this bonus card.
    void shareDetailsRequested(const QVariantMap& card);

private:
    QCoro::Task<void> runRefreshAction();
    QCoro::Task<void> runClaim(std::string name);
    QCoro::Task<void> runPurchase(base::Json plan, int quantity);
    QCoro::Task<bool> openCheckout(base::Json plan);
    QCoro::Task<bool> passGuestGate();
    base::Json plansNormalized() const;
    std::optional<base::Json> topPlan() const;

    QPointer<ShopContext> context_;
    QPointer<QQuickItem> page_;
    QMetaObject::Connection apiConnection_;
    QMetaObject::Connection localeConnection_;
    // The open quantity sheet's model; replaced by the next one.
    QPointer<PlanPurchaseModel> purchaseModel_;
    bool initStarted_ = false;
    std::optional<std::int64_t> lastRefreshMs_;
    std::optional<QString> lastLocation_;
    platform::LifecycleSource::ObserverId lifecycleObserver_ = 0;
};

}  // namespace app
