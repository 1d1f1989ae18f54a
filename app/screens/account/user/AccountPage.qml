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
    readonly property var codeInput: codeStep.codeInput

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
            KitText {
                Layout.fillWidth: true
                role: KitText.Title
                text: Texts.userInfo
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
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

                AccountAvatar {
                    Layout.fillWidth: true
                    Layout.topMargin: Kit.size(8)
                    model: accountModel
                }

                SectionHeading { Layout.fillWidth: true; horizontalAlignment: Text.AlignLeft; text: Texts.accountInformation }
                AccountInfoCard {
                    Layout.fillWidth: true
                    model: accountModel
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
                        KitText {
                            Layout.fillWidth: true
                            role: KitText.Value
                            text: Texts.deleteAccount
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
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

                AccountDeletionWarningStep {
                    visible: !accountModel.showCodeStep
                    Layout.fillWidth: true
                    model: accountModel
                }
                AccountDeletionCodeStep {
                    id: codeStep
                    visible: accountModel.showCodeStep
                    Layout.fillWidth: true
                    model: accountModel
                }
            }
        }
    }
}
