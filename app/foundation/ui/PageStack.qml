import QtQuick
import QtQuick.Controls.Basic
import Kestrune.Ui

// The router's stack, for RouterView: go replaces the whole stack, push stacks
// one page, pop removes the top one; each page's transition comes from the
// route table. A go between shell pages keeps the shell and swaps its page at
// once. It starts with the page the navigator made before it, or with the
// router's top entry.
StackView {
    id: stack
    // Handed over as the navigator loads the stack; 6.4's Loader can drop that, so
    // it is the Loader's parent until then.
    property RouterView navigator: parent ? parent.parent as RouterView : null
    readonly property AppRouter router: navigator ? navigator.router : null

    readonly property var slideCurve: [0.42, 0.0, 0.58, 1.0, 1.0, 1.0]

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

    function pageFor(entry) { return navigator.pageFor(entry) }
    function propertiesFor(entry) { return navigator.propertiesFor(entry) }

    // A page made ahead of the go that shows it (router.prepare), incubated a
    // little each frame while the page before it plays its exit. The go that
    // comes takes it; a go to another page drops it.
    property var prepared: null

    function prepare(entry) {
        dropPrepared()
        const component = pageFor(entry)
        if (component === navigator.standIn)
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
        if (navigator.inShell(entry) && bottom && bottom.isShell) {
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
        const first = navigator.firstPage
        navigator.firstPage = null
        if (first) {
            first.StackView.removed.connect(first.destroy)
            push(first, {}, StackView.Immediate)
        } else {
            const entry = router.topEntry()
            push(pageFor(entry), propertiesFor(entry), StackView.Immediate)
        }
        const waiting = navigator.preparing
        navigator.preparing = null
        if (waiting)
            prepare(waiting)
    }
}
