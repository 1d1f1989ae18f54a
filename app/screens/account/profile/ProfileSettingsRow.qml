import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Account.Profile

// The settings: the theme switch (light label, toggle, dark label) and the
// language in force, whose tile asks for the picker.
RowLayout {
    id: settings
    required property ProfilePageModel model
    signal languageTapped()
    spacing: Kit.size(12)
    // Theme: light label, toggle, dark label.
    Rectangle {
        objectName: "profile-theme-switch"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.fillHeight: true
        implicitHeight: Math.max(themeRow.implicitHeight, languageColumn.implicitHeight) + 2 * Kit.size(14)
        radius: Kit.size(12)
        color: KitTheme.surface
        border.width: 1
        border.color: Kit.alpha(KitTheme.outline, 0.1)
        RowLayout {
            id: themeRow
            anchors.fill: parent
            anchors.margins: Kit.size(12)
            spacing: Kit.size(8)
            Text {
                objectName: "profile-theme-light"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: Texts.themeLight
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
                font.pixelSize: Kit.fontSize(14)
                font.weight: settings.model.dark ? Font.Normal : Font.Bold
                color: settings.model.dark ? KitTheme.muted : KitTheme.onSurface
                TapHandler { enabled: settings.model.dark; onTapped: settings.model.toggleTheme() }
            }
            Rectangle {
                objectName: "profile-theme-toggle"
                implicitWidth: Kit.size(56)
                implicitHeight: Kit.size(30)
                radius: height / 2
                color: settings.model.dark ? Kit.alpha(KitTheme.primary, 0.4) : Kit.alpha(KitTheme.outline, 0.25)
                Behavior on color { ColorAnimation { duration: 200 } }
                Rectangle {
                    id: knob
                    width: parent.height - Kit.size(4)
                    height: width
                    radius: width / 2
                    y: Kit.size(2)
                    x: settings.model.dark ? parent.width - width - Kit.size(2) : Kit.size(2)
                    Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
                    color: settings.model.dark ? KitTheme.primary : "#FFB300"
                    KitIcon {
                        anchors.centerIn: parent
                        name: settings.model.dark ? "moon" : "sun"
                        size: 12
                        color: "white"
                    }
                }
                TapHandler { onTapped: settings.model.toggleTheme() }
            }
            Text {
                objectName: "profile-theme-dark"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: Texts.themeDark
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
                font.pixelSize: Kit.fontSize(14)
                font.weight: settings.model.dark ? Font.Bold : Font.Normal
                color: settings.model.dark ? KitTheme.onSurface : KitTheme.muted
                TapHandler { enabled: !settings.model.dark; onTapped: settings.model.toggleTheme() }
            }
        }
    }
    // Language: the one in force; opens the picker.
    Rectangle {
        objectName: "profile-language-tile"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.fillHeight: true
        implicitHeight: Math.max(themeRow.implicitHeight, languageColumn.implicitHeight) + 2 * Kit.size(14)
        radius: Kit.size(12)
        color: languageTap.pressed ? Kit.alpha(KitTheme.onSurface, 0.06) : KitTheme.surface
        border.width: 1
        border.color: Kit.alpha(KitTheme.outline, 0.1)
        ColumnLayout {
            id: languageColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: Kit.size(12)
            spacing: Kit.size(4)
            RowLayout {
                spacing: Kit.size(6)
                KitIcon { name: "language"; size: 14; color: KitTheme.primary }
                KitText {
                    Layout.fillWidth: true
                    role: KitText.Note
                    text: Texts.languageLabel
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Kit.size(6)
                Text {
                    objectName: "profile-language-current"
                    Layout.fillWidth: true
                    text: settings.model.languageLabel
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    font.pixelSize: Kit.fontSize(14)
                    font.weight: Font.DemiBold
                    color: KitTheme.onSurface
                }
                KitIcon { name: "chevron-down"; size: 12; color: KitTheme.muted }
            }
        }
        TapHandler { id: languageTap; onTapped: settings.languageTapped() }
    }
}
