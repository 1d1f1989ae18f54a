pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Dashboard.Page

// The shell's side navigation: logo, title, the three destinations, then the
// badge and the landing page's two lines at the foot (or after the items when
// the window is too short, where everything scrolls).
Rectangle {
    id: side
    objectName: "shell-side-navigation"
    // The shell's destinations and the selected one; chosen(index) asks for another.
    required property var destinations
    required property int selectedIndex
    required property string localeName
    required property Localizations l10n
    signal chosen(int index)

    function label(message) {
        return side.localeName !== undefined && side.l10n ? side.l10n.text(message) : ""
    }

    gradient: Gradient {
        GradientStop { position: 0; color: KitTheme.background }
        GradientStop { position: 1; color: KitTheme.deepBackground }
    }

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: KitTheme.outline
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 2 * Kit.size(16))
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            x: Kit.size(12)
            y: Kit.size(16)
            width: scroll.width - 2 * Kit.size(12)
            height: scroll.contentHeight - 2 * Kit.size(16)
            spacing: Kit.size(8)

            Item {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: Kit.size(56)
                implicitHeight: Kit.size(56)
                Image {
                    id: logo
                    objectName: "shell-logo"
                    anchors.fill: parent
                    source: "qrc:/assets/logo.png"
                    sourceSize.width: 512
                    sourceSize.height: 512
                    fillMode: Image.PreserveAspectFit
                }
                KitIcon {
                    objectName: "shell-logo-fallback"
                    anchors.centerIn: parent
                    visible: logo.status !== Image.Ready
                    name: "coins"
                    size: 36
                    color: KitTheme.primary
                }
            }

            Item {
                Layout.fillWidth: true
                implicitHeight: title.implicitHeight * title.scale
                Row {
                    id: title
                    objectName: "shell-title"
                    // The product's name reads left to right in every language.
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    anchors.horizontalCenter: parent.horizontalCenter
                    scale: Math.min(1, parent.width / Math.max(1, implicitWidth))
                    transformOrigin: Item.Top
                    Text {
                        objectName: "shell-title-name"
                        text: "Kestrune"
                        textFormat: Text.PlainText
                        font.pixelSize: Kit.fontSize(18)
                        font.weight: Font.Bold
                        color: KitTheme.onSurface
                    }
                    Text {
                        objectName: "shell-title-suffix"
                        anchors.baseline: parent.children[0].baseline
                        text: PageLayout.titleSuffix(side.localeName)
                        textFormat: Text.PlainText
                        font.pixelSize: Kit.fontSize(13)
                        font.weight: Font.DemiBold
                        color: KitTheme.primary
                    }
                }
            }

            Item { implicitHeight: Kit.size(8) }

            Repeater {
                model: side.destinations
                delegate: Rectangle {
                    id: item
                    required property var modelData
                    required property int index
                    readonly property bool selected: item.index === side.selectedIndex
                    objectName: "shell-tab-" + item.modelData.name
                    Layout.fillWidth: true
                    implicitHeight: Kit.size(42)
                    radius: Kit.size(10)
                    color: selected ? KitTheme.raisedSurface : "transparent"
                    border.width: selected ? 1 : 0
                    border.color: Kit.alpha(KitTheme.primary, 0.3)
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: Kit.size(12)
                        anchors.rightMargin: Kit.size(8)
                        spacing: Kit.size(10)
                        KitIcon {
                            name: item.modelData.icon
                            size: 16
                            color: item.selected ? KitTheme.primary : KitTheme.muted
                        }
                        Text {
                            Layout.fillWidth: true
                            text: side.label(item.modelData.message)
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 9
                            font.pixelSize: Kit.fontSize(14)
                            font.weight: item.selected ? Font.Bold : Font.Normal
                            color: item.selected ? KitTheme.primary : KitTheme.muted
                        }
                    }
                    TapHandler { onTapped: side.chosen(item.index) }
                }
            }

            Item { Layout.fillHeight: true }

            Rectangle {
                objectName: "shell-badge"
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: Kit.size(30)
                implicitHeight: Kit.size(30)
                radius: width / 2
                color: "transparent"
                border.width: 1
                border.color: KitTheme.ringAccent
                Text {
                    anchors.centerIn: parent
                    text: "0"
                    textFormat: Text.PlainText
                    font.pixelSize: Kit.fontSize(13)
                    font.weight: Font.Bold
                    color: KitTheme.primary
                }
            }
            Text {
                Layout.fillWidth: true
                text: Texts.secureConnection
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: Kit.fontSize(11)
                color: KitTheme.muted
            }
            Text {
                Layout.fillWidth: true
                text: Texts.zeroTraceZeroLogs
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: Kit.fontSize(11)
                color: KitTheme.muted
            }
        }
    }
}
