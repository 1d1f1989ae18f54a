/*
 * Turns account and settings state into display texts for the profile page and carries out its
 * actions. Getters compute from the provider and settings on each read, and both objects' changed
 * signals are forwarded as this model's own, so QML reads again without any copy being kept here.
 * Slow actions run as static coroutines that hold the model through a QPointer and test it after a
 * wait before touching it. Optional services are callables tested before use, with a quiet return,
 * a toast or a signal in their place. Failures to store a setting are logged and do not stop the
 * action.
 */
#include "app/screens/account/profile/profile_page_model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>

#include "app/api/endpoints/support_endpoints.h"
#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"
#include "app/foundation/app_locale.h"
#include "app/foundation/language_names.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/tap_throttle.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/haptics.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/account/user/account_card_texts.h"
#include "base/async.h"
#include "base/log.h"
#include "base/timers.h"
#include "kestrune/settings.h"

namespace app {

namespace {

constexpr std::string_view kTag = "Profile";
// Replaces the throttle's default window for the confirm button.
constexpr base::Millis kLogoutConfirmWindow{1000};
constexpr base::Millis kLogoutToastDelay{100};

// The length is passed along because a string_view need not end in a zero byte.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// QColor's lightness runs from 0 to 255, so the middle decides: a window colour of #202020 has
// lightness 32 and counts as dark.
bool platformIsDark() { return QGuiApplication::palette().color(QPalette::Window).lightness() < 128; }

}  // namespace

ProfilePageModel::ProfilePageModel(QObject* parent) : QObject(parent) {}

void ProfilePageModel::setContext(AccountContext* context) {
    if (context == context_) return;
    context_ = context;
    // The former objects may outlive the switch, so their signals are cut before new ones are
    // connected. Otherwise a change in the old provider would still refresh this page.
    if (apiConnection_) disconnect(apiConnection_);
    if (settingsConnection_) disconnect(settingsConnection_);
    api_ = context ? context->api() : nullptr;
    settings_ = context ? context->settings() : nullptr;
    // Signal to signal: a change in the provider makes the getters be read again with no slot
    // between.
    if (api_) apiConnection_ = connect(api_, &ApiProvider::changed, this, &ProfilePageModel::changed);
    if (settings_)
        settingsConnection_ = connect(settings_, &SettingsStore::changed, this, &ProfilePageModel::changed);
    emit contextChanged();
    emit changed();
}

void ProfilePageModel::setView(QQuickItem* view) {
    if (view == view_) return;
    view_ = view;
    // The view shares the context's signal, so its change also makes context bindings read again.
    emit contextChanged();
}

void ProfilePageModel::setLocaleName(const QString& name) {
    // The name itself feeds only the chip's upper-casing; the signal is what makes the translated
    // texts be read again.
    if (name == localeName_) return;
    localeName_ = name;
    emit changed();
}

void ProfilePageModel::setShowLoginGuide(bool shown) {
    if (shown == showLoginGuide_) return;
    showLoginGuide_ = shown;
    // A guided page runs the guide until the card is tapped; an unguided one stops it where it is.
    guideRunning_ = shown;
    emit changed();
}

ApiProvider* ProfilePageModel::api() const { return api_.data(); }
SettingsStore* ProfilePageModel::settings() const { return settings_.data(); }

// Empty without a context, so the getters can build on it while the page is still being set up.
std::string ProfilePageModel::text(std::string_view name) const {
    return context_ ? context_->text(name) : "";
}

void ProfilePageModel::toastSuccess(const std::string& text) {
    if (context_ && context_->messenger()) context_->messenger()->showSuccess(text);
}

void ProfilePageModel::toastError(const std::string& text) {
    if (context_ && context_->messenger()) context_->messenger()->showError(text);
}

// ---- the account card ----

bool ProfilePageModel::signedIn() const { return api_ && api_->hasSession(); }
bool ProfilePageModel::isGuest() const { return api_ && api_->isGuestUser(); }

QString ProfilePageModel::cardName() const {
    if (!api_) return {};
    return isGuest() ? q(text("guestLabel")) : q(api_->displayNameOf());
}

// A guest has no initial; the empty text leaves the choice of another picture to the card.
QString ProfilePageModel::avatarText() const {
    if (!api_ || isGuest()) return {};
    return q(avatarInitial(api_->displayNameOf()));
}

bool ProfilePageModel::showStar() const {
    if (!api_) return false;
    // The words compared here are fixed English values, not catalogue texts, so the test holds in
    // whatever language is shown.
    const std::string word = accountStatusText(api_->membership(), api_->membershipLoading());
    return word == "Member" || word == "Trial";
}

bool ProfilePageModel::statusRefreshing() const { return api_ && api_->membershipLoading(); }

// An empty status word means no chip. "Member" and "Trial" have their own labels, and any other
// word falls to the expired label, so a new status word needs a branch here.
QString ProfilePageModel::statusChip() const {
    if (!api_) return {};
    const std::string word = accountStatusText(api_->membership(), api_->membershipLoading());
    if (word.empty()) return {};
    // The word decides; the chip shows the catalogue's label for it.
    const std::string_view key = word == "Member"  ? "statusActive"
                                 : word == "Trial" ? "trialLabel"
                                                   : "expiredLabel";
    // Upper-casing follows the page's language, since the rules differ: in Turkish a small dotted
    // i becomes a dotted capital.
    return QLocale(localeName_).toUpper(q(text(key)));
}

QString ProfilePageModel::accountLabel() const {
    return q(text(api_ && api_->hasUsername() ? "usernameLabel" : "email"));
}

QString ProfilePageModel::accountValue() const {
    if (!api_) return {};
    // The guest test goes first, so a guest sees the notice even if the provider also holds a
    // username or an e-mail.
    if (isGuest()) return q(text("usingTemporaryGuestAccount"));
    if (api_->hasUsername()) return q(api_->usernameOf().value_or(""));
    return q(api_->emailOf().value_or(""));
}

QString ProfilePageModel::userId() const { return api_ ? q(api_->userUuidOf()) : QString(); }
QString ProfilePageModel::maskedUserId() const {
    return api_ ? q(maskUserId(api_->userUuidOf())) : QString();
}

QString ProfilePageModel::registeredDate() const {
    if (!api_) return {};
    return q(registeredDateText(api_->registrationDateText(), kDefaultRegistrationDate));
}

// ---- settings ----

bool ProfilePageModel::dark() const { return settings_ && settings_->isDarkMode(platformIsDark()); }

// "system" stands for no stored locale. chooseLanguage reads the same word back as nothing chosen,
// so the two must stay in step.
std::string ProfilePageModel::currentLanguageChoice() const {
    if (!settings_ || !settings_->locale()) return "system";
    return localeTagOf(*settings_->locale());
}

QString ProfilePageModel::languageLabel() const {
    const std::string current = currentLanguageChoice();
    // A stored tag missing from the table falls through to the system-default label. languageRows
    // then marks no row as current, since it compares the tag itself.
    for (const LanguageName& language : languageNames)
        if (language.code == current) return q(language.name);
    return q(text("systemDefault"));
}

QVariantList ProfilePageModel::languageRows() const {
    const std::string current = currentLanguageChoice();
    QVariantList rows;
    rows.push_back(QVariantMap{
        {"label", q(text("systemDefault"))}, {"code", "system"}, {"current", current == "system"}});
    for (const LanguageName& language : languageNames)
        rows.push_back(QVariantMap{
            {"label", q(language.name)}, {"code", q(language.code)}, {"current", current == language.code}});
    return rows;
}

// ---- help and about ----

bool ProfilePageModel::supportUnread() const {
    // The callable is tested before the call because an empty std::function throws when invoked.
    if (!context_ || !settings_ || !context_->services().hasUnreadSupportReply) return false;
    try {
        // This runs inside a property read, so an exception must not travel out into QML; a failed
        // lookup just shows no dot.
        return context_->services().hasUnreadSupportReply();
    } catch (const std::exception&) {
        return false;
    }
}

QString ProfilePageModel::versionLine() const {
    if (!settings_ || settings_->appVersion().empty()) return {};
    return q(text("version") + " " + settings_->appVersion());
}

// ---- actions ----

void ProfilePageModel::refresh() { base::spawn(refreshRun(this), std::string(kTag)); }

QCoro::Task<void> ProfilePageModel::refreshRun(QPointer<ProfilePageModel> self) {
    if (!self || !self->api_) co_return;
    // The model's provider can be switched during a wait, so this run keeps its own guarded
    // pointer to the one it started with.
    QPointer<ApiProvider> api = self->api_;
    co_await api->refreshConfigNow();
    // Without a session there are no tickets to fetch, and the run ends after the configuration
    // refresh.
    if (!self || !api || !api->hasSession()) co_return;
    // The ticket cache behind the support row's dot. Only an answer replaces it:
    // a failed load keeps the cached list, so the dot survives a bad moment.
    try {
        TicketApi tickets(api->apiService().rootClient());
        const ApiResponse<std::vector<SupportTicket>> answer = co_await tickets.fetchTicketList();
        // Code 0 is the successful answer. Leaving here touches nothing in the cache.
        if (!self || answer.code != 0 || !answer.data) co_return;
        // The whole list is built and then handed over in one call, so an answer without tickets
        // stores an empty array and clears the old entries.
        base::Json list = base::Json::array();
        for (const SupportTicket& ticket : *answer.data) list.push_back(ticket.toJson());
        if (self->context_ && self->context_->services().saveSupportTickets)
            self->context_->services().saveSupportTickets(std::move(list));
    } catch (const std::exception& error) {
        base::logDebug(kTag, std::string("Support ticket cache refresh skipped: ") + error.what());
    }
    // The dot has no signal of its own, so the page is told to read it again. The model is tested
    // once more because an exception can also arrive after the page has closed.
    if (self) emit self->changed();
}

void ProfilePageModel::openRoute(const QString& route) {
    tapHaptic();
    if (context_ && context_->router()) context_->router()->push(route);
}

void ProfilePageModel::tapSignInCard() {
    tapHaptic();
    // The guide ends with the first tap, and changed is sent only if it was running.
    // showLoginGuide itself stays set.
    if (guideRunning_) {
        guideRunning_ = false;
        emit changed();
    }
    if (context_ && context_->router()) context_->router()->push(QStringLiteral("/login"));
}

void ProfilePageModel::copyUserId() {
    const QString id = userId();
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(id);
    tapHaptic();
    if (context_ && context_->messenger())
        context_->messenger()->showSuccess(text("copiedToClipboard"), base::Millis(2000));
}

bool ProfilePageModel::tapLogout() {
    selectionHaptic();
    // The session is tested first, so a tap while signed out never reaches the throttle. True
    // tells the caller to go on to the confirmation.
    return signedIn() && throttleTap("logout_button");
}

QString ProfilePageModel::logoutMessage() const {
    return q(text(isGuest() ? "dataStoredOnDeviceOnly" : "logoutConfirmQuestion"));
}

void ProfilePageModel::confirmLogout() {
    if (!throttleTap("logout_confirm_button", kLogoutConfirmWindow)) return;
    // Whether this is a guest is read now and passed by value, because after the logout the
    // provider no longer describes the user who left.
    base::spawn(logoutRun(this, isGuest()), std::string(kTag));
}

QCoro::Task<void> ProfilePageModel::logoutRun(QPointer<ProfilePageModel> self, bool guest) {
    if (!self || !self->api_) co_return;
    QPointer<ApiProvider> api = self->api_;
    // A guest's logout never asks the backend to forget this device.
    const base::Json answer = co_await api->logout(guest);
    // Needs only the local answer, so it may stand before the test of self.
    const bool success = answerCode(answer) == 0;
    if (!self) co_return;
    // The card is refreshed first and the toast follows 100 ms later, so the message appears over
    // the signed-out page.
    emit self->changed();
    co_await base::sleepFor(kLogoutToastDelay);
    if (!self) co_return;
    if (success) {
        self->toastSuccess(self->text("loggedOutSuccessfully"));
        if (self->context_ && self->context_->router())
            self->context_->router()->go(QStringLiteral("/profile"));
        co_return;
    }
    const std::string message = answer.value("message", std::string());
    // The backend's own message is preferred; the fixed English text covers an answer without one.
    self->toastError(message.empty() ? "Logout failed" : message);
}

void ProfilePageModel::toggleTheme() {
    if (!settings_) return;
    selectionHaptic();
    // Nothing is emitted here: the page follows the store's changed signal.
    if (auto written = settings_->toggleThemeMode(); !written)
        base::logWarning(kTag, "theme not stored: " + written.error());
}

void ProfilePageModel::chooseLanguage(const QString& code) {
    if (!settings_) return;
    selectionHaptic();
    // Stays empty for "system", which removes the fixed language instead of storing that word as a
    // tag.
    std::optional<std::string> chosen;
    if (code != QLatin1String("system")) chosen = code.toStdString();
    // Errors are the store's to log: the picker closes either way.
    if (auto written = settings_->setAppLanguage(chosen); !written)
        base::logWarning(kTag, "language not stored: " + written.error());
    emit languageChosen();
}

void ProfilePageModel::openLegalDocument(const QString& key) {
    base::spawn(legalRun(this, key.toStdString()), std::string(kTag));
}

QCoro::Task<void> ProfilePageModel::legalRun(QPointer<ProfilePageModel> self, std::string key) {
    if (!self) co_return;
    std::optional<base::Json> docs = self->api_ ? self->api_->cachedLegalDocuments() : std::nullopt;
    // The cache is tried first, and a load is awaited only when it holds nothing. Both pointers
    // are tested again after the wait and the cache is read a second time, since the load's result
    // is taken from there.
    if ((!docs || docs->empty()) && self->api_) {
        QPointer<ApiProvider> api = self->api_;
        co_await api->loadLegalDocuments(false);
        if (!self) co_return;
        docs = self->api_ ? self->api_->cachedLegalDocuments() : std::nullopt;
    }
    // Only the first entry is used. The order of the tests matters: front() on an empty array is
    // undefined, so emptiness is ruled out before it.
    if (!docs || !docs->is_array() || docs->empty() || !docs->front().is_object()) co_return;
    // Refers into docs, which lives in the coroutine's frame until the end; no wait follows that
    // could change it.
    const base::Json& doc = docs->front();
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_string() || it->get<std::string>().empty()) co_return;
    // Any key other than "user_agreement" gets the privacy policy's title and icon, so a third
    // document needs its own case.
    const bool agreement = key == "user_agreement";
    const QString title = q(self->text(agreement ? "termsOfUse" : "privacyPolicy"));
    const QString icon = agreement ? QStringLiteral("file") : QStringLiteral("shield-halved");
    const QString body = q(it->get<std::string>());
    // A viewer supplied by the services takes the document; otherwise it goes out as a signal, so
    // exactly one of the two shows it.
    if (self->context_ && self->context_->services().showLegalDocument) {
        self->context_->services().showLegalDocument(self->view_, title, body, icon);
        co_return;
    }
    emit self->documentReady(title, body, icon);
}

