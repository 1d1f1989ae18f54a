/*
 * Builds the dashboard's life cycle once both a view and a context are set, and turns the state
 * behind it into texts, colours and flags for QML. Changes of the followed notifiers, the screen
 * and the node choice end in the changed signal, after which QML calls the getters again; these
 * read the current state instead of keeping copies. Actions go the other way, to the screen, the
 * node choice or a service of the context. A missing collaborator gives a neutral value or makes
 * the action do nothing for it.
 */
#include "app/screens/dashboard/page/dashboard_page_model.h"

#include <QtQml/qqmlextensionplugin.h>

#include <QClipboard>
#include <QGuiApplication>

#include "app/api/provider/api_provider.h"
#include "app/foundation/kit/app_dialogs.h"
#include "app/foundation/kit/drawable_flag.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/haptics.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/message_list.h"
#include "app/l10n/regions/region_names.h"
#include "app/screens/dashboard/dashboard_screen.h"
#include "app/screens/dashboard/nodes/dashboard_lifecycle.h"
#include "app/screens/dashboard/nodes/node_choice_controller.h"
#include "app/screens/dashboard/page/dashboard_layout.h"
#include "app/screens/dashboard/page/page_account.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "app/vpn/config/tunnel_config_cache.h"
#include "base/async.h"

// Pulls the static QML plugin into the link. It stays outside namespace app because the macro
// declares a global symbol.
Q_IMPORT_QML_PLUGIN(Kestrune_Dashboard_PagePlugin)

