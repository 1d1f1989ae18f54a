#pragma once
// The behaviour behind ShareBonusSheet.qml: the user picks the system share
// sheet, WhatsApp or Telegram; a press builds the invitation from the referral
// code and links, closes the sheet, hands the invitation to the channel and
// then claims the bonus (not when the channel could not be opened or the
// share was dismissed). The claim and its messages outlive the sheet.
//
//   ShareBonusController { context: sheet.context; bonus: sheet.bonus; onCloseRequested: sheet.close() }
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVariantMap>
#include <functional>
#include <string>
#include <vector>

#include "app/l10n/localization_scope.h"
#include "base/json.h"

namespace platform {
class ShareSheet;
class UrlLauncher;
}  // namespace platform

namespace app {

class OstrelMessenger;

struct ReferralShareLinks {
    std::string code;
    std::string shortLink;  // "" without a short domain
    std::string websiteLink;
};

// The short link when there is one, else the website link.
const std::string& preferredReferralLink(const ReferralShareLinks& links);
// The catalogue's three-link message with a short link, else its two-part one.
std::string referralShareMessage(const AppLocalizations& l10n, const ReferralShareLinks& links);
// Links of `code` over the first usable short domain and the product website.
ReferralShareLinks buildReferralShareLinks(const std::string& code,
                                           const std::vector<std::string>& shortDomains,
                                           const std::string& websiteUrl);

struct ShareBonusServices {
    // The referral code to share, loaded first; "" when none can be found.
    std::function<QCoro::Task<std::string>()> referralCode;
    // The referral short domains, refreshed first when that can be done.
    std::function<QCoro::Task<std::vector<std::string>>()> shortDomains;
    // The bonus claim by name: whether the backend granted it.
    std::function<QCoro::Task<bool>(std::string name)> claimBonus;
    std::string websiteUrl;
    // Unset: the process's launcher and share sheet.
    platform::UrlLauncher* launcher = nullptr;
    platform::ShareSheet* shareSheet = nullptr;
    OstrelMessenger* messenger = nullptr;
    LocalizationScope* l10n = nullptr;
};

class ShareBonusContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app entry")
    Q_PROPERTY(app::LocalizationScope* l10n READ l10n CONSTANT)

public:
    explicit ShareBonusContext(ShareBonusServices services, QObject* parent = nullptr);

    const ShareBonusServices& services() const { return services_; }
    LocalizationScope* l10n() const { return l10n_.data(); }

private:
    ShareBonusServices services_;
    QPointer<LocalizationScope> l10n_;
};

class ShareBonusController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(app::ShareBonusContext* context READ context WRITE setContext NOTIFY changed)
    Q_PROPERTY(QVariantMap bonus READ bonus WRITE setBonus NOTIFY changed)
    Q_PROPERTY(int selected READ selected NOTIFY changed)
    Q_PROPERTY(bool preparing READ preparing NOTIFY changed)

public:
    static constexpr int kSystemShare = 0;
    static constexpr int kWhatsApp = 1;
    static constexpr int kTelegram = 2;

    explicit ShareBonusController(QObject* parent = nullptr);

    ShareBonusContext* context() const { return context_.data(); }
    void setContext(ShareBonusContext* context);
    QVariantMap bonus() const { return bonus_; }
    void setBonus(const QVariantMap& bonus);
    int selected() const { return selected_; }
    bool preparing() const { return preparing_; }

    Q_INVOKABLE void select(int option);
    // `anchor`: the sheet's box in screen coordinates (empty: the screen's middle).
    Q_INVOKABLE void share(const QRect& anchor);

signals:
    void changed();
    void closeRequested();

private:
    static QCoro::Task<void> shareFlow(QPointer<ShareBonusController> self, ShareBonusServices services,
                                       int option, std::string bonusName, QRect anchor);

    QPointer<ShareBonusContext> context_;
    QVariantMap bonus_;
    int selected_ = kSystemShare;
    bool preparing_ = false;
};

}  // namespace app
