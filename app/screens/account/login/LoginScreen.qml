import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Account.Login

// The page of "/login": the sign-in form, or in its place the forgot-password
// flow. LoginController holds the behaviour; this only presents it.
Item {
    id: page
    objectName: "page-login"
    property var entry
    property AppRoot appRoot
    property AccountFormsContext context
    readonly property Localizations l10n: page.context ? page.context.l10n : null

    LoginController {
        id: controller
        objectName: "login-controller"
        context: page.context
        onClearCodeRequested: resetFlow.clearCode()
    }

    AccountBackdrop {
        anchors.fill: parent
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.implicitHeight + 2 * Kit.size(72)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Item {
            id: column
            readonly property real side: Math.max(Kit.size(24), (scroller.width - 480) / 2)
            x: side
            y: Kit.size(72)
            width: scroller.width - 2 * side
            implicitHeight: Math.max(form.implicitHeight * (form.visible ? 1 : 0),
                                     resetFlow.implicitHeight * (resetFlow.visible ? 1 : 0))

            ColumnLayout {
                id: form
                objectName: "login-form"
                visible: !controller.showResetFlow
                width: parent.width
                spacing: Kit.size(16)
                opacity: 0
                transform: Translate { id: formSlide; y: form.height * 0.2 }
                Component.onCompleted: entrance.start()

                ParallelAnimation {
                    id: entrance
                    // An animation leaves the offset's binding in place: without this a form
                    // that grows later (another field shown) would slide down again.
                    onFinished: formSlide.y = 0
                    // 800 ms: the fade over its first 60 %, the slide from 20 % to 80 %.
                    NumberAnimation { target: form; property: "opacity"; from: 0; to: 1; duration: 480; easing.type: Easing.OutQuad }
                    SequentialAnimation {
                        PauseAnimation { duration: 160 }
                        NumberAnimation { target: formSlide; property: "y"; to: 0; duration: 480; easing.type: Easing.OutCubic }
                    }
                }

                Image {
                    objectName: "login-logo"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: Kit.size(120)
                    Layout.preferredHeight: Kit.size(120)
                    source: "qrc:/assets/logo.png"
                    sourceSize.width: 1024
                    sourceSize.height: 1024
                    fillMode: Image.PreserveAspectFit
                }
                Text {
                    objectName: "login-title"
                    Layout.fillWidth: true
                    text: Texts.welcomeBack
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: Kit.fontSize(28)
                    font.weight: Font.Bold
                    color: KitTheme.onSurface
                }
                Text {
                    objectName: "login-subtitle"
                    Layout.fillWidth: true
                    text: Texts.pleaseLoginToContinue
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: Kit.fontSize(15)
                    color: KitTheme.muted
                }
                FormField {
                    key: "login-identifier"
                    Layout.fillWidth: true
                    Layout.topMargin: Kit.size(8)
                    label: Texts.emailOrUsername
                    icon: "user"
                    inputHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                    text: controller.identifier
                    error: controller.identifierError
                    onEdited: value => controller.identifier = value
                }
                FormField {
                    key: "login-password"
                    Layout.fillWidth: true
                    label: Texts.passwordLabel
                    icon: "lock"
                    secret: true
                    obscured: controller.obscurePassword
                    text: controller.password
                    error: controller.passwordError
                    onEdited: value => controller.password = value
                    onEyeClicked: controller.toggleObscurePassword()
                    onAccepted: controller.loginPressed()
                }
                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: Kit.size(56)
                    LoadingButton {
                        visible: controller.hasSession
                        anchors.fill: parent
                        automationKey: "login-submit"
                        label: Texts.signIn
                        loading: controller.busy
                        onClicked: controller.loginPressed()
                    }
                }
                Text {
                    objectName: "login-forgot"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: parent.width
                    text: Texts.forgotPassword
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: Kit.fontSize(14)
                    font.weight: Font.DemiBold
                    color: KitTheme.primary
                    TapHandler { onTapped: controller.openResetFlow() }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Kit.size(12)
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Kit.alpha(KitTheme.outline, 0.6) }
                    Text {
                        objectName: "login-or"
                        text: "OR"
                        textFormat: Text.PlainText
                        font.pixelSize: Kit.fontSize(12)
                        color: KitTheme.muted
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Kit.alpha(KitTheme.outline, 0.6) }
                }
                Text {
                    Layout.fillWidth: true
                    text: Texts.dontHaveAnAccount
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: Kit.fontSize(14)
                    color: KitTheme.muted
                }
                Rectangle {
                    objectName: "login-register"
                    Layout.fillWidth: true
                    implicitHeight: Math.max(Kit.size(50), registerLabel.implicitHeight + Kit.size(16))
                    radius: Kit.size(12)
                    color: "transparent"
                    border.width: 1
                    border.color: KitTheme.primary
                    Text {
                        id: registerLabel
                        anchors.centerIn: parent
                        width: parent.width - Kit.size(24)
                        text: Texts.createAccount
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(14)
                        font.weight: Font.DemiBold
                        color: KitTheme.primary
                    }
                    TapHandler { onTapped: controller.registerPressed() }
                }
            }

            ResetFlow {
                id: resetFlow
                visible: controller.showResetFlow
                width: parent.width
                controller: controller
                l10n: page.l10n
            }
        }
    }

    BackArrowButton {
        objectName: "account-back"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: Kit.size(16)
        anchors.topMargin: Kit.size(16)
        onClicked: controller.backPressed()
    }
}
