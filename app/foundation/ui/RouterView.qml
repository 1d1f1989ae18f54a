import QtQuick
import QtQuick.Controls.Basic
import Kestrune.Ui

// Presents the router's stack. go replaces the whole stack, push stacks one page,
// pop removes the top one; each page's transition comes from the route table. A
// go between shell pages keeps the shell and swaps its page at once. The views
// and their contexts are the ones the app entry registered on the root; a route
// without one shows the stand-in page, and the shell's routes show as plain
// pages when no shell is built in.
StackView {
    id: stack
    required property AppRoot appRoot
    readonly property AppRouter router: appRoot.router

    readonly property var slideCurve: [0.42, 0.0, 0.58, 1.0, 1.0, 1.0]

    Component {
        id: pageComponent
        PlaceholderPage {}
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

    // Made once per view; a view that does not load shows the stand-in.
    property var viewsInUse: ({})
    function componentOf(view) {
        if (view.toString() === "")
            return pageComponent
        const key = view.toString()
        if (!(key in viewsInUse)) {
            const made = Qt.createComponent(view)
            if (made.status !== Component.Ready)
                console.warn("cannot load " + key + ": " + made.errorString())
            viewsInUse[key] = made.status === Component.Ready ? made : pageComponent
        }
        return viewsInUse[key]
    }

    function inShell(entry) {
        return entry.inShell && stack.appRoot.shellView.toString() !== ""
    }

    function pageFor(entry) {
        return componentOf(inShell(entry) ? stack.appRoot.shellView : stack.appRoot.viewOf(entry.name))
    }

    // What a page is given: its entry, the root and, when it has one, its context.
    function propertiesFor(entry) {
        const context = inShell(entry) ? stack.appRoot.shellContext() : stack.appRoot.contextOf(entry.name)
        const props = { "entry": entry, "appRoot": stack.appRoot }
        if (context)
            props["context"] = context
        return props
    }

    function present(operation, transition) {
        const entry = router.topEntry()
        const props = propertiesFor(entry)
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
        if (inShell(entry) && bottom && bottom.isShell) {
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
        push(pageFor(entry), propertiesFor(entry), StackView.Immediate)
    }

    Connections {
        target: stack.router
        function onNavigated(operation, transition) { stack.present(operation, transition) }
    }
}
