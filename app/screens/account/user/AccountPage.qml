pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Account.User

// The page of "/user": the signed-in account's details with copy actions, and
// in their place the deletion steps (the warning with the password, then for an
// e-mail account the mailed code). Nobody signed in: the page leaves for the
// profile tab's sign-in guide.
Rectangle {
    id: page
    objectName: "page-account"
    property var entry
    property AppRoot appRoot
    property AccountContext context
    readonly property string localeName: page.appRoot && page.appRoot.l10n ? page.appRoot.l10n.localeName : ""
    // The deletion view's entrance: fade and slide from one width to the right.
    property real stepIn: 1

    color: KitTheme.background

    AccountPageModel {
        id: accountModel
        objectName: "account-model"
        context: page.context
        localeName: page.localeName
        onDeletionStepEntered: { page.stepIn = 0; stepForward.restart() }
        onDeletionLeft: { stepBack.stop(); stepForward.stop(); page.stepIn = 1 }
        onFocusFirstBox: if (page.codeInput) page.codeInput.focusFirstBox()
        onClearCode: if (page.codeInput) page.codeInput.clearCode()
    }
    Component.onCompleted: Kit.refreshMetrics(page)

    NumberAnimation {
        id: stepForward
        target: page; property: "stepIn"; to: 1; duration: 600
        easing.type: Easing.OutCubic
    }
    NumberAnimation {
        id: stepBack
        target: page; property: "stepIn"; to: 0; duration: 600
        easing.type: Easing.OutCubic
        onFinished: { accountModel.backFromCode(); stepForward.restart() }
    }
    property var codeInput: null

    Text {
        objectName: "account-unavailable"
        visible: !accountModel.hasProvider
        anchors.centerIn: parent
        width: parent.width - 2 * Kit.size(24)
        text: Texts.serviceUnavailable
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: KitTheme.onSurface
    }

    // One detail row: icon, label over value, optional copy.
    component DetailRow: RowLayout {
        id: detail
        property string icon
        property string label
        property string value
        property color valueColor: KitTheme.onSurface
        property bool copyable: false
        signal copyTapped()
        Layout.fillWidth: true
        spacing: Kit.size(12)
        KitIcon { Layout.alignment: Qt.AlignVCenter; name: detail.icon; size: 18; color: KitTheme.primary }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Kit.size(2)
            Text {
                Layout.fillWidth: true
                text: detail.label
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                font.pixelSize: Kit.fontSize(12)
                color: KitTheme.muted
            }
            Text {
                objectName: detail.objectName + "-value"
                Layout.fillWidth: true
                text: detail.value
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                maximumLineCount: 2
                wrapMode: Text.WrapAnywhere
                elide: Text.ElideRight
                font.pixelSize: Kit.fontSize(15)
                font.weight: Font.DemiBold
                color: detail.valueColor
            }
        }
        Item {
            objectName: detail.objectName + "-copy"
            visible: detail.copyable
            implicitWidth: Kit.size(32)
            implicitHeight: Kit.size(32)
            KitIcon { anchors.centerIn: parent; name: "copy"; size: 16; color: KitTheme.primary }
            TapHandler { onTapped: detail.copyTapped() }
        }
    }
    component Divider: Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Kit.alpha(KitTheme.outline, 0.1) }

    // ---- the details ----
    ColumnLayout {
        objectName: "account-details"
        visible: accountModel.hasProvider && accountModel.signedIn && !accountModel.showDeletionView
        anchors.fill: parent
        anchors.margins: Kit.size(16)
        spacing: Kit.size(12)

        RowLayout {
            Layout.fillWidth: true
            spacing: Kit.size(8)
            BackArrowButton {
                objectName: "account-back"
                onClicked: page.appRoot.router.pop()
            }
            Text {
                Layout.fillWidth: true
                text: Texts.userInfo
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                font.pixelSize: Kit.fontSize(22)
                font.weight: Font.Bold
                color: KitTheme.onSurface
            }
        }

        Flickable {
            id: detailsScroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: detailsColumn.implicitHeight + Kit.size(24)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ColumnLayout {
                id: detailsColumn
                width: Math.min(720, detailsScroll.width)
                x: (detailsScroll.width - width) / 2
                spacing: Kit.size(16)

                // Avatar, ring and glow in the membership's colours, the name under it.
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: Kit.size(8)
                    spacing: Kit.size(10)
                    Item {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: Kit.size(88)
                        implicitHeight: Kit.size(88)
                        Rectangle {
                            anchors.centerIn: parent
                            width: parent.width + Kit.size(12)
                            height: width
                            radius: width / 2
                            color: accountModel.glowColor
                        }
                        Rectangle {
                            objectName: "account-avatar"
                            anchors.fill: parent
                            radius: width / 2
                            color: Kit.alpha(KitTheme.primary, 0.15)
                            border.width: Kit.size(3)
                            border.color: accountModel.ringColor
                            Text {
                                objectName: "account-avatar-initial"
                                visible: !accountModel.isGuest
                                anchors.centerIn: parent
                                text: accountModel.avatarText
                                textFormat: Text.PlainText
                                font.pixelSize: Kit.fontSize(34)
                                font.weight: Font.Bold
                                color: KitTheme.primary
                            }
                            KitIcon {
                                visible: accountModel.isGuest
                                anchors.centerIn: parent
                                name: "user"
                                size: 32
                                color: KitTheme.primary
                            }
                        }
                        Rectangle {
                            objectName: "account-star-badge"
                            visible: accountModel.showStar
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            width: Kit.size(26)
                            height: width
                            radius: width / 2
                            color: "#FFD700"
                            border.width: 2
                            border.color: KitTheme.surface
                            KitIcon { anchors.centerIn: parent; name: "star"; size: 12; color: "white" }
                        }
                    }
                    Text {
                        objectName: "account-display-name"
                        Layout.fillWidth: true
                        text: accountModel.displayName
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        font.pixelSize: Kit.fontSize(20)
                        font.weight: Font.Bold
                        color: KitTheme.onSurface
                    }
                }

                SectionHeading { Layout.fillWidth: true; horizontalAlignment: Text.AlignLeft; text: Texts.accountInformation }
                Rectangle {
                    objectName: "account-info-card"
                    Layout.fillWidth: true
                    implicitHeight: rows.implicitHeight + 2 * Kit.size(16)
                    radius: Kit.size(12)
                    color: KitTheme.surface
                    border.width: 1
                    border.color: Kit.alpha(KitTheme.outline, 0.1)
                    ColumnLayout {
                        id: rows
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: Kit.size(16)
                        spacing: Kit.size(12)
                        DetailRow { objectName: "account-row-name"; icon: "user"; label: Texts.nameLabel; value: accountModel.displayName }
                        Divider {}
                        DetailRow {
                            objectName: "account-row-login"
                            icon: accountModel.usernameAccount ? "user" : "envelope"
                            label: (accountModel.usernameAccount ? Texts.usernameLabel : Texts.email)
                            value: accountModel.loginValue
                        }
                        Divider {}
                        DetailRow {
                            objectName: "account-row-id"
                            icon: "key"
                            label: Texts.uidLabel
                            value: accountModel.maskedUserId
                            copyable: true
                            onCopyTapped: accountModel.copyUserId()
                        }
                        Divider {}
                        DetailRow { objectName: "account-row-registered"; icon: "calendar"; label: Texts.registeredLabel; value: accountModel.registered }
                        Divider { visible: accountModel.referral !== "" }
                        DetailRow {
                            objectName: "account-row-referral"
                            visible: accountModel.referral !== ""
                            icon: "user-group"
                            label: Texts.referral
                            value: accountModel.referral
                            valueColor: "#E91E63"
                            copyable: true
                            onCopyTapped: accountModel.copyReferral()
                        }
                        Divider {}
                        DetailRow {
                            objectName: "account-row-membership"
                            icon: "circle-check"
                            label: Texts.membershipStatus
                            value: (accountModel.active ? Texts.statusActive : Texts.expiredLabel)
                            valueColor: accountModel.statusColor
                        }
                    }
                }

                Rectangle {
                    objectName: "account-delete-card"
                    Layout.fillWidth: true
                    implicitHeight: deleteRow.implicitHeight + 2 * Kit.size(16)
                    radius: Kit.size(12)
                    color: deleteTap.pressed ? Kit.alpha(KitTheme.error, 0.16) : Kit.alpha(KitTheme.error, 0.08)
                    border.width: 1
                    border.color: Kit.alpha(KitTheme.error, 0.3)
                    RowLayout {
                        id: deleteRow
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.margins: Kit.size(16)
                        spacing: Kit.size(12)
                        KitIcon { name: "trash-can"; size: 18; color: KitTheme.error }
                        Text {
                            Layout.fillWidth: true
                            text: Texts.deleteAccount
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            font.pixelSize: Kit.fontSize(15)
                            font.weight: Font.DemiBold
                            color: KitTheme.error
                        }
                        KitIcon { name: "chevron-right"; size: 14; color: KitTheme.error }
                    }
                    TapHandler { id: deleteTap; onTapped: accountModel.openAccountDeletion() }
                }
            }
        }
    }

    // ---- the deletion steps ----
    Rectangle {
        objectName: "account-deletion"
        visible: accountModel.hasProvider && accountModel.signedIn && accountModel.showDeletionView
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: Kit.alpha(KitTheme.error, KitTheme.background.hslLightness < 0.5 ? 0.18 : 0.10) }
            GradientStop { position: 1; color: KitTheme.background }
        }

        BackArrowButton {
            objectName: "deletion-back"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.margins: Kit.size(16)
            z: 1
            onClicked: accountModel.showCodeStep ? stepBack.restart() : accountModel.leaveDeletion()
        }

        Flickable {
            id: stepScroll
            anchors.fill: parent
            anchors.topMargin: Kit.size(56)
            contentHeight: stepColumn.implicitHeight + Kit.size(32)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            opacity: page.stepIn
            ColumnLayout {
                id: stepColumn
                width: Math.min(520, stepScroll.width - 2 * Kit.size(24))
                x: (stepScroll.width - width) / 2 + (1 - page.stepIn) * stepScroll.width * (page.LayoutMirroring.enabled ? -1 : 1)
                spacing: Kit.size(16)

                // Warning step.
                ColumnLayout {
                    objectName: "deletion-warning-step"
                    visible: !accountModel.showCodeStep
                    Layout.fillWidth: true
                    spacing: Kit.size(16)
                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: Kit.size(80)
                        implicitHeight: Kit.size(80)
                        radius: width / 2
                        color: Kit.alpha(KitTheme.error, 0.12)
                        KitIcon { anchors.centerIn: parent; name: "trash-can"; size: 34; color: KitTheme.error }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: Texts.deleteAccount
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(22)
                        font.weight: Font.Bold
                        color: KitTheme.error
                    }
                    Text {
                        Layout.fillWidth: true
                        text: Texts.permanentDeletionWarning
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(14)
                        color: KitTheme.muted
                    }
                    Rectangle {
                        objectName: "delete-warning-box"
                        Layout.fillWidth: true
                        implicitHeight: warningColumn.implicitHeight + 2 * Kit.size(14)
                        radius: Kit.size(12)
                        color: Kit.alpha(KitTheme.error, 0.08)
                        border.width: 1
                        border.color: Kit.alpha(KitTheme.error, 0.3)
                        ColumnLayout {
                            id: warningColumn
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.margins: Kit.size(14)
                            spacing: Kit.size(8)
                            RowLayout {
                                spacing: Kit.size(8)
                                KitIcon { name: "triangle-exclamation"; size: 16; color: KitTheme.error }
                                Text {
                                    text: Texts.warning
                                    textFormat: Text.PlainText
                                    font.pixelSize: Kit.fontSize(15)
                                    font.weight: Font.Bold
                                    color: KitTheme.error
                                }
                            }
                            Text {
                                Layout.fillWidth: true
                                text: Texts.deleteAccountDataWarning
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                wrapMode: Text.Wrap
                                font.pixelSize: Kit.fontSize(13)
                                color: KitTheme.onSurface
                            }
                        }
                    }
                    Rectangle {
                        objectName: "delete-username-notice"
                        visible: accountModel.usernameAccount
                        Layout.fillWidth: true
                        implicitHeight: noticeRow.implicitHeight + 2 * Kit.size(14)
                        radius: Kit.size(12)
                        color: Kit.alpha(KitTheme.primary, 0.08)
                        border.width: 1
                        border.color: Kit.alpha(KitTheme.primary, 0.25)
                        RowLayout {
                            id: noticeRow
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.margins: Kit.size(14)
                            spacing: Kit.size(10)
                            KitIcon { Layout.alignment: Qt.AlignTop; name: "circle-info"; size: 16; color: KitTheme.primary }
                            Text {
                                Layout.fillWidth: true
                                text: Texts.usernameAccountDeleteNote
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                wrapMode: Text.Wrap
                                font.pixelSize: Kit.fontSize(13)
                                color: KitTheme.onSurface
                            }
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Kit.size(6)
                        Text {
                            text: Texts.passwordLabel
                            textFormat: Text.PlainText
                            font.pixelSize: Kit.fontSize(13)
                            color: KitTheme.muted
                        }
                        TextField {
                            id: passwordField
                            objectName: "delete-password"
                            Layout.fillWidth: true
                            echoMode: TextInput.Password
                            passwordCharacter: "\u2022"
                            placeholderText: Texts.enterPasswordToConfirm
                            leftPadding: Kit.size(40)
                            color: KitTheme.onSurface
                            placeholderTextColor: KitTheme.muted
                            font.pixelSize: Kit.fontSize(15)
                            text: accountModel.password
                            onTextEdited: accountModel.password = text
                            background: Rectangle {
                                implicitHeight: Kit.size(48)
                                radius: Kit.size(10)
                                color: KitTheme.surface
                                border.width: 1
                                border.color: passwordField.activeFocus ? KitTheme.error : Kit.alpha(KitTheme.outline, 0.3)
                            }
                            KitIcon {
                                anchors.left: parent.left
                                anchors.leftMargin: Kit.size(14)
                                anchors.verticalCenter: parent.verticalCenter
                                name: "lock"
                                size: 14
                                color: KitTheme.muted
                            }
                        }
                    }
                    LoadingButton {
                        automationKey: "delete-continue"
                        Layout.fillWidth: true
                        label: (accountModel.usernameAccount ? Texts.deleteMyAccount : Texts.sendVerificationCode)
                        loading: accountModel.busy
                        enabled: accountModel.canContinue
                        color: accountModel.canContinue || accountModel.busy ? KitTheme.error : Kit.alpha(KitTheme.error, 0.4)
                        onClicked: accountModel.continueDeletion()
                    }
                    Button {
                        objectName: "delete-cancel"
                        Layout.alignment: Qt.AlignHCenter
                        flat: true
                        onClicked: accountModel.leaveDeletion()
                        contentItem: Text {
                            text: Texts.cancel
                            textFormat: Text.PlainText
                            font.pixelSize: Kit.fontSize(14)
                            color: KitTheme.muted
                        }
                        background: Item {}
                    }
                }

                // Code step.
                ColumnLayout {
                    objectName: "deletion-code-step"
                    visible: accountModel.showCodeStep
                    Layout.fillWidth: true
                    spacing: Kit.size(14)
                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: Kit.size(80)
                        implicitHeight: Kit.size(80)
                        radius: width / 2
                        color: Kit.alpha(KitTheme.error, 0.12)
                        KitIcon { anchors.centerIn: parent; name: "envelope"; size: 34; color: KitTheme.error }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: Texts.verifyEmail
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(22)
                        font.weight: Font.Bold
                        color: KitTheme.onSurface
                    }
                    Text {
                        Layout.fillWidth: true
                        text: Texts.sentSixDigitCodeTo
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        color: KitTheme.muted
                    }
                    Text {
                        objectName: "deletion-email"
                        Layout.fillWidth: true
                        text: Texts.emailAddressLine(accountModel.email)
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WrapAnywhere
                        font.weight: Font.DemiBold
                        color: KitTheme.error
                    }
                    Text {
                        Layout.fillWidth: true
                        text: Texts.emailMayTakeFewMinutes
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font.italic: true
                        font.pixelSize: Kit.fontSize(12)
                        color: KitTheme.muted
                    }
                    VerificationCodeInput {
                        id: boxes
                        objectName: "delete-code"
                        Layout.alignment: Qt.AlignHCenter
                        accent: KitTheme.error
                        error: accountModel.codeError !== ""
                        Component.onCompleted: page.codeInput = boxes
                        onChanged: accountModel.codeEdited()
                        onCompleted: code => accountModel.verify(code)
                    }
                    Text {
                        objectName: "delete-code-error"
                        visible: accountModel.codeError !== ""
                        Layout.fillWidth: true
                        text: accountModel.codeError
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        color: KitTheme.error
                    }
                    LoadingButton {
                        automationKey: "delete-verify"
                        Layout.fillWidth: true
                        label: Texts.deleteMyAccount
                        loading: accountModel.busy
                        color: KitTheme.error
                        onClicked: accountModel.verifyFromButton(boxes.joinCodeDigits())
                    }
                    Text {
                        objectName: "delete-resend"
                        Layout.fillWidth: true
                        text: accountModel.resendCountdown <= 0
                              ? Texts.resendCode
                              : Texts.resendCodeIn(accountModel.resendCountdown)
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: Kit.fontSize(14)
                        font.weight: accountModel.resendCountdown <= 0 ? Font.DemiBold : Font.Normal
                        color: accountModel.resendCountdown <= 0 ? KitTheme.error : KitTheme.muted
                        opacity: accountModel.resendCountdown <= 0 ? 1 : 0.6
                        TapHandler { enabled: accountModel.resendCountdown <= 0; onTapped: accountModel.resendCode() }
                    }
                }
            }
        }
    }
}
