pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Account.Profile

// The language picker's content: one row per language, the one in force
// ticked; a tap chooses it.
ColumnLayout {
    id: picker
    required property ProfilePageModel profileModel
    spacing: 0
    Repeater {
        model: picker.profileModel.languageRows
        Rectangle {
            id: row
            required property var modelData
            objectName: "language-row-" + row.modelData.code
            Layout.fillWidth: true
            implicitHeight: Kit.size(48)
            radius: Kit.size(10)
            color: tap.pressed ? Kit.alpha(KitTheme.onSurface, 0.06) : "transparent"
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: Kit.size(12)
                anchors.rightMargin: Kit.size(12)
                Text {
                    Layout.fillWidth: true
                    text: row.modelData.label
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    font.pixelSize: Kit.fontSize(15)
                    font.weight: row.modelData.current ? Font.DemiBold : Font.Normal
                    color: KitTheme.onSurface
                }
                KitIcon {
                    objectName: "language-row-check"
                    visible: !!row.modelData.current
                    name: "check"
                    size: 16
                    color: KitTheme.primary
                }
            }
            TapHandler { id: tap; onTapped: picker.profileModel.chooseLanguage(row.modelData.code) }
        }
    }
}
