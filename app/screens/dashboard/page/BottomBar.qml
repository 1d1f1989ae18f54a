pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Dashboard.Page

// The shell's bottom bar of narrow windows: three items sharing the width.
Rectangle {
    id: bar
    objectName: "shell-bottom-bar"
    // The shell's destinations and the selected one; chosen(index) asks for another.
    required property var destinations
    required property int selectedIndex
    required property string localeName
    required property Localizations l10n
    signal chosen(int index)

    function label(message) {
        return bar.localeName !== undefined && bar.l10n ? bar.l10n.text(message) : ""
    }
    implicitHeight: PageLayout.bottomBarHeight()
    height: implicitHeight
    color: KitTheme.surface

    Rectangle {
        width: parent.width
        height: 1
        color: Kit.alpha(KitTheme.outline, 0.15)
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Repeater {
            model: bar.destinations
            delegate: Item {
                id: item
                required property var modelData
                required property int index
                readonly property bool selected: item.index === bar.selectedIndex
                readonly property color tone: selected ? KitTheme.primary : Kit.alpha(KitTheme.onSurface, 0.6)
                objectName: "shell-tab-" + item.modelData.name
                Layout.fillWidth: true
                Layout.fillHeight: true
                Column {
                    anchors.centerIn: parent
                    width: parent.width
                    spacing: Kit.size(2)
                    KitIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: item.selected ? item.modelData.selectedIcon : item.modelData.icon
                        size: 18
                        color: item.tone
                    }
                    Text {
                        width: parent.width
                        text: bar.label(item.modelData.message)
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        font.pixelSize: Kit.fontSize(11)
                        font.weight: item.selected ? Font.Bold : Font.Normal
                        color: item.tone
                    }
                }
                TapHandler { onTapped: bar.chosen(item.index) }
            }
        }
    }
}
