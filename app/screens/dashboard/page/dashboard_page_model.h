/*
 * Declares an object that QML configures through view, context and localeName, in any order. The
 * first two decide which objects exist behind it, and a new value for either replaces them;
 * localeName only causes a new read. The remaining properties are read-only and computed on
 * demand, except for the failed look and the open panel, which are kept here. Since QML reads a
 * property again only after its notify signal, code that alters what a getter returns must end in
 * one of the two signals.
 */
#pragma once
// The dashboard page's view-model: what the stage, the server card, the
// information strip, the status card and the panels show, read from the
// notifiers of the page's context and the page's DashboardScreen, and the
// page's actions. QML only presents it:
//
//   DashboardPageModel { id: model; view: page; context: page.context; localeName: appRoot.l10n.localeName }
//   StatusOrb { status: model.status; onTapped: model.tapOrb() }
#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariantList>
#include <string>
#include <string_view>

#include "app/screens/dashboard/dashboard_screen.h"
#include "app/screens/dashboard/page/dashboard_context.h"
#include "app/vpn/channel/tunnel_status.h"

namespace app {

// Declared without their headers, so the functions that need the full types, such as the QPointer
// accessors, are defined in the .cpp file.
class ApiProvider;
class DashboardLifecycle;
class NodeChoiceController;
class OstrelProvider;
class SettingsStore;
class TunnelConfigCache;

// Neither the view, the context nor the followed notifiers belong to this object; it watches them
// through QPointer and must expect any of them to vanish between two calls.
class DashboardPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The page item: dialogs open over it, its first frame starts the dashboard's steps.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    // The notifiers, the account and the catalogue.
    Q_PROPERTY(app::DashboardContext* context READ context WRITE setContext NOTIFY viewChanged)
    // Only re-reads the texts when the language changes.
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    Q_PROPERTY(app::DashboardScreen* screen READ dashboardScreen NOTIFY viewChanged)
    Q_PROPERTY(QObject* nodes READ nodesObject NOTIFY viewChanged)

    Q_PROPERTY(bool hasOstrel READ hasOstrel NOTIFY changed)
    Q_PROPERTY(bool hasApi READ hasApi NOTIFY changed)
    Q_PROPERTY(bool hasSettings READ hasSettings NOTIFY changed)