namespace app {

namespace {
// The size is passed along because a string_view need not end in a null character.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// These words are what PageLayoutObject::logLineColour compares against; a word changed here alone
// would make its lines take the plain colour.
const char* toneName(LogLineTone tone) {
    switch (tone) {
        case LogLineTone::error:
            return "error";
        case LogLineTone::warning:
            return "warning";
        case LogLineTone::debug:
            return "debug";
        case LogLineTone::plain:
            break;
    }
    return "plain";
}

void copyToClipboard(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}
}  // namespace

DashboardPageModel::DashboardPageModel(QObject* parent) : QObject(parent) {}

// Disposes of the life cycle while this object's members still exist; the QObject base, which
// deletes children, is destroyed only after them.
DashboardPageModel::~DashboardPageModel() {
    if (life_) life_->dispose();
}

// The same view returns early, since a rebuild would throw away the running life cycle and start
// its steps again.
void DashboardPageModel::setView(QQuickItem* view) {
    if (view == view_) return;
    view_ = view;
    rebuild();
}

void DashboardPageModel::setContext(DashboardContext* context) {
    if (context == context_) return;
    context_ = context;
    rebuild();
}

// Replaces the life cycle as a whole, so no state of the old view or context carries over in it.
// With only one of the two set, the page stays without a screen and a node choice, and the getters
// fall back.
void DashboardPageModel::rebuild() {
    if (life_) {
        life_->dispose();
        // Deletion waits for the event loop, because a rebuild may be reached from a call that is
        // still running inside the old objects. The raw pointers are cleared at once so that
        // nothing here uses them meanwhile.
        life_->deleteLater();
        life_ = nullptr;
        screen_ = nullptr;
        nodes_ = nullptr;
    }
    if (view_ && context_) {
        // The life cycle owns the connect road and the node choice, and marks the first frame.
        life_ = new DashboardLifecycle(context_->services(), view_, this);
        screen_ = life_->screen();
        nodes_ = life_->nodes();
        // The screen's changes pass through screenChanged, which settles the failed look before
        // QML reads it; the node choice has nothing to settle and goes straight to the signal.
        connect(screen_, &DashboardScreen::changed, this, &DashboardPageModel::screenChanged);
        connect(nodes_, &NodeChoiceController::changed, this, &DashboardPageModel::changed);
        // Started after the connections, so that a change made during init already reaches the
        // page.
        life_->init();
    }
    bind();
    emit viewChanged();
    emit changed();
}

void DashboardPageModel::setLocaleName(const QString& name) {
    if (name == localeName_) return;
    localeName_ = name;
    emit changed();
}

// Each change of a notifier redraws the page.
void DashboardPageModel::bind() {
    // Moves the connection from the held notifier to the found one. An unchanged notifier is left
    // alone: connecting it again would emit changed twice for one change. The signal is looked up
    // on the pointer's own class, which lets one lambda serve four unrelated types.
    auto follow = [this](auto& held, auto* found) {
        if (held == found) return;
        if (held) disconnect(held, nullptr, this, nullptr);
        held = found;
        if (found)
            connect(found, &std::remove_pointer_t<decltype(found)>::changed, this,
                    &DashboardPageModel::changed);
    };
    // Without both parts all four notifiers are let go, so the old context's objects no longer
    // redraw the page.
    const bool bound = view_ && context_;
    follow(ostrel_, bound ? context_->services().ostrel : nullptr);
    follow(settings_, bound ? context_->services().settings : nullptr);
    follow(configs_, bound ? context_->services().tunnelConfig : nullptr);
    follow(api_, bound ? context_->api() : nullptr);
    if (screen_) screen_->attach();
}

void DashboardPageModel::screenChanged() {
    // Only a flip of connectFailed sets the look, so a manual toggle outlasts other changes. After
    // a failure both flags are true; a toggle makes failedLook_ false, and it stays false while
    // connectFailed remains true.
    if (screen_ && screen_->connectFailed() != screenFailed_) {
        screenFailed_ = screen_->connectFailed();
        failedLook_ = screenFailed_;
    }
    emit changed();
}

QObject* DashboardPageModel::nodesObject() const { return nodes_; }
OstrelProvider* DashboardPageModel::ostrel() const { return ostrel_.data(); }
SettingsStore* DashboardPageModel::settings() const { return settings_.data(); }
ApiProvider* DashboardPageModel::api() const { return api_.data(); }

// Looks the text up on each call, so a new language shows at the next read. An unknown name, or no
// catalogue, gives an empty string.
std::string DashboardPageModel::message(std::string_view name) const {
    const AppLocalizations* t = context_ ? context_->services().localizations() : nullptr;
    const std::optional<MessageId> id = findMessage(name);
    if (!t || !id) return {};
    return std::string(t->text(*id));
}

TunnelStatus DashboardPageModel::status() const {
    return ostrel() ? ostrel()->status() : TunnelStatus::Stopped;
}

bool DashboardPageModel::orbBusy() const { return screen_ && screen_->busyOrPending(); }

// Asks the provider only, while orbBusy asks the screen, so the two can differ. Without a provider
// the orb counts as enabled.
bool DashboardPageModel::orbEnabled() const { return !(ostrel() && ostrel()->isBusy()); }

QString DashboardPageModel::visualState() const {
    return screen_ ? screen_->visualStateName() : QStringLiteral("disconnected");
}

QString DashboardPageModel::orbCaption() const { return screen_ ? screen_->orbLabel() : QString(); }

// Follows the screen's visual state, not the raw tunnel status, so the caption agrees with
// visualState.
QString DashboardPageModel::stageCaption() const {
    if (!ostrel() || !screen_) return {};
    switch (screen_->visualState()) {
        case BrandConnectionVisualState::disconnected:
            return q(message("tapToConnect"));
        case BrandConnectionVisualState::connecting:
            return q(message("statusConnecting"));
        case BrandConnectionVisualState::connected:
            return q(message("tapToDisconnect"));
        case BrandConnectionVisualState::disconnecting:
            return q(message("statusDisconnecting"));
    }
    return {};
}

bool DashboardPageModel::tickerActive() const {
    return ostrel() && ostrel()->status() == TunnelStatus::Started;
}

QColor DashboardPageModel::statusColor() const {
    return ostrel() ? ostrel()->statusColor().primary : QColor();
}

// Falls back twice to the channel text: when the status has no catalogue name, and when the
// catalogue gives no text for it.
QString DashboardPageModel::chipText() const {
    const std::string_view name = statusChipMessage(status());
    const std::string label = name.empty() ? std::string() : message(name);
    return label.empty() ? q(tunnelStatusText(status())) : q(label);
}

bool DashboardPageModel::reportTappable() const {
    return screen_ && screen_->connectFailed() && !screen_->reportingFailure();
}

// The first source that holds a config wins: the screen's last one, then the node choice's, then
// the cache.
QString DashboardPageModel::configText() const {
    if (screen_ && screen_->lastConfig()) return q(*screen_->lastConfig());
    if (nodes_ && nodes_->lastConfig()) return q(*nodes_->lastConfig());
    if (configs_ && configs_->encodedConfig()) return q(*configs_->encodedConfig());
    return {};
}

bool DashboardPageModel::showCopyConfig() const {
    return status() == TunnelStatus::Stopped && !configText().isEmpty();
}

// True only with a provider, which is why the getters below may use api() once this has passed.
bool DashboardPageModel::nodeChosen() const {
    if (!api()) return false;
    const PageAccount account = readPageAccount(api());
    return isChosenNode(account.isAutoNode, account.selectedNodeLabel);
}

QString DashboardPageModel::serverValue() const {
    if (!nodeChosen()) return q(message("smartSelection"));
    // The locale name is turned into a hyphenated tag first, for example "zh_Hant_TW" into
    // "zh-Hant-TW".
    return q(
        localizeRegionName(readPageAccount(api()).selectedNodeLabel, localeTagOf(localeName_.toStdString())));
}

QString DashboardPageModel::serverBadge() const {
    if (!nodeChosen()) return q(message("auto"));
    return q(kit::drawableFlag(readPageAccount(api()).selectedNodeLabel));
}

QString DashboardPageModel::locationText() const {
    if (!nodeChosen()) return q(message("auto"));
    const std::string label = readPageAccount(api()).selectedNodeLabel;
    const std::string flag = kit::drawableFlag(label);
    // Without a flag picture the code stands alone rather than twice.
    return q(flag == normalizeRegionCode(label) ? label : flag + " " + label);
}

// This getter and the next two each take a fresh account snapshot, and give false without a
// provider.
bool DashboardPageModel::showGuestBanner() const { return api() && readPageAccount(api()).isGuestUser; }

bool DashboardPageModel::showUsageRow() const { return api() && readPageAccount(api()).usageShowWarning; }

bool DashboardPageModel::usageOverQuota() const { return api() && readPageAccount(api()).usageOverQuota; }

QString DashboardPageModel::usageText() const {
    if (!api()) return {};
    const PageAccount account = readPageAccount(api());
    const AppLocalizations* t = context_ ? context_->services().localizations() : nullptr;
    return t ? q(t->monthlyUsageLimitAmounts(account.usageUsedGb, account.usageCapGb)) : QString();
}

bool DashboardPageModel::showServiceLogs() const { return settings() && settings()->showServiceLogs(); }

// Builds the whole list anew on each read, in the order the provider holds the lines, with the
// tone as a word for QML to map to a colour.
QVariantList DashboardPageModel::logLines() const {
    QVariantList lines;
    if (!ostrel()) return lines;
    for (const std::string& line : ostrel()->serviceLogs())
        lines.push_back(
            QVariantMap{{QStringLiteral("text"), q(line)},
                        {QStringLiteral("tone"), QString::fromLatin1(toneName(logLineToneOf(line)))}});
    return lines;
}

QString DashboardPageModel::logCountText() const {
    if (!ostrel()) return {};
    const AppLocalizations* t = context_ ? context_->services().localizations() : nullptr;
    return t ? q(t->logEntries(static_cast<std::int64_t>(ostrel()->serviceLogs().size()))) : QString();
}

bool DashboardPageModel::routeModeGlobal() const { return settings() && settings()->routeModeGlobal(); }

bool DashboardPageModel::routeModeSwitching() const { return nodes_ && nodes_->routeModeSwitching(); }

void DashboardPageModel::tapOrb() {
    if (screen_) screen_->tap();
}

void DashboardPageModel::tapStatusCard() {
    // The check also proves that screen_ is set, so no separate null test is needed.
    if (reportTappable()) screen_->report();
}

void DashboardPageModel::toggleFailedLook() {
    heavyHaptic();
    // screenFailed_ is left as it is, so the next flip of connectFailed overrides this choice.
    failedLook_ = !failedLook_;
    emit changed();
}

void DashboardPageModel::copyTunnelConfig() {
    // Read once, so the text tested for emptiness is the text copied. An empty config ends here,
    // without haptic or message.
    const QString config = configText();
    if (config.isEmpty()) return;
    tapHaptic();
    copyToClipboard(config);
    if (OstrelMessenger* messenger = context_ ? context_->services().messenger : nullptr)
        messenger->showSuccess(message("copiedToClipboard"));
}

void DashboardPageModel::copyServiceLogs() {
    if (!ostrel()) return;
    copyToClipboard(ostrel()->exportServiceLogs());
    if (OstrelMessenger* messenger = context_ ? context_->services().messenger : nullptr)
        messenger->showInfo(message("logsCopiedToClipboard"));
}

void DashboardPageModel::toggleLogsPanel() {
    selectionHaptic();
    // One string names the open panel, so opening the logs replaces whatever it held and closing
    // them empties it.
    expandedPanel_ = logsExpanded() ? std::string() : std::string("logs");
    emit changed();
}

void DashboardPageModel::refreshDashboard() {
    if (nodes_) nodes_->refresh();
}

void DashboardPageModel::openNodePicker() {
    tapHaptic();
    if (nodes_) nodes_->openPicker();
}

void DashboardPageModel::registerAccount() {
    tapHaptic();
    if (AppRouter* router = context_ ? context_->services().router : nullptr)
        router->push(QStringLiteral("/register"));
}

// The same two texts as the node picker's usage notice, in an info dialog.
void DashboardPageModel::showUsageLimitNotice() {
    tapHaptic();
    // The dialog needs the page item to open over; without a view only the haptic is felt.
    if (view_)
        kit::openAppDialog(view_, kit::infoDialogSpec(view_, q(message("monthlyUsageLimit")),
                                                      q(message("monthlyUsageUsedUp"))));
}

void DashboardPageModel::showRouteModeDialog() {
    if (nodes_) nodes_->showRouteModeDialog();
}

void DashboardPageModel::switchRouteMode(bool global) {
    if (nodes_) nodes_->chooseRouteMode(global);
}

}  // namespace app
