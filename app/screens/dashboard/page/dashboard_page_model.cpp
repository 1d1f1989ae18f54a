#include "app/screens/dashboard/page/dashboard_page_model.h"

#include "app/foundation/kit/app_dialogs.h"
#include "app/foundation/startup_trace.h"
#include "app/foundation/ui/frame_hook.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/api_provider.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/haptics.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/foundation/ui/provider_lookup.h"
#include "app/l10n/regions/region_names.h"
#include "app/screens/dashboard/dashboard_screen.h"
#include "app/screens/dashboard/page/dashboard_layout.h"
#include "app/screens/dashboard/page/page_account.h"
#include "app/screens/dashboard/page/page_texts.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "base/async.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Kestrune_Dashboard_PagePlugin)

namespace app {

namespace {
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

const char* toneName(LogLineTone tone) {
    switch (tone) {
    case LogLineTone::error: return "error";
    case LogLineTone::warning: return "warning";
    case LogLineTone::debug: return "debug";
    case LogLineTone::plain: break;
    }
    return "plain";
}

void copyToClipboard(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}
}  // namespace

DashboardPageModel::DashboardPageModel(QObject* parent) : QObject(parent) {}

DashboardPageModel::~DashboardPageModel() {
    if (screen_) screen_->dispose();
}

void DashboardPageModel::setView(QQuickItem* view) {
    if (view == view_) return;
    view_ = view;
    if (screen_) {
        screen_->dispose();
        screen_->deleteLater();
        screen_ = nullptr;
    }
    if (view_) {
        screen_ = new DashboardScreen(view_, this);
        connect(screen_, &DashboardScreen::changed, this, &DashboardPageModel::screenChanged);
        screen_->attach();
        afterNextFrame(view_, this, [] { markStartup("dashboard first frame"); });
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

// The notifiers are found once the page is in the tree; each change redraws the page.
void DashboardPageModel::bind() {
    auto follow = [this](auto& held, auto* found) {
        if (held == found) return;
        if (held) disconnect(held, nullptr, this, nullptr);
        held = found;
        if (found) connect(found, &std::remove_pointer_t<decltype(found)>::changed, this, &DashboardPageModel::changed);
    };
    follow(ostrel_, view_ ? findOstrelProvider(view_) : nullptr);
    follow(settings_, view_ ? findSettingsStore(view_) : nullptr);
    follow(api_, view_ ? findApiProvider(view_) : nullptr);
    if (screen_) screen_->attach();
}

void DashboardPageModel::screenChanged() {
    if (screen_ && screen_->connectFailed() != screenFailed_) {
        screenFailed_ = screen_->connectFailed();
        failedLook_ = screenFailed_;
    }
    emit changed();
}

QObject* DashboardPageModel::screenObject() const { return screen_; }
OstrelProvider* DashboardPageModel::ostrel() const { return ostrel_.data(); }
SettingsStore* DashboardPageModel::settings() const { return settings_.data(); }
ApiProvider* DashboardPageModel::api() const { return api_.data(); }

std::string DashboardPageModel::message(std::string_view name) const { return pageMessage(view_, name); }

QString DashboardPageModel::text(const QString& name) const { return q(message(name.toStdString())); }

QString DashboardPageModel::status() const { return ostrel() ? q(ostrel()->status()) : QStringLiteral("STOPPED"); }

bool DashboardPageModel::orbBusy() const { return screen_ && screen_->busyOrPending(); }

bool DashboardPageModel::orbEnabled() const { return !(ostrel() && ostrel()->isBusy()); }

QString DashboardPageModel::visualState() const {
    return screen_ ? screen_->property("visualState").toString() : QStringLiteral("disconnected");
}

QString DashboardPageModel::orbCaption() const {
    return screen_ ? screen_->property("orbLabel").toString() : QString();
}

QString DashboardPageModel::stageCaption() const {
    if (!ostrel() || !screen_) return {};
    switch (screen_->visualState()) {
    case BrandConnectionVisualState::disconnected: return q(message("tapToConnect"));
    case BrandConnectionVisualState::connecting: return q(message("statusConnecting"));
    case BrandConnectionVisualState::connected: return q(message("tapToDisconnect"));
    case BrandConnectionVisualState::disconnecting: return q(message("statusDisconnecting"));
    }
    return {};
}

bool DashboardPageModel::tickerActive() const { return ostrel() && ostrel()->status() == "STARTED"; }

QColor DashboardPageModel::statusColor() const { return ostrel() ? ostrel()->statusColor().primary : QColor(); }

QString DashboardPageModel::chipText() const {
    const QString shown = status().toUpper();
    const std::string_view name = statusChipMessage(shown.toStdString());
    const std::string label = name.empty() ? std::string() : message(name);
    return label.empty() ? shown : q(label);
}

bool DashboardPageModel::reportTappable() const {
    return screen_ && screen_->connectFailed() && !screen_->reportingFailure();
}

QString DashboardPageModel::configText() const {
    if (screen_ && screen_->lastConfig()) return q(*screen_->lastConfig());
    if (settings() && settings()->encodedConfig()) return q(*settings()->encodedConfig());
    return {};
}

bool DashboardPageModel::showCopyConfig() const { return status() == "STOPPED" && !configText().isEmpty(); }

bool DashboardPageModel::nodeChosen() const {
    if (!api()) return false;
    const PageAccount account = readPageAccount(api());
    return isChosenNode(account.isAutoNode, account.selectedNodeLabel);
}

QString DashboardPageModel::serverValue() const {
    if (!nodeChosen()) return q(message("smartSelection"));
    return q(localizeRegionName(readPageAccount(api()).selectedNodeLabel, localeTagOf(localeName_.toStdString())));
}

QString DashboardPageModel::serverBadge() const {
    if (!nodeChosen()) return q(message("auto"));
    return q(toFlagEmoji(readPageAccount(api()).selectedNodeLabel));
}

QString DashboardPageModel::locationText() const {
    if (!nodeChosen()) return q(message("auto"));
    const std::string label = readPageAccount(api()).selectedNodeLabel;
    return q(toFlagEmoji(label) + " " + label);
}

bool DashboardPageModel::showGuestBanner() const { return api() && readPageAccount(api()).isGuestUser; }

bool DashboardPageModel::showUsageRow() const { return api() && readPageAccount(api()).usageShowWarning; }

bool DashboardPageModel::usageOverQuota() const { return api() && readPageAccount(api()).usageOverQuota; }

QString DashboardPageModel::usageText() const {
    if (!api()) return {};
    const PageAccount account = readPageAccount(api());
    return q(monthlyUsageText(view_, wholeGigabytes(account.usageUsedBytes), wholeGigabytes(account.usageCapBytes)));
}

bool DashboardPageModel::showServiceLogs() const { return settings() && settings()->showServiceLogs(); }

QVariantList DashboardPageModel::logLines() const {
    QVariantList lines;
    if (!ostrel()) return lines;
    for (const std::string& line : ostrel()->serviceLogs())
        lines.push_back(QVariantMap{{QStringLiteral("text"), q(line)},
                                    {QStringLiteral("tone"), QString::fromLatin1(toneName(logLineToneOf(line)))}});
    return lines;
}

QString DashboardPageModel::logCountText() const {
    if (!ostrel()) return {};
    return q(app::logCountText(view_, static_cast<std::int64_t>(ostrel()->serviceLogs().size())));
}

bool DashboardPageModel::routeModeGlobal() const { return settings() && settings()->routeModeGlobal(); }

void DashboardPageModel::tapOrb() {
    if (screen_) screen_->tap();
}

void DashboardPageModel::tapStatusCard() {
    if (reportTappable()) screen_->report();
}

void DashboardPageModel::toggleFailedLook() {
    heavyHaptic();
    failedLook_ = !failedLook_;
    emit changed();
}

void DashboardPageModel::copyTunnelConfig() {
    const QString config = configText();
    if (config.isEmpty()) return;
    tapHaptic();
    copyToClipboard(config);
    if (view_) showSuccessMessage(view_, message("copiedToClipboard"));
}

void DashboardPageModel::copyServiceLogs() {
    if (!ostrel()) return;
    copyToClipboard(ostrel()->exportServiceLogs());
    if (view_) showInfoMessage(view_, message("logsCopiedToClipboard"));
}

void DashboardPageModel::toggleLogsPanel() {
    selectionHaptic();
    expandedPanel_ = logsExpanded() ? std::string() : std::string("logs");
    emit changed();
}

// Stand-in until the node choice's refresh lands: asks the tunnel for its status again.
void DashboardPageModel::refreshDashboard() {
    if (ostrel()) base::spawn(ostrel()->refreshStatus(), "Dashboard");
}

// Stand-in until the node picker lands: the tap is taken and nothing opens.
void DashboardPageModel::openNodePicker() { tapHaptic(); }

void DashboardPageModel::registerAccount() {
    tapHaptic();
    if (AppRouter* router = appRouter()) router->push(QStringLiteral("/register"));
}

// Stand-in until the node picker's usage notice lands: the same two texts in an info dialog.
void DashboardPageModel::showUsageLimitNotice() {
    tapHaptic();
    if (view_) kit::openAppDialog(view_, kit::infoDialogSpec(view_, q(message("monthlyUsageLimit")), q(message("monthlyUsageUsedUp"))));
}

// Stand-in until the route-mode dialog lands.
void DashboardPageModel::showRouteModeDialog() {}

}  // namespace app
