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

    // One tappable row: glyph, title, and a chevron or the given trailing item.
    component ActionRow: Rectangle {
        id: actionRow
        property string icon
        property string title
        property color tint: Kit.alpha(KitTheme.onSurface, 0.7)
        property color titleColor: KitTheme.onSurface
        property bool dot: false
        signal tapped()
        Layout.fillWidth: true
        implicitHeight: Kit.size(52)
        radius: Kit.size(12)
        color: rowTap.pressed ? Kit.alpha(KitTheme.onSurface, 0.06) : KitTheme.surface
        border.width: 1
        border.color: Kit.alpha(KitTheme.outline, 0.1)
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Kit.size(16)
            anchors.rightMargin: Kit.size(16)
            spacing: Kit.size(12)
            KitIcon { name: actionRow.icon; size: 18; color: actionRow.tint }
            Text {
                Layout.fillWidth: true
                text: actionRow.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                font.pixelSize: Kit.fontSize(15)
                color: actionRow.titleColor
            }
            Rectangle {
                objectName: actionRow.objectName + "-dot"
                visible: actionRow.dot
                implicitWidth: Kit.size(8)
                implicitHeight: Kit.size(8)
                radius: width / 2
                color: KitTheme.error
            }
            KitIcon { name: "chevron-right"; size: 14; color: KitTheme.muted }
        }
        TapHandler { id: rowTap; onTapped: actionRow.tapped() }
    }

    // The account areas; the page gives their labels and hears the taps.
    component MenuGrid: GridLayout {
        id: grid
        property var entries: []
        signal open(string route)
        columnSpacing: Kit.size(10)
        rowSpacing: Kit.size(10)
        Repeater {
            model: grid.entries
            Rectangle {
                id: tile
                required property var modelData
                objectName: modelData.key
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: tileColumn.implicitHeight + 2 * Kit.size(14)
                radius: Kit.size(12)
                color: tileTap.pressed ? Kit.alpha(KitTheme.primary, 0.14) : KitTheme.surface
                border.width: 1
                border.color: Kit.alpha(KitTheme.outline, 0.1)
                ColumnLayout {
                    id: tileColumn
                    anchors.centerIn: parent
                    width: parent.width - 2 * Kit.size(8)
                    spacing: Kit.size(6)
                    KitIcon { Layout.alignment: Qt.AlignHCenter; name: tile.modelData.icon; size: 22; color: KitTheme.primary }
                    Text {
                        Layout.fillWidth: true
                        text: tile.modelData.label
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        font.pixelSize: Kit.fontSize(13)
                        color: KitTheme.onSurface
                    }
                }
                TapHandler { id: tileTap; onTapped: grid.open(tile.modelData.route) }
            }
        }
    }
    readonly property var menuEntries: [
        { key: "profile-wallet-entry", label: Texts.wallet, icon: "wallet", route: "/wallet" },
        { key: "profile-referral-entry", label: Texts.referral, icon: "user-plus", route: "/referral" },
        { key: "profile-orders-entry", label: Texts.orders, icon: "receipt", route: "/order" },
        { key: "profile-devices-entry", label: Texts.devicesLabel, icon: "laptop", route: "/device" } ]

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
            Text {
                objectName: "profile-title"
                Layout.fillWidth: true
                text: Texts.profileLabel
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                font.pixelSize: Kit.fontSize(22)
                font.weight: Font.Bold
                color: KitTheme.onSurface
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

                MenuGrid {
                    id: signedOutGrid
                    visible: !profileModel.signedIn
                    Layout.fillWidth: true
                    columns: profileModel.menuColumns(signedOutGrid.width)
                    entries: page.menuEntries
                    onOpen: route => profileModel.openRoute(route)
                }

                // Signed out: the way to the login page, guided when sent here to sign in.
                Item {
                    objectName: "profile-sign-in-card"
                    visible: !profileModel.signedIn
                    Layout.fillWidth: true
                    implicitHeight: signInRow.implicitHeight + 2 * Kit.size(16)
                    Rectangle {
                        anchors.fill: parent
                        radius: Kit.size(16)
                        color: "transparent"
                        border.width: profileModel.showLoginGuide ? Kit.size(6) * page.glow : 0
                        border.color: Kit.alpha(KitTheme.primary, 0.3 * page.glow)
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
                                visible: profileModel.showLoginGuide
                                anchors.fill: parent
                                property real t: page.glow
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
                            Text {
                                Layout.fillWidth: true
                                text: Texts.guestLabel
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                elide: Text.ElideRight
                                font.pixelSize: Kit.fontSize(16)
                                font.weight: Font.DemiBold
                                color: KitTheme.onSurface
                            }
                            Text {
                                Layout.fillWidth: true
                                text: Texts.pleaseLoginToContinue
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                elide: Text.ElideRight
                                font.pixelSize: Kit.fontSize(13)
                                color: KitTheme.muted
                            }
                        }
                        KitIcon { name: "chevron-right"; size: 14; color: KitTheme.muted }
                    }
                    Rectangle {
                        objectName: "profile-login-glow"
                        visible: profileModel.showLoginGuide
                        anchors.fill: parent
                        radius: Kit.size(14)
                        color: "transparent"
                        border.width: 2
                        border.color: Kit.alpha(KitTheme.primary, 0.5 * page.glow)
                    }
                    TapHandler { onTapped: profileModel.tapSignInCard() }
                }

                // Signed in: who and which membership, with the account areas at its foot.
                Rectangle {
                    objectName: "profile-membership-card"
                    visible: profileModel.signedIn
                    Layout.fillWidth: true
                    implicitHeight: cardColumn.implicitHeight + 2 * Kit.size(16)
                    radius: Kit.size(16)
                    color: Kit.alpha(KitTheme.primary, 0.08)
                    border.width: 1
                    border.color: Kit.alpha(KitTheme.primary, 0.2)
                    ColumnLayout {
                        id: cardColumn
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: Kit.size(16)
                        spacing: Kit.size(14)
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: Kit.size(14)
                            Item {
                                objectName: "profile-avatar"
                                Layout.alignment: Qt.AlignTop
                                implicitWidth: Kit.size(56)
                                implicitHeight: Kit.size(56)
                                Rectangle {
                                    anchors.fill: parent
                                    radius: width / 2
                                    color: Kit.alpha(KitTheme.primary, 0.15)
                                    Text {
                                        objectName: "profile-avatar-initial"
                                        visible: !profileModel.isGuest
                                        anchors.centerIn: parent
                                        text: profileModel.avatarText
                                        textFormat: Text.PlainText
                                        font.pixelSize: Kit.fontSize(22)
                                        font.weight: Font.Bold
                                        color: KitTheme.primary
                                    }
                                    KitIcon {
                                        visible: profileModel.isGuest
                                        anchors.centerIn: parent
                                        name: "user"
                                        size: 22
                                        color: KitTheme.primary
                                    }
                                }
                                Rectangle {
                                    objectName: "profile-star-badge"
                                    visible: profileModel.showStar
                                    anchors.right: parent.right
                                    anchors.bottom: parent.bottom
                                    width: Kit.size(20)
                                    height: width
                                    radius: width / 2
                                    color: KitTheme.primary
                                    border.width: 2
                                    border.color: KitTheme.surface
                                    KitIcon { anchors.centerIn: parent; name: "star"; size: 10; color: "white" }
                                }
                                TapHandler { onTapped: profileModel.openRoute("/user") }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: Kit.size(4)
                                // Not a layout: the name takes its whole width while the line has room
                                // and is cut only when it has not, with the status element after it.
                                Item {
                                    id: nameRow
                                    Layout.fillWidth: true
                                    readonly property real gap: Kit.size(8)
                                    readonly property real statusWidth: statusPlaceholder.visible
                                        ? statusPlaceholder.width + gap : chipBox.visible ? chipBox.width + gap : 0
                                    implicitHeight: Math.max(nameText.implicitHeight, statusPlaceholder.height, chipBox.height)
                                    Text {
                                        id: nameText
                                        objectName: "profile-card-name"
                                        anchors.left: parent.left
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: Math.max(0, Math.min(implicitWidth, nameRow.width - nameRow.statusWidth))
                                        text: profileModel.cardName
                                        textFormat: Text.PlainText
                                        horizontalAlignment: Text.AlignLeft
                                        elide: Text.ElideRight
                                        font.pixelSize: Kit.fontSize(18)
                                        font.weight: Font.Bold
                                        color: KitTheme.onSurface
                                    }
                                    Rectangle {
                                        id: statusPlaceholder
                                        objectName: "profile-status-placeholder"
                                        visible: profileModel.statusRefreshing
                                        anchors.left: nameText.right
                                        anchors.leftMargin: nameRow.gap
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: Kit.size(48)
                                        height: Kit.size(16)
                                        radius: height / 2
                                        color: Kit.alpha(KitTheme.primary, 0.3)
                                    }
                                    Rectangle {
                                        id: chipBox
                                        visible: !profileModel.statusRefreshing && profileModel.statusChip !== ""
                                        anchors.left: nameText.right
                                        anchors.leftMargin: nameRow.gap
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: chipText.implicitWidth + Kit.size(14)
                                        height: chipText.implicitHeight + Kit.size(4)
                                        radius: height / 2
                                        gradient: Gradient {
                                            orientation: Gradient.Horizontal
                                            GradientStop { position: 0; color: KitTheme.primary }
                                            GradientStop { position: 1; color: KitTheme.secondary }
                                        }
                                        Text {
                                            id: chipText
                                            objectName: "profile-status-chip"
                                            anchors.centerIn: parent
                                            text: profileModel.statusChip
                                            textFormat: Text.PlainText
                                            font.pixelSize: Kit.fontSize(11)
                                            font.weight: Font.Bold
                                            color: KitTheme.onPrimary
                                        }
                                    }
                                }
                                Text {
                                    objectName: "profile-account-line"
                                    Layout.fillWidth: true
                                    text: profileModel.accountLabel + ": " + profileModel.accountValue
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignLeft
                                    elide: Text.ElideRight
                                    font.pixelSize: Kit.fontSize(13)
                                    color: KitTheme.muted
                                }
                                RowLayout {
                                    objectName: "profile-id-line"
                                    visible: profileModel.userId !== ""
                                    Layout.fillWidth: true
                                    spacing: Kit.size(6)
                                    Text {
                                        objectName: "profile-id-text"
                                        text: Texts.uidLabel + ": " + profileModel.maskedUserId
                                        textFormat: Text.PlainText
                                        horizontalAlignment: Text.AlignLeft
                                        font.family: "monospace"
                                        font.pixelSize: Kit.fontSize(12)
                                        color: KitTheme.muted
                                    }
                                    KitIcon { name: "copy"; size: 12; color: KitTheme.primary }
                                    Item { Layout.fillWidth: true }
                                    TapHandler { onTapped: profileModel.copyUserId() }
                                }
                                Text {
                                    objectName: "profile-date-line"
                                    Layout.fillWidth: true
                                    text: Texts.registeredLabel + ": " + profileModel.registeredDate
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignLeft
                                    elide: Text.ElideRight
                                    font.pixelSize: Kit.fontSize(13)
                                    color: KitTheme.muted
                                }
                            }
                        }
                        MenuGrid {
                            id: cardGrid
                            Layout.fillWidth: true
                            columns: profileModel.menuColumns(cardGrid.width)
                            entries: page.menuEntries
                            onOpen: route => profileModel.openRoute(route)
                        }
                    }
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
                RowLayout {
                    Layout.fillWidth: true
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
                                font.weight: profileModel.dark ? Font.Normal : Font.Bold
                                color: profileModel.dark ? KitTheme.muted : KitTheme.onSurface
                                TapHandler { enabled: profileModel.dark; onTapped: profileModel.toggleTheme() }
                            }
                            Rectangle {
                                objectName: "profile-theme-toggle"
                                implicitWidth: Kit.size(56)
                                implicitHeight: Kit.size(30)
                                radius: height / 2
                                color: profileModel.dark ? Kit.alpha(KitTheme.primary, 0.4) : Kit.alpha(KitTheme.outline, 0.25)
                                Behavior on color { ColorAnimation { duration: 200 } }
                                Rectangle {
                                    id: knob
                                    width: parent.height - Kit.size(4)
                                    height: width
                                    radius: width / 2
                                    y: Kit.size(2)
                                    x: profileModel.dark ? parent.width - width - Kit.size(2) : Kit.size(2)
                                    Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
                                    color: profileModel.dark ? KitTheme.primary : "#FFB300"
                                    KitIcon {
                                        anchors.centerIn: parent
                                        name: profileModel.dark ? "moon" : "sun"
                                        size: 12
                                        color: "white"
                                    }
                                }
                                TapHandler { onTapped: profileModel.toggleTheme() }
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
                                font.weight: profileModel.dark ? Font.Bold : Font.Normal
                                color: profileModel.dark ? KitTheme.onSurface : KitTheme.muted
                                TapHandler { enabled: !profileModel.dark; onTapped: profileModel.toggleTheme() }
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
                                Text {
                                    Layout.fillWidth: true
                                    text: Texts.languageLabel
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignLeft
                                    elide: Text.ElideRight
                                    font.pixelSize: Kit.fontSize(12)
                                    color: KitTheme.muted
                                }
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: Kit.size(6)
                                Text {
                                    objectName: "profile-language-current"
                                    Layout.fillWidth: true
                                    text: profileModel.languageLabel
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
                        TapHandler { id: languageTap; onTapped: page.openLanguagePicker() }
                    }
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
                        ActionRow {
                            objectName: "profile-rate-speed"
                            visible: profileModel.signedIn
                            icon: "gauge-high"
                            title: Texts.rateTheSpeed
                            onTapped: profileModel.openSpeedRating()
                        }
                        ActionRow {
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
                                        Text {
                                            objectName: "profile-version-line"
                                            visible: profileModel.versionLine !== ""
                                            text: profileModel.versionLine
                                            textFormat: Text.PlainText
                                            font.pixelSize: Kit.fontSize(12)
                                            color: KitTheme.muted
                                        }
                                    }
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: Texts.appRunsOnSecurityProtocol(Texts.appTitle)
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignLeft
                                    wrapMode: Text.Wrap
                                    font.pixelSize: Kit.fontSize(13)
                                    color: KitTheme.muted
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
                        ActionRow {
                            objectName: "profile-user-agreement"
                            icon: "newspaper"
                            title: Texts.termsOfUse
                            onTapped: profileModel.openLegalDocument("user_agreement")
                        }
                        ActionRow {
                            objectName: "profile-privacy-policy"
                            icon: "shield-halved"
                            title: Texts.privacyPolicy
                            onTapped: profileModel.openLegalDocument("privacy_policy")
                        }
                        ActionRow {
                            objectName: "profile-support"
                            icon: "headset"
                            title: Texts.support
                            dot: profileModel.supportUnread
                            onTapped: profileModel.openSupport()
                        }
                    }
                }

                ActionRow {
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