void ProfilePageModel::openSupport() {
    selectionHaptic();
    // The missing provider is reported before the router is tested, so the user gets an answer
    // even when no navigation is possible.
    if (!api_) {
        toastError(text("serviceUnavailable"));
        return;
    }
    if (!context_ || !context_->router()) return;
    if (signedIn()) {
        context_->router()->push(QStringLiteral("/support"));
        return;
    }
    if (context_->messenger()) context_->messenger()->showWarning(text("pleaseLoginToContinue"));
    // Sends a signed-out user to the profile page with the login guide requested in the route, so
    // the warning is followed by where to sign in.
    context_->router()->go(QStringLiteral("/profile?showLoginGuide=true"));
}

void ProfilePageModel::openSpeedRating() {
    selectionHaptic();
    if (context_ && context_->services().openSpeedRating) {
        context_->services().openSpeedRating(view_);
        return;
    }
    if (context_ && context_->messenger()) context_->messenger()->showInfo(text("comingSoon"));
}

void ProfilePageModel::openWebsite() {
    selectionHaptic();
    if (!context_ || !context_->services().openUrl) return;
    // The opener may throw, and an exception must not leave a method called from QML. It is logged
    // and shown as a toast instead.
    try {
        context_->services().openUrl(settings::kProductWebsiteUrl);
    } catch (const std::exception& error) {
        base::logWarning(kTag, std::string("website not opened: ") + error.what());
        toastError(text("serviceUnavailable"));
    }
}

void ProfilePageModel::tapAboutCard() {
    selectionHaptic();
    if (settings_) {
        if (auto counted = settings_->registerServiceLogTap(); !counted)
            base::logWarning(kTag, "service-log switch not stored: " + counted.error());
        // Compared with equality, so the message comes at a count of 5 and is not repeated at 6.
        // The switch must also be on, so a tap that leaves the logs hidden says nothing.
        if (settings_->serviceLogTapCount() == 5 && settings_->showServiceLogs() && context_ &&
            context_->messenger()) {
            // The toast's button can be pressed after this page has gone, so the action captures a
            // guarded pointer to the context and not the model.
            QPointer<AccountContext> context = context_;
            context_->messenger()->showInfo(
                text("developerModeActivated"), base::Millis(3000),
                MessageAction{text("viewDetails"), [context] {
                                  tapHaptic();
                                  if (context && context->router())
                                      context->router()->go(QStringLiteral("/dashboard"));
                              }});
        }
    }
    // Runs on each tap, counted or not, so the card still opens and closes while the taps add up.
    aboutExpanded_ = !aboutExpanded_;
    emit changed();
}

}  // namespace app
