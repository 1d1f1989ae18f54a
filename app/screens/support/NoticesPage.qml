pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Support

// The page of "/notices": the signed-in user's notices as cards, marked read on
// a tap, all of them at once from the header while some are counted unread.
Rectangle {
    id: page
    objectName: "page-notices"
    property var entry
    property AppRoot appRoot
    property SupportContext context

    color: KitTheme.background

    NoticesPageModel {
        id: notices
        objectName: "notices-page-model"
        context: page.context
    }

    Component.onCompleted: Kit.refreshMetrics(page)

    Text {
        objectName: "notice-unavailable"
        anchors.centerIn: parent
        visible: !notices.hasProvider
        text: Texts.somethingWentWrong
        textFormat: Text.PlainText
        color: KitTheme.onSurface
    }

    PullToRefresh {
        anchors.fill: parent
        visible: notices.hasProvider
        flickable: list
        logo: "qrc:/assets/logo.png"
        refreshAction: () => new Promise(resolve => {
            const done = () => { notices.reloaded.disconnect(done); resolve() }
            notices.reloaded.connect(done)
            notices.pullToRefresh()
        })

        HeadedListView {
            id: list
            objectName: "notice-list"
            anchors.fill: parent
            clip: true
            // Always pullable, also when it all fits.
            boundsBehavior: Flickable.DragOverBounds
            flickableDirection: Flickable.VerticalFlick
            spacing: Kit.size(12)
            bottomMargin: Kit.size(20)
            model: notices.rows
            // Only the cards in sight are made, over rows that change one at a time;
            // with no current card, none is kept out of sight.
            reuseItems: true
            currentIndex: -1

            delegate: NoticeCard {
                id: noticeCard
                required property var row
                required property int index
                ListReuse { id: reuse; delegate: noticeCard }
                x: Kit.size(24)
                width: ListView.view.width - 2 * Kit.size(24)
                named: reuse.live
                notice: noticeCard.row
                onTapped: notices.markReadAt(noticeCard.index)
            }

            // The header scrolls with the cards; the spinner and the empty state
            // stand in it while no card is listed.
            heading: Item {
                height: column.implicitHeight + Kit.size(20)
                ColumnLayout {
                    id: column
                    x: Kit.size(24)
                    y: Kit.size(20)
                    width: parent.width - 2 * Kit.size(24)
                    spacing: 0

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Kit.size(12)
                        BackArrowButton {
                            objectName: "notice-back-button"
                            onClicked: notices.back()
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Kit.size(2)
                            Text {
                                objectName: "notice-title"
                                Layout.fillWidth: true
                                text: Texts.noticeLabel
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                elide: Text.ElideRight
                                font.pixelSize: Kit.fontSize(24)
                                font.weight: Font.Bold
                                color: KitTheme.onSurface
                            }
                            Text {
                                Layout.fillWidth: true
                                text: Texts.announcementsAndServiceUpdates
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                wrapMode: Text.Wrap
                                font.pixelSize: Kit.fontSize(13)
                                color: KitTheme.muted
                            }
                        }
                        AbstractButton {
                            objectName: "notice-mark-all-read"
                            visible: notices.unreadCount > 0
                            implicitWidth: Kit.size(40)
                            implicitHeight: Kit.size(40)
                            ToolTip.visible: hovered
                            ToolTip.text: Texts.markAllAsRead
                            Accessible.name: Texts.markAllAsRead
                            background: Item {}
                            contentItem: KitIcon { name: "check-double"; size: 18; color: KitTheme.primary }
                            onClicked: notices.markAllRead()
                        }
                    }

                    Item { implicitHeight: Kit.size(24) }

                    LoadingSpinner {
                        objectName: "notice-spinner"
                        visible: notices.loading && notices.rows.count === 0
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: Kit.size(80)
                    }

                    ColumnLayout {
                        objectName: "notice-empty-state"
                        visible: !notices.loading && notices.rows.count === 0
                        Layout.fillWidth: true
                        Layout.topMargin: Kit.size(60)
                        spacing: Kit.size(10)
                        KitIcon { Layout.alignment: Qt.AlignHCenter; name: "bell"; size: 56; color: KitTheme.muted }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: Texts.noNotices
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: Kit.fontSize(18)
                            font.weight: Font.DemiBold
                            color: KitTheme.onSurface
                        }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: Texts.newAnnouncementsAppearHere
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: Kit.fontSize(14)
                            color: KitTheme.muted
                        }
                    }
                }
            }

        }
    }
}
