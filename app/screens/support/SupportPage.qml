pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Support

// The page of "/support": the user's tickets and the new-ticket form on two
// tabs, or an open ticket's conversation in their place.
Rectangle {
    id: page
    objectName: "page-support"
    property var entry
    property AppRoot appRoot
    property SupportContext context

    color: KitTheme.background
    opacity: 0

    SupportPageModel {
        id: support
        objectName: "support-page-model"
        context: page.context
    }

    Component.onCompleted: {
        Kit.refreshMetrics(page)
        fadeIn.start()
    }
    NumberAnimation {
        id: fadeIn
        target: page
        property: "opacity"
        from: 0
        to: 1
        duration: 500
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Kit.size(16)
        spacing: Kit.size(16)

        // Header: back, the title (or the open ticket's number and subject), refresh.
        RowLayout {
            Layout.fillWidth: true
            spacing: Kit.size(8)
            BackArrowButton {
                objectName: "support-back"
                onClicked: support.back()
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Kit.size(2)
                Text {
                    objectName: "support-title"
                    Layout.fillWidth: true
                    text: support.ticketOpen ? support.openTicket.title : Texts.support
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    font.pixelSize: Kit.fontSize(support.ticketOpen ? 18 : 22)
                    font.weight: Font.Bold
                    color: KitTheme.onSurface
                }
                Text {
                    objectName: "support-open-subject"
                    Layout.fillWidth: true
                    visible: support.ticketOpen && support.openTicket.hasSubject
                    text: support.openTicket.subject
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: Kit.fontSize(13)
                    color: KitTheme.muted
                }
            }
            AbstractButton {
                objectName: "support-refresh"
                implicitWidth: Kit.size(40)
                implicitHeight: Kit.size(40)
                enabled: !support.refreshing
                ToolTip.visible: hovered
                ToolTip.text: Texts.refresh
                background: Item {}
                contentItem: Item {
                    KitIcon {
                        anchors.centerIn: parent
                        visible: !support.refreshing
                        name: "arrows-rotate"
                        size: 18
                        color: KitTheme.primary
                    }
                    LoadingSpinner {
                        objectName: "support-refresh-spinner"
                        anchors.centerIn: parent
                        visible: support.refreshing
                        size: 16
                        strokeWidth: 2
                    }
                }
                onClicked: support.refresh()
            }
        }

        // The two tabs.
        Rectangle {
            Layout.fillWidth: true
            visible: !support.ticketOpen
            implicitHeight: Kit.size(44)
            radius: Kit.size(12)
            color: KitTheme.surface
            border.width: 1
            border.color: Kit.alpha(KitTheme.outline, 0.1)
            RowLayout {
                anchors.fill: parent
                anchors.margins: Kit.size(4)
                spacing: Kit.size(4)
                Repeater {
                    model: [ { key: "list", label: Texts.myTickets }, { key: "new", label: Texts.newTicket } ]
                    Rectangle {
                        id: tab
                        required property var modelData
                        required property int index
                        readonly property bool selected: support.tab === tab.index
                        objectName: "support-tab-" + tab.modelData.key
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        radius: Kit.size(9)
                        color: tab.selected ? KitTheme.primary : "transparent"
                        Text {
                            anchors.fill: parent
                            anchors.leftMargin: Kit.size(6)
                            anchors.rightMargin: Kit.size(6)
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            text: tab.modelData.label
                            textFormat: Text.PlainText
                            font.pixelSize: Kit.fontSize(14)
                            font.weight: Font.DemiBold
                            color: tab.selected ? KitTheme.onPrimary : Kit.alpha(KitTheme.onSurface, 0.7)
                        }
                        TapHandler { onTapped: support.tab = tab.index }
                    }
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !support.ticketOpen
            currentIndex: support.tab

            // The ticket list.
            Item {
                LoadingSpinner {
                    objectName: "support-list-spinner"
                    anchors.centerIn: parent
                    visible: support.loadingTickets
                }
                PullToRefresh {
                    anchors.fill: parent
                    visible: !support.loadingTickets && support.ticketList.count > 0
                    flickable: ticketList
                    logo: "qrc:/assets/logo.png"
                    refreshAction: () => new Promise(resolve => {
                        const done = () => {
                            if (support.loadingTickets) return
                            support.changed.disconnect(done)
                            resolve()
                        }
                        support.changed.connect(done)
                        support.refreshTicketList()
                    })
                    ListView {
                        id: ticketList
                        objectName: "support-ticket-list"
                        anchors.fill: parent
                        clip: true
                        spacing: Kit.size(12)
                        model: support.ticketList
                        reuseItems: true
                        delegate: TicketCard {
                            id: ticketCard
                            required property var row
                            required property int index
                            ListReuse { id: reuse; delegate: ticketCard }
                            width: ListView.view.width
                            named: reuse.live
                            ticket: ticketCard.row
                            onTapped: support.openTicketAt(ticketCard.index)
                        }
                    }
                }
                ColumnLayout {
                    objectName: "support-empty"
                    anchors.centerIn: parent
                    width: parent.width - 2 * Kit.size(24)
                    visible: !support.loadingTickets && support.ticketList.count === 0
                    spacing: Kit.size(10)
                    KitIcon { Layout.alignment: Qt.AlignHCenter; name: "headset"; size: 56; color: Kit.alpha(KitTheme.primary, 0.6) }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: Texts.noTicketsYet
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(18)
                        font.weight: Font.DemiBold
                        color: KitTheme.onSurface
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: Texts.createTicketToGetHelp
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(14)
                        color: KitTheme.muted
                    }
                    AbstractButton {
                        objectName: "support-empty-new"
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: implicitContentWidth + 2 * Kit.size(16)
                        implicitHeight: implicitContentHeight + 2 * Kit.size(10)
                        background: Item {}
                        contentItem: Text {
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: Texts.newTicket
                            textFormat: Text.PlainText
                            font.pixelSize: Kit.fontSize(15)
                            font.weight: Font.DemiBold
                            color: KitTheme.primary
                        }
                        onClicked: support.tab = 1
                    }
                }
            }

            TicketForm { support: support }
        }

        TicketConversationView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: support.ticketOpen
            support: support
        }
    }
}
