import QtQuick
import Kestrune.Ui

// Presents the router's stack through PageStack, a StackView of Qt Quick
// Controls. So that the window's first frame needs Qt Quick alone, the
// navigator makes the first page itself and loads the stack once the root has
// drawn its first frame; the stack then takes the page over as it stands. A
// navigation before then loads the stack at once; a page asked to be prepared
// before then is prepared by the stack when it comes. The views and their
// contexts are the ones the app entry registered on the root; a route without
// one shows the stand-in page, and the shell's routes show as plain pages when
// no shell is built in.
Item {
    id: navigator
    required property AppRoot appRoot
    readonly property AppRouter router: appRoot.router
    // The PageStack once loaded; untyped, as naming its type would load it with this file.
    readonly property var pageStack: stackLoader.item
    // A transition plays, or the stack has not loaded yet.
    readonly property bool busy: !pageStack || pageStack.busy

    // The page made before the stack, until the stack takes it.
    property Item firstPage: null
    // The entry of the last prepare that came before the stack.
    property var preparing: null

    // Made on first use: the stand-in page imports Qt Quick Controls.
    property Component standIn: null
    function standInPage() {
        if (!standIn)
            standIn = Qt.createComponent(Qt.resolvedUrl("PlaceholderPage.qml"))
        return standIn
    }

    // Made once per view; a view that does not load shows the stand-in.
    property var viewsInUse: ({})
    function componentOf(view) {
        if (view.toString() === "")
            return standInPage()
        const key = view.toString()
        if (!(key in viewsInUse)) {
            const made = Qt.createComponent(view)
            if (made.status !== Component.Ready)
                console.warn("cannot load " + key + ": " + made.errorString())
            viewsInUse[key] = made.status === Component.Ready ? made : standInPage()
        }
        return viewsInUse[key]
    }

    function inShell(entry) {
        return entry.inShell && navigator.appRoot.shellView.toString() !== ""
    }

    function pageFor(entry) {
        return componentOf(inShell(entry) ? navigator.appRoot.shellView : navigator.appRoot.viewOf(entry.name))
    }

    // What a page is given: its entry, the root and, when it has one, its context.
    function propertiesFor(entry) {
        const context = inShell(entry) ? navigator.appRoot.shellContext() : navigator.appRoot.contextOf(entry.name)
        const props = { "entry": entry, "appRoot": navigator.appRoot }
        if (context)
            props["context"] = context
        return props
    }

    function loadStack() {
        if (stackLoader.status === Loader.Null)
            stackLoader.setSource(Qt.resolvedUrl("PageStack.qml"), { "navigator": navigator })
    }

    // The stack, loaded now when it has not come yet. A load under way begins
    // again, at once: forced as it stands, it would lose its properties.
    function stack() {
        if (!pageStack) {
            stackLoader.source = ""
            stackLoader.asynchronous = false
            loadStack()
        }
        return pageStack
    }

    Loader {
        id: stackLoader
        anchors.fill: parent
        asynchronous: true
    }

    Connections {
        target: navigator.appRoot
        function onDrawnChanged() {
            if (navigator.appRoot.drawn)
                navigator.loadStack()
        }
    }

    Component.onCompleted: {
        const entry = router.topEntry()
        const page = pageFor(entry).createObject(navigator, propertiesFor(entry))
        if (!page)
            return
        page.width = Qt.binding(() => navigator.width)
        page.height = Qt.binding(() => navigator.height)
        firstPage = page
        if (appRoot.drawn)
            loadStack()
    }

    Connections {
        target: navigator.router
        function onNavigated(operation, transition) {
            const made = navigator.stack()
            if (made)
                made.present(operation, transition)
        }
        function onPreparing(entry) {
            if (navigator.pageStack)
                navigator.pageStack.prepare(entry)
            else
                navigator.preparing = entry
        }
    }
}
