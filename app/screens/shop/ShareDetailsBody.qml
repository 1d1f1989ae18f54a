pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui

// The share bonus's details: price and duration, then what a membership gives.
ColumnLayout {
    id: body
    required property string rewardText
    required property list<string> benefitLines
    // Read again when the language changes.
    required property string localeName

    spacing: Kit.size(12)
    SectionCard {
        Layout.fillWidth: true
        title: Texts.packageDetails
        icon: Icons.glyph("circle-info")
        LabelValueRow { label: Texts.price; value: Texts.freeCaps }
        LabelValueRow { label: Texts.duration; value: body.rewardText }
    }
    SectionCard {
        Layout.fillWidth: true
        title: Texts.features
        icon: Icons.glyph("circle-check")
        Repeater {
            model: body.benefitLines
            RowLayout {
                id: benefit
                required property string modelData
                Layout.fillWidth: true
                spacing: Kit.size(8)
                Icon { name: "check"; size: Kit.iconSize(14); color: KitTheme.primary }
                Text {
                    Layout.fillWidth: true
                    text: benefit.modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: Kit.fontSize(14)
                    color: KitTheme.onSurface
                }
            }
        }
    }
}
