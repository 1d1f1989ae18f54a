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

    // The router names operations and transitions in navigated() as its routes do.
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

    // A page made ahead of the go that shows it (router.prepare), incubated a
    // little each frame while the page before it plays its exit. The go that
    // comes takes it; a go to another page drops it.
    property var prepared: null

    function prepare(entry) {
        dropPrepared()
        const component = pageFor(entry)
        if (component === pageComponent)
            return
        const props = propertiesFor(entry)
        props["visible"] = false
        const incubator = component.incubateObject(stack, props, Qt.Asynchronous)
        if (incubator)
            prepared = { "component": component, "location": entry.location, "incubator": incubator }
    }

    function finishedPrepared() {
        const incubator = prepared.incubator
        prepared = null
        if (incubator.status === Component.Loading)
            incubator.forceCompletion()
        return incubator.status === Component.Ready ? incubator.object : null
    }

    function dropPrepared() {
        if (!prepared)
            return
        const page = finishedPrepared()
        if (page)
            page.destroy()
    }

    // The prepared page when it is the one `component` makes for `entry`; it has
    // its properties already. The stack does not own a page it is handed made,
    // so the page goes when the stack lets it go.
    function takePrepared(component, entry) {
        if (!prepared || prepared.component !== component || prepared.location !== entry.location) {
            dropPrepared()
            return null
        }
        const page = finishedPrepared()
        if (page)
            page.StackView.removed.connect(page.destroy)
        return page
    }

    function present(operation, transition) {
        const entry = router.topEntry()
        const props = propertiesFor(entry)
        // The operation as navigated() names it.
        if (operation !== "go")
            dropPrepared()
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
            dropPrepared()
            if (depth > 1)
                pop(bottom, StackView.Immediate)
            bottom.entry = entry
            return
        }
        replaceEnter = enterFor(transition)
        replaceExit = stay
        const component = pageFor(entry)
        const made = takePrepared(component, entry)
        if (made)
            replace(null, made)
        else
            replace(null, component, props)
    }

    Component.onCompleted: {
        const entry = router.topEntry()
        push(pageFor(entry), propertiesFor(entry), StackView.Immediate)
    }

    Connections {
        target: stack.router
        function onNavigated(operation, transition) { stack.present(operation, transition) }
        function onPreparing(entry) { stack.prepare(entry) }
    }
}
