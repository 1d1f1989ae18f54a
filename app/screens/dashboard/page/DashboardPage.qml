import QtQuick
import Kestrune.Ui
import QtQuick.Window
import QtQuick.Controls.Basic
import Kestrune.Kit
import Kestrune.Dashboard.Page

// The page of "/dashboard": the header with the notice bell and refresh, the
// connection stage, then the guest banner, the usage row, the service log and,
// in wide windows, the tagline strip. Pull down to refresh.
RefreshablePage {
    id: page
    objectName: "page-dashboard"
    property var entry
    property AppRoot appRoot
    property DashboardContext context
    readonly property real windowWidth: page.Window.width > 0 ? page.Window.width : page.width
    readonly property real windowHeight: page.Window.height > 0 ? page.Window.height : page.height
    readonly property alias dash: dashModel

    color: KitTheme.background
    refreshAction: () => dashModel.refreshDashboard()

    DashboardPageModel {
        id: dashModel
        view: page
        context: page.context
        localeName: page.appRoot && page.appRoot.l10n ? page.appRoot.l10n.localeName : ""
    }

    SpacedColumn {
        PageHeader {
            title: Texts.dashboardTitle
            NoticeBell { colour: KitTheme.onSurface; appRoot: page.appRoot }
            AbstractButton {
                id: refreshButton
                objectName: "dashboard-refresh-button"
                implicitWidth: Kit.size(40)
                implicitHeight: Kit.size(40)
                ToolTip.visible: hovered
                ToolTip.text: Texts.refresh
                background: Item {}
                contentItem: KitIcon { name: "arrows-rotate"; size: 18; color: KitTheme.onSurface }
                onClicked: dashModel.refreshDashboard()
            }
        }
        ConnectionStage {
            dash: dashModel
            screenHeight: page.windowHeight
        }
        GuestBanner {
            visible: dashModel.showGuestBanner
            dash: dashModel
        }
        UsageRow {
            visible: dashModel.showUsageRow
            dash: dashModel
        }
        SectionHeading {
            objectName: "dashboard-service-log-heading"
            visible: dashModel.showServiceLogs
            text: Texts.logs
        }
        ServiceLogPanel {
            visible: dashModel.showServiceLogs
            dash: dashModel
        }
        WideInfoStrip {
            visible: PageLayout.showsTaglineStrip(page.windowWidth)
            heading: Texts.zeroTraceZeroLogs
            tagline: Texts.secureConnection
        }
    }
}
