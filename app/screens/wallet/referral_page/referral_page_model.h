#pragma once
// The referral page ("/referral") for one visit: the current tab and the tabs
// whose data this visit has loaded (each at most once, unless refreshed), the
// earnings period, and what the tiers, downline and earnings tabs show, read
// from the wallet's referral state at each change of the provider.
#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <set>

#include "app/foundation/kit/row_list_model.h"
#include "app/screens/wallet/page/wallet_context.h"
#include "app/screens/wallet/referral_page/referral_invite.h"

namespace app {

// The tiers tab: the first-payment bonus (percent -1 when there is none), the
// level cards [{name, icon, color, members, newThisMonth, commissionText, rate}]
// and the next tier {name, icon, color, members, commission} when there is one.
struct ReferralTiersView {
    Q_GADGET
    QML_VALUE_TYPE(referralTiersView)
    Q_PROPERTY(int firstPaymentPercent MEMBER firstPaymentPercent)
    Q_PROPERTY(QString firstPaymentText MEMBER firstPaymentText)
    Q_PROPERTY(bool noTiers MEMBER noTiers)
    Q_PROPERTY(QVariantList levels MEMBER levels)
    Q_PROPERTY(bool hasNext READ hasNext)
    Q_PROPERTY(QVariantMap next MEMBER next)

public:
    int firstPaymentPercent = -1;
    QString firstPaymentText;
    bool noTiers = false;
    QVariantList levels;
    QVariantMap next;
    bool hasNext() const { return !next.isEmpty(); }
};

class ReferralPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(app::WalletContext* context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(bool serviceAvailable READ serviceAvailable NOTIFY changed)
    Q_PROPERTY(int currentTab READ currentTab NOTIFY changed)
    // The tabs give way to a spinner while a load runs and no code is known.
    Q_PROPERTY(bool showSpinner READ showSpinner NOTIFY changed)
    Q_PROPERTY(QString codeText READ codeText NOTIFY changed)
    Q_PROPERTY(QColor tierColor READ tierColor NOTIFY changed)
    Q_PROPERTY(QString tierName READ tierName NOTIFY changed)
    Q_PROPERTY(QString tierIcon READ tierIcon NOTIFY changed)
    Q_PROPERTY(QColor tierGradientStart READ tierGradientStart NOTIFY changed)
    Q_PROPERTY(QColor tierGradientEnd READ tierGradientEnd NOTIFY changed)
    // Invite tab: the code is usable (not empty, not loading), the short link
    // ("" without one), the website link, the poster's link, and the
    // refer-bonus days (no poster card at 0 or less).
    Q_PROPERTY(bool codeUsable READ codeUsable NOTIFY changed)
    // The code and the links are drawn in this accent.
    Q_PROPERTY(QColor linkAccent READ linkAccent CONSTANT)
    Q_PROPERTY(QString shortLink READ shortLink NOTIFY changed)
    Q_PROPERTY(QString websiteLink READ websiteLink NOTIFY changed)
    Q_PROPERTY(QString posterLink READ posterLink NOTIFY changed)
    Q_PROPERTY(bool showPosterCard READ showPosterCard NOTIFY changed)
    Q_PROPERTY(QString bonusDaysText READ bonusDaysText NOTIFY changed)
    // Tiers: {firstPaymentPercent (-1: none), firstPaymentText, noTiers,
    // levels [{name, icon, color, members, newThisMonth, commissionText, rate}],
    // next (empty: none) {name, icon, color, members {met, progress, text},
    // commission {...}}}.
    Q_PROPERTY(app::ReferralTiersView tiers READ tiers NOTIFY changed)
    // Downline rows {id, position, color, count, commissionText}, keyed by the member's id.
    Q_PROPERTY(app::kit::RowListModel* downline READ downline CONSTANT)
    Q_PROPERTY(QString earningsPeriod READ earningsPeriod NOTIFY changed)
    Q_PROPERTY(QString earningsAmount READ earningsAmount NOTIFY changed)
    Q_PROPERTY(QString earningsLabel READ earningsLabel NOTIFY changed)
    Q_PROPERTY(int recordCount READ recordCount NOTIFY changed)
    // Commission rows {id, level, color, date, amountText}, keyed by the record's id.
    Q_PROPERTY(app::kit::RowListModel* records READ records CONSTANT)

public:
    explicit ReferralPageModel(QObject* parent = nullptr);

    WalletContext* context() const { return context_.data(); }
    void setContext(WalletContext* context);

    bool serviceAvailable() const;
    int currentTab() const { return tab_; }
    bool showSpinner() const;
    QString codeText() const;
    QColor tierColor() const;
    QString tierName() const;
    QString tierIcon() const;
    QColor tierGradientStart() const;
    QColor tierGradientEnd() const;
    bool codeUsable() const;
    QColor linkAccent() const { return QColor(0xFF, 0x40, 0x81); }
    QString shortLink() const;
    QString websiteLink() const;
    QString posterLink() const;
    bool showPosterCard() const;
    QString bonusDaysText() const;
    ReferralTiersView tiers() const;
    kit::RowListModel* downline() { return &downline_; }
    QString earningsPeriod() const { return period_; }
    QString earningsAmount() const;
    QString earningsLabel() const;
    int recordCount() const;
    kit::RowListModel* records() { return &records_; }

    // After the first frame: the invite tab's data.
    Q_INVOKABLE void start();
    // A settled tab change: that tab's data unless this visit has it.
    Q_INVOKABLE void selectTab(int index);
    Q_INVOKABLE void setEarningsPeriod(const QString& period);
    // The refresh button and pull-to-refresh: every tab again on its next visit,
    // the current one now; refreshFinished() when done.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void back();

    QCoro::Task<void> refreshTab(int index, bool force = false);
    QCoro::Task<void> refreshCurrentTab();
    const std::set<int>& loadedTabs() const { return loaded_; }

signals:
    void contextChanged();
    void changed();
    void refreshFinished();

private:
    const AppLocalizations* texts() const { return context_ ? context_->localizations() : nullptr; }
    std::int64_t tierLevel() const;
    InviteLinks links() const;
    double bonusDays() const;
    // The downline and the records again, told to the views as what changed.
    void updateRows();

    QPointer<WalletContext> context_;
    QMetaObject::Connection apiConnection_;
    int tab_ = 0;
    QString period_ = QStringLiteral("month");
    std::set<int> loaded_;
    kit::RowListModel downline_{QStringLiteral("id")};
    kit::RowListModel records_{QStringLiteral("id")};
};

}  // namespace app
