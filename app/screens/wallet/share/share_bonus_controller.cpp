/*
 * Turns a press on the share sheet into an invitation and, after the hand-off, a bonus claim. A
 * press locks the controller and spawns shareFlow with its own copies of the services, the chosen
 * option and the bonus name. The flow waits for the code, then for the short domains, builds the
 * links and the message from them, asks the sheet to close and only then opens the channel. Up to
 * that point it reaches the controller through a QPointer and afterwards not at all, so the
 * hand-off and the claim go on when the sheet is gone.
 */
#include "app/screens/wallet/share/share_bonus_controller.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/foundation/share_return.h"
#include "app/foundation/ui/haptics.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/wallet/referral/referral_links.h"
#include "app/screens/wallet/share/share_channel_templates.h"
#include "base/async.h"
#include "base/log.h"
#include "platform/system/share_sheet.h"
#include "platform/system/url_launcher.h"

namespace app {

namespace {

constexpr const char* kTag = "ShareBonusSheet";
constexpr const char* kNoCodeText = "Could not load your referral code. Please try again.";

// The app-wide objects as the flow reaches them after each wait: either may be gone by then.
struct FlowParts {
    QPointer<LocalizationScope> l10n;
    QPointer<OstrelMessenger> messenger;
    const AppLocalizations* catalogue() const { return l10n ? l10n->localizations() : nullptr; }
    // Looks the catalogue up anew at each call, so no pointer to it is kept across a wait; without
    // a catalogue the result is an empty string.
    std::string text(std::string_view (AppLocalizations::*message)() const) const {
        const AppLocalizations* found = catalogue();
        return found ? std::string((found->*message)()) : std::string();
    }
    void showError(const std::string& text) const {
        if (messenger) messenger->showError(text);
    }
};

// A 1 x 1 box in the middle of the primary screen, in physical pixels.
QRect middleOfScreen() {
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return QRect(0, 0, 1, 1);
    // QScreen gives its size in device-independent pixels, hence the factor: 1440 x 900 at a ratio
    // of 2 becomes 2880 x 1800, and the box starts at (1440, 900).
    const QSize size = screen->size() * screen->devicePixelRatio();
    return QRect(size.width() / 2, size.height() / 2, 1, 1);
}

}  // namespace

// The reference points into links and holds only as long as links lives; shareFlow copies it at
// once.
const std::string& preferredReferralLink(const ReferralShareLinks& links) {
    return links.shortLink.empty() ? links.websiteLink : links.shortLink;
}

std::string referralShareMessage(const AppLocalizations& l10n, const ReferralShareLinks& links) {
    if (!links.shortLink.empty())
        return l10n.useMyReferralCodeDownload(links.code, links.shortLink, links.websiteLink);
    return l10n.useMyReferralCodeWebsite(links.code, links.websiteLink);
}

ReferralShareLinks buildReferralShareLinks(const std::string& code,
                                           const std::vector<std::string>& shortDomains,
                                           const std::string& websiteUrl) {
    ReferralShareLinks links;
    links.code = code;
    // Without a usable domain shortLink stays empty, and that empty string makes
    // preferredReferralLink and referralShareMessage choose their website forms.
    if (const std::optional<std::string> domain = firstShortDomain(shortDomains))
        links.shortLink = buildReferralShortLink(code, *domain);
    links.websiteLink = buildReferralLink(code, websiteUrl);
    return links;
}

// l10n_ reads from the member services_ because the parameter has been moved from by then; this
// relies on services_ being declared before l10n_.
ShareBonusContext::ShareBonusContext(ShareBonusServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)), l10n_(services_.l10n) {}

ShareBonusController::ShareBonusController(QObject* parent) : QObject(parent) {}

// The context is held weakly: once it is destroyed context_ reads as null and share does nothing.
void ShareBonusController::setContext(ShareBonusContext* context) {
    if (context_ == context) return;
    context_ = context;
    emit changed();
}

void ShareBonusController::setBonus(const QVariantMap& bonus) {
    bonus_ = bonus;
    emit changed();
}

void ShareBonusController::select(int option) {
    // Values outside 0 to 2 and the present choice are ignored, so the haptic and the signal come
    // only with a real change.
    if (option < kSystemShare || option > kTelegram || option == selected_) return;
    tapHaptic();
    selected_ = option;
    emit changed();
}

