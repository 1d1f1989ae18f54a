import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Account.Profile

// Signed out: the way to the login page, guided when sent here to sign in.
Item {
    id: card
    required property ProfilePageModel model
    // The login guide's glow, 0..1.
    property real glow: 0
    objectName: "profile-sign-in-card"
    implicitHeight: signInRow.implicitHeight + 2 * Kit.size(16)
    Rectangle {
        anchors.fill: parent
        radius: Kit.size(16)
        color: "transparent"
        border.width: card.model.showLoginGuide ? Kit.size(6) * card.glow : 0
        border.color: Kit.alpha(KitTheme.primary, 0.3 * card.glow)
        anchors.margins: -Kit.size(4)
    }
    Rectangle {
        anchors.fill: parent
        radius: Kit.size(14)
        color: KitTheme.surface
        border.width: 1
        border.color: Kit.alpha(KitTheme.outline, 0.1)
    }
    RowLayout {
        id: signInRow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: Kit.size(16)
        spacing: Kit.size(14)
        Item {
            implicitWidth: Kit.size(56)
            implicitHeight: Kit.size(56)
            Canvas {
                id: ring
                objectName: "profile-login-ring"
                visible: card.model.showLoginGuide
                anchors.fill: parent
                property real t: card.glow
                onTChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    const palette = ["#FF6B6B", "#FFA500", "#FFD700", "#4ECDC4", "#45B7D1", "#96CEB4"]
                    ctx.lineWidth = 2.5
                    ctx.lineCap = "round"
                    const r = (width - 8) / 2
                    for (let j = 0; j < 16; ++j) {
                        ctx.globalAlpha = 0.7 + 0.3 * ((j / 16 + t) % 1)
                        ctx.strokeStyle = palette[j % 6]
                        const start = j * 0.39 + t * 2 * 3.14159
                        ctx.beginPath()
                        ctx.arc(width / 2, height / 2, r, start, start + 0.15, false)
                        ctx.stroke()
                    }
                }
            }
            Rectangle {
                anchors.centerIn: parent
                width: Kit.size(48)
                height: width
                radius: width / 2
                color: Kit.alpha(KitTheme.primary, 0.15)
                KitIcon { anchors.centerIn: parent; name: "user"; size: 20; color: KitTheme.primary }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Kit.size(2)
            KitText {
                Layout.fillWidth: true
                role: KitText.Heading
                text: Texts.guestLabel
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
            }
            KitText {
                Layout.fillWidth: true
                role: KitText.Caption
                text: Texts.pleaseLoginToContinue
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
            }
        }
        KitIcon { name: "chevron-right"; size: 14; color: KitTheme.muted }
    }
    Rectangle {
        objectName: "profile-login-glow"
        visible: card.model.showLoginGuide
        anchors.fill: parent
        radius: Kit.size(14)
        color: "transparent"
        border.width: 2
        border.color: Kit.alpha(KitTheme.primary, 0.5 * card.glow)
    }
    TapHandler { onTapped: card.model.tapSignInCard() }
}
