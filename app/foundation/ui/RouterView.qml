import QtQuick
import QtQuick.Controls

// Presents the router's stack. go replaces the whole stack, push stacks one page,
// pop removes the top one; each page's transition comes from the route table. A
// go between shell pages keeps the shell and swaps its page at once.
StackView {
    id: stack
    required property QtObject appRoot
    readonly property QtObject router: appRoot.router

    readonly property var slideCurve: [0.42, 0.0, 0.58, 1.0, 1.0, 1.0]

    Component {
        id: pageComponent
        PlaceholderPage {}
    }
    Component {
        id: shellComponent
        AppShell {}
    }

    Transition {
        id: fadeIn
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300 }
    }
    Transition {
        id: fadeOut
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 300 }
    }
    Transition {
        id: slideIn
        NumberAnimation {
            property: "x"; from: stack.width; to: 0; duration: 300
            easing.type: Easing.Bezier; easing.bezierCurve: stack.slideCurve
        }
    }
    Transition {
        id: slideOut
        NumberAnimation {
            property: "x"; from: 0; to: stack.width; duration: 300
            easing.type: Easing.Bezier; easing.bezierCurve: stack.slideCurve
        }
    }
    Transition {
        id: stay
        NumberAnimation { property: "opacity"; to: 1; duration: 0 }
    }
    Transition {
        id: hideAtOnce
        NumberAnimation { property: "opacity"; to: 0; duration: 0 }
    }

    function enterFor(transition) {
        return transition === "slide" ? slideIn : transition === "fade" ? fadeIn : stay
    }
    function exitFor(transition) {
        return transition === "slide" ? slideOut : transition === "fade" ? fadeOut : hideAtOnce
    }

    // App's own shell when it is built in (a test of this module alone has only the stand-in).
    readonly property string shellView: "qrc:/qt/qml/Kestrune/Dashboard/Page/AppShell.qml"
    property Component shellInUse: null
    function shellFor() {
        if (!shellInUse) {
            const made = Qt.createComponent(shellView)
            shellInUse = made.status === Component.Ready ? made : shellComponent
        }
        return shellInUse
    }

    // A top-level page's own view from the route table, when it is built in;
    // the stand-in otherwise.
    property var viewsInUse: ({})
    function viewFor(entry) {
        if (!entry.view)
            return pageComponent
        if (!(entry.view in viewsInUse)) {
            const made = Qt.createComponent(entry.view)
            viewsInUse[entry.view] = made.status === Component.Ready ? made : pageComponent
        }
        return viewsInUse[entry.view]
    }

    function pageFor(entry) {
        return entry.inShell ? shellFor() : viewFor(entry)
    }

    function present(operation, transition) {
        const entry = router.topEntry()
        const props = { "entry": entry, "appRoot": stack.appRoot }
        if (operation === "pop") {
            popExit = exitFor(transition)
            popEnter = stay
            pop()
            return
        }
        if (operation === "push") {
            pushEnter = enterFor(transition)
            pushExit = stay
            push(pageFor(entry), props)
            return
        }
        const bottom = depth > 0 ? get(0, StackView.ForceLoad) : null
        if (entry.inShell && bottom && bottom.isShell) {
            if (depth > 1)
                pop(bottom, StackView.Immediate)
            bottom.entry = entry
            return
        }
        replaceEnter = enterFor(transition)
        replaceExit = stay
        replace(null, pageFor(entry), props)
    }

    Component.onCompleted: {
        const entry = router.topEntry()
        push(pageFor(entry), { "entry": entry, "appRoot": stack.appRoot }, StackView.Immediate)
    }

    Connections {
        target: stack.router
        function onNavigated(operation, transition) { stack.present(operation, transition) }
    }
}
