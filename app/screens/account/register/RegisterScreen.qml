import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Account.Login
import Kestrune.Account.Legal
import Kestrune.Account.Register

// The page of "/register": the sign-up form in username or e-mail mode, or in
// its place the e-mail code step. RegisterController holds the behaviour.
Item {
    id: page
    objectName: "page-register"
    property var entry
    property AppRoot appRoot
    property AccountFormsContext context
    readonly property Localizations l10n: page.context ? page.context.l10n : null

    RegisterController {
        id: controller
        objectName: "register-controller"
        context: page.context
        fromPurchase: !!(page.entry && page.entry.params && page.entry.params.fromPurchase)
        onClearCodeRequested: codeStep.clearCode()
        onFocusFirstBoxRequested: codeStep.focusFirstBox()
        onLegalDocumentRequested: (title, text) => legal.show(page, title, text, "file-lines")
    }
    LegalDocumentDialog {
        id: legal
        closeLabel: Texts.close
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
            // Down to the last laid-out row as well: a wrapped text can outgrow the layout's implicit height.
            implicitHeight: controller.showCodeStep ? Math.max(codeStep.implicitHeight, codeStep.contentBottom)
                                                    : Math.max(form.implicitHeight, signInPrompt.y + signInPrompt.height)

            ColumnLayout {
                id: form
                objectName: "register-form"
                visible: !controller.showCodeStep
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
                    NumberAnimation { target: form; property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.OutQuad }
                    SequentialAnimation {
                        PauseAnimation { duration: 100 }
                        NumberAnimation { target: formSlide; property: "y"; to: 0; duration: 300; easing.type: Easing.OutCubic }
                    }
                }

                Image {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: Kit.size(96)
                    Layout.preferredHeight: Kit.size(96)
                    source: "qrc:/assets/logo.png"
                    sourceSize.width: 1024
                    sourceSize.height: 1024
                    fillMode: Image.PreserveAspectFit
                }
                Text {
                    objectName: "register-title"
                    Layout.fillWidth: true
                    text: Texts.createAccount
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: Kit.fontSize(28)
                    font.weight: Font.Bold
                    color: KitTheme.onSurface
                }
                Text {
                    objectName: "register-subtitle"
                    Layout.fillWidth: true
                    text: Texts.startYourJourneyWith(Texts.appTitle)
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: Kit.fontSize(15)
                    color: KitTheme.muted
                }
                Text {
                    Layout.fillWidth: true
                    Layout.topMargin: Kit.size(4)
                    text: Texts.howDoYouWantToSignUp
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: Kit.fontSize(14)
                    font.weight: Font.DemiBold
                    color: KitTheme.onSurface
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Kit.size(12)
                    ModeTile {
                        objectName: "register-mode-username"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        icon: "user"
                        label: Texts.usernameLabel
                        selected: !controller.emailMode
                        onTapped: controller.selectMode(false)
                    }
                    ModeTile {
                        objectName: "register-mode-email"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        icon: "envelope"
                        label: Texts.email
                        selected: controller.emailMode
                        onTapped: controller.selectMode(true)
                    }
                }
                Rectangle {
                    id: noticeBox
                    objectName: controller.emailMode ? "register-notice-email" : "register-notice-username"
                    readonly property color tone: controller.emailMode ? KitTheme.primary : KitTheme.error
                    Layout.fillWidth: true
                    implicitHeight: notice.implicitHeight + 2 * Kit.size(12)
                    radius: Kit.size(12)
                    color: Kit.alpha(noticeBox.tone, 0.08)
                    border.width: 1
                    border.color: Kit.alpha(noticeBox.tone, 0.4)
                    RowLayout {
                        id: notice
                        anchors.fill: parent
                        anchors.margins: Kit.size(12)
                        spacing: Kit.size(10)
                        Icon {
                            Layout.alignment: Qt.AlignTop
                            name: controller.emailMode ? "circle-info" : "triangle-exclamation"
                            size: Kit.iconSize(16)
                            color: noticeBox.tone
                        }
                        Text {
                            Layout.fillWidth: true
                            text: (controller.emailMode ? Texts.resetPasswordByEmailNote : Texts.weKeepNoReadableCopy)
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: Kit.fontSize(13)
                            color: noticeBox.tone
                        }
                    }
                }
                FormField {
                    key: "register-username"
                    visible: !controller.emailMode
                    Layout.fillWidth: true
                    label: Texts.usernameLabel
                    hint: Texts.usernameFormatHint
                    icon: "user"
                    inputHints: Qt.ImhNoAutoUppercase | Qt.ImhPreferLatin
                    maximumLength: 20
                    text: controller.username
                    error: controller.usernameError
                    onEdited: value => controller.username = value
                }
                FormField {
                    key: "register-email"
                    visible: controller.emailMode
                    Layout.fillWidth: true
                    label: Texts.email
                    icon: "envelope"
                    inputHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                    text: controller.email
                    error: controller.emailError
                    onEdited: value => controller.email = value
                }
                FormField {
                    key: "register-password"
                    Layout.fillWidth: true
                    label: Texts.passwordLabel
                    icon: "lock"
                    secret: true
                    obscured: controller.obscurePassword
                    text: controller.password
                    error: controller.passwordError
                    onEdited: value => controller.password = value
                    onEyeClicked: controller.toggleObscurePassword()
                }
                FormField {
                    key: "register-confirm"
                    Layout.fillWidth: true
                    label: Texts.confirmPassword
                    icon: "lock"
                    secret: true
                    obscured: controller.obscureConfirmPassword
                    text: controller.confirmPassword
                    error: controller.confirmError
                    onEdited: value => controller.confirmPassword = value
                    onEyeClicked: controller.toggleObscureConfirmPassword()
                }
                FormField {
                    key: "register-referral-code"
                    Layout.fillWidth: true
                    label: Texts.referralCodeOptional
                    icon: "gift"
                    inputHints: Qt.ImhPreferUppercase | Qt.ImhNoPredictiveText
                    maximumLength: 32
                    text: controller.invitationCode
                    note: controller.bonusDays > 0 ? Texts.getExtraDaysFree(controller.bonusDays) : ""
                    onEdited: value => controller.invitationCode = value
                }
                TickRow {
                    objectName: "register-age"
                    Layout.fillWidth: true
                    checked: controller.ageConfirmed
                    onToggled: controller.setAgeConfirmed(!controller.ageConfirmed)
                    Text {
                        Layout.fillWidth: true
                        text: Texts.confirmAtLeast13
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(13)
                        color: KitTheme.onSurface
                    }
                }
                TickRow {
                    objectName: "register-terms"
                    Layout.fillWidth: true
                    checked: controller.termsAccepted
                    onToggled: controller.setTermsAccepted(!controller.termsAccepted)
                    Flow {
                        Layout.fillWidth: true
                        spacing: Kit.size(4)
                        Text {
                            text: Texts.iAcceptThe
                            textFormat: Text.PlainText
                            font.pixelSize: Kit.fontSize(13)
                            color: KitTheme.onSurface
                        }
                        Text {
                            objectName: "register-terms-entry"
                            text: Texts.termsOfUse
                            textFormat: Text.PlainText
                            font.pixelSize: Kit.fontSize(13)
                            font.weight: Font.DemiBold
                            font.underline: true
                            color: KitTheme.primary
                            TapHandler { onTapped: controller.openTermsOfUse() }
                        }
                        Text {
                            text: Texts.andConnector
                            textFormat: Text.PlainText
                            font.pixelSize: Kit.fontSize(13)
                            color: KitTheme.onSurface
                        }
                        Text {
                            objectName: "register-privacy-entry"
                            text: Texts.privacyPolicy
                            textFormat: Text.PlainText
                            font.pixelSize: Kit.fontSize(13)
                            font.weight: Font.DemiBold
                            font.underline: true
                            color: KitTheme.primary
                            TapHandler { onTapped: controller.openPrivacyPolicy() }
                        }
                    }
                }
                LoadingButton {
                    Layout.fillWidth: true
                    automationKey: controller.hasSession ? "register-submit" : "register-submit-plain"
                    label: (controller.emailMode ? Texts.continueAction : Texts.createAccount)
                    loading: controller.hasSession && !controller.emailMode && controller.busy
                    onClicked: controller.submitPressed()
                }
                Flow {
                    id: signInPrompt
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: parent.width
                    spacing: Kit.size(6)
                    Text {
                        text: Texts.alreadyHaveAnAccount
                        textFormat: Text.PlainText
                        font.pixelSize: Kit.fontSize(14)
                        color: KitTheme.muted
                    }
                    Text {
                        objectName: "register-sign-in"
                        text: Texts.signIn
                        textFormat: Text.PlainText
                        font.pixelSize: Kit.fontSize(14)
                        font.weight: Font.DemiBold
                        color: KitTheme.primary
                        TapHandler { onTapped: controller.signInPressed() }
                    }
                }
            }

            CodeStep {
                id: codeStep
                visible: controller.showCodeStep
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