    Q_PROPERTY(app::tunnel::TunnelStatus status READ status NOTIFY changed)
    Q_PROPERTY(bool orbBusy READ orbBusy NOTIFY changed)
    Q_PROPERTY(bool orbEnabled READ orbEnabled NOTIFY changed)
    Q_PROPERTY(QString visualState READ visualState NOTIFY changed)
    Q_PROPERTY(QString orbCaption READ orbCaption NOTIFY changed)
    Q_PROPERTY(QString stageCaption READ stageCaption NOTIFY changed)
    Q_PROPERTY(bool tickerActive READ tickerActive NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(QString chipText READ chipText NOTIFY changed)
    Q_PROPERTY(bool failedLook READ failedLook NOTIFY changed)
    Q_PROPERTY(bool reportTappable READ reportTappable NOTIFY changed)
    Q_PROPERTY(QString configText READ configText NOTIFY changed)
    Q_PROPERTY(bool showCopyConfig READ showCopyConfig NOTIFY changed)

    Q_PROPERTY(bool nodeChosen READ nodeChosen NOTIFY changed)
    Q_PROPERTY(QString serverValue READ serverValue NOTIFY changed)
    Q_PROPERTY(QString serverBadge READ serverBadge NOTIFY changed)
    Q_PROPERTY(QString locationText READ locationText NOTIFY changed)

    Q_PROPERTY(bool showGuestBanner READ showGuestBanner NOTIFY changed)
    Q_PROPERTY(bool showUsageRow READ showUsageRow NOTIFY changed)
    Q_PROPERTY(bool usageOverQuota READ usageOverQuota NOTIFY changed)
    Q_PROPERTY(QString usageText READ usageText NOTIFY changed)

    Q_PROPERTY(bool showServiceLogs READ showServiceLogs NOTIFY changed)
    Q_PROPERTY(bool logsExpanded READ logsExpanded NOTIFY changed)
    // One map per line, oldest first: {"text", "tone": "error" | "warning" | "debug" | "plain"}.
    Q_PROPERTY(QVariantList logLines READ logLines NOTIFY changed)
    Q_PROPERTY(QString logCountText READ logCountText NOTIFY changed)

    Q_PROPERTY(bool routeModeGlobal READ routeModeGlobal NOTIFY changed)
    Q_PROPERTY(bool routeModeSwitching READ routeModeSwitching NOTIFY changed)

public:
    explicit DashboardPageModel(QObject* parent = nullptr);
    ~DashboardPageModel() override;

    QQuickItem* view() const { return view_; }
    // Null is allowed: it takes the life cycle down, and the getters return their fallbacks.
    void setView(QQuickItem* view);
    DashboardContext* context() const { return context_; }
    void setContext(DashboardContext* context);
    QString localeName() const { return localeName_; }
    // Emits changed without a rebuild, so a language switch leaves a running connection step
    // alone.
    void setLocaleName(const QString& name);
    DashboardScreen* dashboardScreen() const { return screen_; }

    // Goes through the QPointer, so it turns false by itself when the provider is destroyed; the
    // two tests below work alike.
    bool hasOstrel() const { return ostrel() != nullptr; }
    bool hasApi() const { return api() != nullptr; }
    bool hasSettings() const { return settings() != nullptr; }

    // Stopped without a provider.
    TunnelStatus status() const;
    bool orbBusy() const;
    bool orbEnabled() const;
    QString visualState() const;
    QString orbCaption() const;
    QString stageCaption() const;
    bool tickerActive() const;
    // An invalid QColor without a provider.
    QColor statusColor() const;
    QString chipText() const;
    // May differ from the screen's connectFailed after toggleFailedLook.
    bool failedLook() const { return failedLook_; }
    bool reportTappable() const;
    QString configText() const;
    // Needs both a stopped tunnel and a config text that is not empty.
    bool showCopyConfig() const;

    bool nodeChosen() const;
    QString serverValue() const;
    QString serverBadge() const;
    QString locationText() const;

    bool showGuestBanner() const;
    bool showUsageRow() const;
    bool usageOverQuota() const;
    QString usageText() const;

    bool showServiceLogs() const;
    bool logsExpanded() const { return expandedPanel_ == "logs"; }
    QVariantList logLines() const;
    QString logCountText() const;

    bool routeModeGlobal() const;
    bool routeModeSwitching() const;

    Q_INVOKABLE void tapOrb();
    Q_INVOKABLE void tapStatusCard();
    Q_INVOKABLE void toggleFailedLook();
    Q_INVOKABLE void copyTunnelConfig();
    Q_INVOKABLE void copyServiceLogs();
    Q_INVOKABLE void toggleLogsPanel();
    Q_INVOKABLE void refreshDashboard();
    Q_INVOKABLE void openNodePicker();
    Q_INVOKABLE void registerAccount();
    Q_INVOKABLE void showUsageLimitNotice();
    Q_INVOKABLE void showRouteModeDialog();
    // Hands the wish to the node choice; the mode shown still comes from the settings through
    // routeModeGlobal.
    Q_INVOKABLE void switchRouteMode(bool global);

signals:
    // Tells that the view, the context, the screen or the node choice was replaced. A rebuild
    // emits it before changed, when the new objects are already in place.
    void viewChanged();
    void changed();

private:
    void rebuild();
    // Called at the end of a rebuild, because it attaches the new screen after following the
    // context's notifiers.
    void bind();
    void screenChanged();
    // Returned as a QObject so that the nodes property needs no full NodeChoiceController type in
    // this header.
    QObject* nodesObject() const;
    OstrelProvider* ostrel() const;
    SettingsStore* settings() const;
    ApiProvider* api() const;
    std::string message(std::string_view name) const;

    // A QPointer turns null when its object dies, so the tests of view_ and context_ also cover an
    // item or context that QML has already destroyed.
    QPointer<QQuickItem> view_;
    QPointer<DashboardContext> context_;
    QString localeName_;
    // These three are raw pointers that live and die together: screen_ and nodes_ come from life_,
    // so they must be set and cleared with it.
    DashboardLifecycle* life_ = nullptr;
    DashboardScreen* screen_ = nullptr;
    NodeChoiceController* nodes_ = nullptr;
    // What bind follows at present; kept to know which object to disconnect when the context
    // changes.
    QPointer<OstrelProvider> ostrel_;
    QPointer<SettingsStore> settings_;
    QPointer<TunnelConfigCache> configs_;
    QPointer<ApiProvider> api_;
    // The failed look follows the screen's connectFailed; a long press flips it.
    bool failedLook_ = false;
    // The last connectFailed seen, kept apart from failedLook_ so that a flip can be told from a
    // manual toggle.
    bool screenFailed_ = false;
    // "logs" while the log panel is open, empty when no panel is.
    std::string expandedPanel_;
};

}  // namespace app