void ShareBonusController::share(const QRect& anchor) {
    // A second press while the code and the links load would close the sheet twice.
    if (preparing_ || !context_) return;
    mediumHaptic();
    // Stays true from here on: a controller runs one share, and a further one needs a new
    // controller.
    preparing_ = true;
    emit changed();
    std::string name = bonus_.value(QStringLiteral("name")).toString().toStdString();
    // A bonus map without a usable name is claimed as "share_bonus".
    if (name.empty()) name = "share_bonus";
    base::spawn(shareFlow(this, context_->services(), selected_, std::move(name),
                          anchor.isEmpty() ? middleOfScreen() : anchor),
                kTag);
}

// Static and given its arguments by value, since the coroutine may resume after the controller and
// its context are destroyed.
QCoro::Task<void> ShareBonusController::shareFlow(QPointer<ShareBonusController> self,
                                                  ShareBonusServices services, int option,
                                                  std::string bonusName, QRect anchor) {
    // The raw pointers are wrapped before the first wait; a QPointer made from an object already
    // destroyed could not notice that.
    const FlowParts parts{services.l10n, services.messenger};
    std::string code;
    if (services.referralCode) code = co_await services.referralCode();
    // Has to follow each wait that comes before a use of self; a controller destroyed while the
    // code loads ends the flow with no message and no claim.
    if (!self) co_return;
    if (code.empty()) {
        emit self->closeRequested();
        parts.showError(kNoCodeText);
        co_return;
    }
    std::vector<std::string> domains;
    if (services.shortDomains) domains = co_await services.shortDomains();
    if (!self) co_return;
    const ReferralShareLinks links = buildReferralShareLinks(code, domains, services.websiteUrl);
    const std::string link = preferredReferralLink(links);
    const AppLocalizations* l10n = parts.catalogue();
    // Without a catalogue the bare link is the message. l10n is a plain pointer, usable here
    // because no wait lies between its lookup and this line.
    const std::string message = l10n ? referralShareMessage(*l10n, links) : link;

    // The sheet closes before the hand-off; what follows no longer needs it.
    emit self->closeRequested();
    tapHaptic();
    setReturningFromShare(true);

    if (option == kWhatsApp || option == kTelegram) {
        const ShareChannelTemplate* channel = findShareChannel(option == kWhatsApp ? "whatsapp" : "telegram");
        const std::string errorName = channel ? std::string(channel->errorName) : std::string();
        // Empty when the channel is unknown or its template is refused; both cases skip canLaunch
        // and end in the error message without a claim.
        const std::optional<std::string> url =
            channel ? fillShareTemplate(channel->urlTemplate, message, link) : std::nullopt;
        platform::UrlLauncher& launcher = services.launcher ? *services.launcher : platform::urlLauncher();
        const std::string address = url.value_or(std::string());
        bool canOpen = false;
        if (url) canOpen = co_await launcher.canLaunch(address);
        if (!canOpen) {
            if (!url) base::logWarning(kTag, "the share address of " + errorName + " is refused");
            parts.showError("Could not open " + errorName);
            co_return;
        }
        // Whether the application took it cannot be told: the claim follows either way.
        (void)co_await launcher.launch(address);
    } else {
        platform::ShareSheet& sheet = services.shareSheet ? *services.shareSheet : platform::shareSheet();
        const platform::ShareOutcome outcome = co_await sheet.share(message, anchor);
        if (outcome == platform::ShareOutcome::failed) {
            parts.showError("Could not open " + parts.text(&AppLocalizations::systemShareTarget));
            co_return;
        }
        // A dismissal ends quietly, while a failure above shows a message; other outcomes go on to
        // the claim.
        if (outcome == platform::ShareOutcome::dismissed) co_return;
    }

    if (!services.claimBonus) co_return;
    bool claimed = false;
    try {
        // An exception gives the user an error message, but a plain false ends without one.
        claimed = co_await services.claimBonus(bonusName);
    } catch (const std::exception& error) {
        base::logWarning(kTag, std::string("claim failed: ") + error.what());
        parts.showError(parts.text(&AppLocalizations::failedToClaimBonus));
        co_return;
    }
    if (!claimed) co_return;
    mediumHaptic();
    // The catalogue is checked as well, because text would otherwise give an empty string and the
    // success message would be blank.
    if (parts.messenger && parts.catalogue())
        parts.messenger->showSuccess(parts.text(&AppLocalizations::bonusClaimedSuccessfully));
}

}  // namespace app
