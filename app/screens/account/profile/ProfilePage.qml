pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Account.User
import Kestrune.Account.Profile

// The profile tab ("/profile"): the account card or the sign-in card with the
// account areas, theme and language, help, about and the logout. From 1000 the
// cards take a left column of 4 shares and the rest 7; about and help sit side
// by side from 540.
RefreshablePage {
    id: page
    objectName: "page-profile"
    property var entry
    property AppRoot appRoot
    property AccountContext context
    readonly property string localeName: page.appRoot && page.appRoot.l10n ? page.appRoot.l10n.localeName : ""
    // The login guide's glow, 0..1 and back while the guide runs.
    property real glow: 0
    property var languagePicker: null
    readonly property real gap: Kit.size(16)
    readonly property bool wide: profileModel.sideBySide(content.width, 1000)
    readonly property real cardsWidth: wide ? (content.width - gap) * 4 / 11 : content.width
    readonly property real restWidth: wide ? (content.width - gap) * 7 / 11 : content.width
    readonly property bool aboutBesideHelp: profileModel.sideBySide(restWidth, 540)
    readonly property real halfRest: aboutBesideHelp ? (restWidth - gap) / 2 : restWidth

    refreshAction: () => profileModel.refresh()

    ProfilePageModel {
        id: profileModel
        objectName: "profile-model"
        context: page.context
        view: page
        localeName: page.localeName
        showLoginGuide: !!(page.entry && page.entry.params && page.entry.params.showLoginGuide)
        onDocumentReady: (title, text, icon) => page.showDocument(title, text, icon)
        onLanguageChosen: if (page.languagePicker) page.languagePicker.close()
    }

    SequentialAnimation {
        running: profileModel.showLoginGuide && profileModel.guideRunning
        loops: Animation.Infinite
        NumberAnimation { target: page; property: "glow"; to: 1; duration: 1200; easing.type: Easing.InOutQuad }
        NumberAnimation { target: page; property: "glow"; to: 0; duration: 1200; easing.type: Easing.InOutQuad }
    }

    function showDocument(title, text, icon) {
        dialogs.documentText = text
        Kit.showAppDialog(page, {
            objectName: "profile-document-dialog",
            title: title,
            icon: icon,
            content: dialogs.documentContent,
            button: { label: Texts.close, objectName: "profile-document-close" }
        })
    }
    function openLanguagePicker() {
        Kit.selectionHaptic()
        page.languagePicker = Kit.showAppDialog(page, {
            objectName: "profile-language-picker",
            title: Texts.selectLanguage,
            icon: "language",
            content: dialogs.pickerContent,
            heightFraction: 0.8,
            button: { label: Texts.close, objectName: "profile-language-close" }
        })
    }
    ProfileDialogs {
        id: dialogs
        pageModel: profileModel
    }

    function openLogoutDialog() {
        if (!profileModel.tapLogout()) return
        Kit.showAppDialog(page, {
            objectName: "profile-logout-dialog",
            title: Texts.logoutLabel,
            icon: "right-from-bracket",
            accent: KitTheme.error,
            message: profileModel.logoutMessage(),
            secondButton: { label: Texts.cancel, objectName: "profile-logout-cancel" },
            button: { label: Texts.logoutLabel, destructive: true, objectName: "profile-logout-confirm",
                      onPressed: sheet => { sheet.close(); profileModel.confirmLogout() } }
        })
    }

    ColumnLayout {
        id: content
        spacing: page.gap

        Text {
            objectName: "profile-unavailable"
            visible: !profileModel.hasProvider
            Layout.fillWidth: true
            Layout.topMargin: Kit.size(120)
            text: Texts.serviceUnavailable
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: KitTheme.onSurface
        }

        // Header: title, the account page when signed in, refresh.
        RowLayout {
            visible: profileModel.hasProvider
            Layout.fillWidth: true
            spacing: Kit.size(8)
            KitText {
                objectName: "profile-title"
                Layout.fillWidth: true
                role: KitText.Title
                text: Texts.profileLabel
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
            }
            Button {
                objectName: "profile-account-button"
                visible: profileModel.signedIn
                flat: true
                onClicked: profileModel.openRoute("/user")
                contentItem: Text {
                    text: Texts.userInfo
                    textFormat: Text.PlainText
                    font.pixelSize: Kit.fontSize(14)
                    font.weight: Font.DemiBold
                    color: KitTheme.primary
                }
                background: Item {}
            }
            ToolButton {
                objectName: "profile-refresh"
                ToolTip.visible: hovered
                ToolTip.text: Texts.refresh
                onClicked: profileModel.refresh()
                contentItem: KitIcon { name: "arrows-rotate"; size: 18; color: KitTheme.primary }
                background: Item {}
            }
        }

        GridLayout {
            objectName: "profile-sections"
            visible: profileModel.hasProvider
            Layout.fillWidth: true
            columns: page.wide ? 2 : 1
            columnSpacing: page.gap
            rowSpacing: page.gap

            // The cards: the sign-in card under the grid, or the membership card holding it.
            ColumnLayout {
                objectName: "profile-cards"
                Layout.preferredWidth: page.cardsWidth
                Layout.maximumWidth: page.cardsWidth
                Layout.alignment: Qt.AlignTop
                spacing: page.gap

                AccountAreasGrid {
                    visible: !profileModel.signedIn
                    Layout.fillWidth: true
                    model: profileModel
                }
                ProfileSignInCard {
                    visible: !profileModel.signedIn
                    Layout.fillWidth: true
                    model: profileModel
                    glow: page.glow
                }
                ProfileMembershipCard {
                    visible: profileModel.signedIn
                    Layout.fillWidth: true
                    model: profileModel
                }
            }

            // Settings, about beside help, the logout.
            ColumnLayout {
                objectName: "profile-rest"
                Layout.preferredWidth: page.restWidth
                Layout.maximumWidth: page.restWidth
                Layout.alignment: Qt.AlignTop
                spacing: page.gap

                SectionHeading { Layout.fillWidth: true; horizontalAlignment: Text.AlignLeft; text: Texts.settingsLabel }
                ProfileSettingsRow {
                    Layout.fillWidth: true
                    model: profileModel
                    onLanguageTapped: page.openLanguagePicker()
                }

                GridLayout {
                    Layout.fillWidth: true
                    columns: page.aboutBesideHelp ? 2 : 1
                    columnSpacing: page.gap
                    rowSpacing: page.gap
                    ColumnLayout {
                        objectName: "profile-about-section"
                        Layout.preferredWidth: page.halfRest
                        Layout.maximumWidth: page.halfRest
                        Layout.alignment: Qt.AlignTop
                        spacing: Kit.size(10)
                        SectionHeading { Layout.fillWidth: true; horizontalAlignment: Text.AlignLeft; text: Texts.aboutLabel }
                        ProfileActionRow {
                            objectName: "profile-rate-speed"
                            visible: profileModel.signedIn
                            icon: "gauge-high"
                            title: Texts.rateTheSpeed
                            onTapped: profileModel.openSpeedRating()
                        }
                        ProfileActionRow {
                            objectName: "profile-website"
                            icon: "globe"
                            title: Texts.officialWebsite
                            onTapped: profileModel.openWebsite()
                        }
                        ActionTile {
                            objectName: "profile-about-card"
                            Layout.fillWidth: true
                            icon: "circle-info"
                            title: Texts.aboutApp(Texts.appTitle)
                            expanded: profileModel.aboutExpanded
                            onTapped: profileModel.tapAboutCard()
                            ColumnLayout {
                                width: parent ? parent.width : 0
                                spacing: Kit.size(10)
                                RowLayout {
                                    spacing: Kit.size(12)
                                    Image {
                                        source: "qrc:/assets/logo.png"
                                        sourceSize.width: Kit.size(44)
                                        sourceSize.height: Kit.size(44)
                                        Layout.preferredWidth: Kit.size(44)
                                        Layout.preferredHeight: Kit.size(44)
                                    }
                                    ColumnLayout {
                                        spacing: Kit.size(2)
                                        Text {
                                            text: Texts.appTitle
                                            textFormat: Text.PlainText
                                            font.pixelSize: Kit.fontSize(16)
                                            font.weight: Font.Bold
                                            color: KitTheme.onSurface
                                        }
                                        KitText {
                                            objectName: "profile-version-line"
                                            visible: profileModel.versionLine !== ""
                                            role: KitText.Note
                                            text: profileModel.versionLine
                                        }
                                    }
                                }
                                KitText {
                                    Layout.fillWidth: true
                                    role: KitText.Caption
                                    text: Texts.appRunsOnSecurityProtocol(Texts.appTitle)
                                    horizontalAlignment: Text.AlignLeft
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }
                    ColumnLayout {
                        objectName: "profile-help-section"
                        Layout.preferredWidth: page.halfRest
                        Layout.maximumWidth: page.halfRest
                        Layout.alignment: Qt.AlignTop
                        spacing: Kit.size(10)
                        SectionHeading { Layout.fillWidth: true; horizontalAlignment: Text.AlignLeft; text: Texts.helpLabel }
                        ProfileActionRow {
                            objectName: "profile-user-agreement"
                            icon: "newspaper"
                            title: Texts.termsOfUse
                            onTapped: profileModel.openLegalDocument("user_agreement")
                        }
                        ProfileActionRow {
                            objectName: "profile-privacy-policy"
                            icon: "shield-halved"
                            title: Texts.privacyPolicy
                            onTapped: profileModel.openLegalDocument("privacy_policy")
                        }
                        ProfileActionRow {
                            objectName: "profile-support"
                            icon: "headset"
                            title: Texts.support
                            dot: profileModel.supportUnread
                            onTapped: profileModel.openSupport()
                        }
                    }
                }

                ProfileActionRow {
                    objectName: "profile-logout"
                    visible: profileModel.signedIn
                    icon: "right-from-bracket"
                    title: Texts.logoutLabel
                    tint: KitTheme.error
                    titleColor: KitTheme.error
                    onTapped: page.openLogoutDialog()
                }
            }
        }
    }
}
