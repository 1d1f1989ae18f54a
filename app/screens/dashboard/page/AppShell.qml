import QtQuick
import Kestrune.Ui
import Kestrune.Kit
import Kestrune.Dashboard.Page

// The frame around "/dashboard", "/shop" and "/profile": a side navigation from a
// window width of 820, the bottom bar below that. The selected destination is read
// from the location; each navigation replaces the page, so pages start afresh.
Rectangle {
    id: shell
    objectName: "app-shell"
    readonly property bool isShell: true
    property var entry
    property AppRoot appRoot
    property QtObject context
    readonly property var layout: PageLayout.shell(shell.width)
    readonly property int selectedIndex: shell.entry ? PageLayout.destinationIndexOf(shell.entry.location) : 0
    readonly property string localeName: shell.appRoot && shell.appRoot.l10n ? shell.appRoot.l10n.localeName : ""
    readonly property string placeholderView: "qrc:/qt/qml/Kestrune/Ui/PlaceholderPage.qml"
    readonly property var destinations: [
        { "name": "dashboard", "message": "dashboardTitle", "icon": "power-off", "selectedIcon": "power-off" },
        { "name": "shop", "message": "shopLabel", "icon": "store", "selectedIcon": "store" },
        { "name": "profile", "message": "profileLabel", "icon": "user", "selectedIcon": "user" }
    ]

    color: KitTheme.background

    function label(message) {
        return shell.localeName !== undefined && shell.appRoot && shell.appRoot.l10n ? shell.appRoot.l10n.text(message) : ""
    }

    function goToDestination(index) {
        Kit.selectionHaptic()
        if (index === shell.selectedIndex)
            return
        shell.appRoot.router.go(PageLayout.destinationRoute(index))
    }

    // The page of the location: its own view when one is registered for the
    // route, else the stand-in.
    function showEntry() {
        if (!shell.entry || !shell.appRoot)
            return
        const registered = shell.appRoot.viewOf(shell.entry.name)
        const context = shell.appRoot.contextOf(shell.entry.name)
        let view = shell.placeholderView
        const props = { "entry": shell.entry, "appRoot": shell.appRoot }
        if (registered.toString() !== "") {
            const made = Qt.createComponent(registered)
            if (made.status === Component.Ready) {
                view = registered
                if (context)
                    props["context"] = context
            }
        }
        pageLoader.source = ""
        pageLoader.setSource(view, props)
    }
    onEntryChanged: showEntry()
    onAppRootChanged: showEntry()

    // Anchored, not placed: a right-to-left layout puts the navigation on the right.
    SideNavigation {
        id: side
        visible: shell.layout.sideNavigation
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: shell.layout.sideWidth
        destinations: shell.destinations
        selectedIndex: shell.selectedIndex
        localeName: shell.localeName
        l10n: shell.appRoot ? shell.appRoot.l10n : null
        onChosen: (index) => shell.goToDestination(index)
    }

    Loader {
        id: pageLoader
        objectName: "shell-page"
        anchors.left: parent.left
        anchors.leftMargin: shell.layout.sideNavigation ? shell.layout.sideWidth : 0
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: bottomBar.visible ? bottomBar.top : parent.bottom
    }

    BottomBar {
        id: bottomBar
        visible: !shell.layout.sideNavigation
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        destinations: shell.destinations
        selectedIndex: shell.selectedIndex
        localeName: shell.localeName
        l10n: shell.appRoot ? shell.appRoot.l10n : null
        onChosen: (index) => shell.goToDestination(index)
    }
}
