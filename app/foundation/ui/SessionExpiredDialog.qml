import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Kestrune.Kit
import Kestrune.Ui

// The session-expired prompt. The controller (appRoot.prompt) decides when it
// opens and what each button does; a barrier tap or escape dismisses it.
Popup {
    id: dialog
    objectName: "session-expired-dialog"
    required property AppRoot appRoot
    readonly property SessionExpiredPrompt prompt: appRoot.prompt
    readonly property KitTheme theme: appRoot.theme
    readonly property Localizations l10n: appRoot.l10n

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(340, (parent ? parent.width : 340) - 32)
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 24
    T.Overlay.modal: Rectangle { color: "#DD000000" }

    background: Rectangle {
        radius: 16
        color: dialog.theme.surface
    }

    onClosed: prompt.dismissed()

    function follow() {
        if (dialog.prompt.open && !dialog.opened) dialog.open()
        else if (!dialog.prompt.open && dialog.visible) dialog.close()
    }
    // It loads after the root's first frame: a prompt may be open already.
    Component.onCompleted: follow()
    Connections {
        target: dialog.prompt
        function onChanged() { dialog.follow() }
    }

    // The popup's own content, not a replaced contentItem: items with ids stay
    // out of a deferred property.
    Column {
        width: dialog.availableWidth
        spacing: 16
        // The overlay is outside the page's mirroring: follow the application.
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            radius: 32
            color: Qt.rgba(dialog.theme.primary.r, dialog.theme.primary.g, dialog.theme.primary.b, 0.15)
            Icon {
                anchors.centerIn: parent
                name: "lock"
                size: 28
                color: dialog.theme.primary
            }
            Rectangle {
                x: 38
                y: 36
                width: 20
                height: 20
                radius: 10
                color: dialog.theme.surface
                Icon {
                    anchors.centerIn: parent
                    name: "clock"
                    size: 14
                    color: dialog.theme.primary
                }
            }
        }
        Text {
            objectName: "session-expired-title"
            width: parent.width
            text: Texts.sessionExpired
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: dialog.theme.onSurface
            font.pixelSize: 20
            font.weight: Font.Bold
        }
        Text {
            objectName: "session-expired-message"
            width: parent.width
            text: Texts.yourSessionHasExpired
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: dialog.theme.onSurface
            font.pixelSize: 14
        }
        Row {
            width: parent.width
            spacing: 8
            Icon {
                id: noticeIcon
                name: "circle-info"
                size: 16
                color: dialog.theme.muted
            }
            Text {
                objectName: "session-expired-notice"
                width: parent.width - noticeIcon.width - 8
                text: Texts.sessionsExpireForSecurity
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: dialog.theme.muted
                font.pixelSize: 12
            }
        }
        Button {
            id: loginAgain
            objectName: "session-expired-login-again"
            width: parent.width
            highlighted: true
            contentItem: Row {
                spacing: 8
                leftPadding: (loginAgain.availableWidth - implicitWidth) / 2
                Icon {
                    name: "right-to-bracket"
                    size: 16
                    color: dialog.theme.onPrimary
                }
                Text {
                    text: Texts.loginAgain
                    textFormat: Text.PlainText
                    color: dialog.theme.onPrimary
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }
            background: Rectangle {
                radius: 10
                color: dialog.theme.primary
            }
            onClicked: dialog.prompt.loginAgain()
        }
        Button {
            objectName: "session-expired-cancel"
            width: parent.width
            visible: dialog.prompt.hasStoredConfig
            contentItem: Text {
                text: Texts.cancel
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                color: dialog.theme.onSurface
                font.pixelSize: 14
            }
            background: Rectangle {
                radius: 10
                color: "transparent"
                border.color: dialog.theme.outline
            }
            onClicked: dialog.prompt.cancel()
        }
        Button {
            objectName: "session-expired-skip"
            width: parent.width
            flat: true
            contentItem: Text {
                text: "Skip"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                color: dialog.theme.muted
                font.pixelSize: 14
            }
            onClicked: dialog.prompt.skip()
        }
    }
}
