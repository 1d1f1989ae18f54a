import QtQuick
import QtQuick.Controls.Basic
import Kestrune.Kit

// A modal bottom sheet over its parent (the navigator it was opened on): it slides
// up, takes `heightFraction` of the parent's height, and while dismissible closes on
// a tap outside, Escape or a downward drag. closeWith(value) closes it with a value;
// sheetClosed tells the value (undefined when dismissed).
Popup {
    id: sheet
    property real heightFraction: 0.7
    property bool dismissible: true
    property bool destroyOnClose: false
    property var result
    property real dragOffset: 0
    property real slide: 0

    signal sheetClosed(var value)

    function closeWith(value) {
        result = value
        close()
    }
    function dragTo(offset) {
        if (dismissible) dragOffset = Math.max(0, offset)
    }
    function dragEnded(velocity) {
        if (!dismissible) return
        if (Kit.sheetClosesOnRelease(dragOffset, height, velocity)) close()
        else dragOffset = 0
    }

    modal: true
    dim: true
    focus: true
    padding: 0
    closePolicy: dismissible ? (Popup.CloseOnPressOutside | Popup.CloseOnEscape) : Popup.NoAutoClose
    x: 0
    width: parent ? parent.width : 0
    height: parent ? Math.min(1, Math.max(0, heightFraction)) * parent.height : 0
    y: (parent ? parent.height - height : 0) + dragOffset + slide
    // A tap handler in the sheet only grabs the press passively, and the press
    // then also reaches tap handlers of the page under the modal sheet. This one
    // grabs every press inside the sheet for itself, after the sheet's own
    // controls have had theirs.
    background: Item {
        TapHandler { gesturePolicy: TapHandler.WithinBounds }
    }
    // The sheet lives in the window's overlay, outside the page's items, so what a
    // sheet holds is mirrored here for right-to-left rather than by the page.
    contentItem: Item {
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
    }

    enter: Transition {
        NumberAnimation { property: "slide"; from: sheet.height; to: 0; duration: 250; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "slide"; to: sheet.height; duration: 200; easing.type: Easing.InCubic }
    }

    onClosed: {
        const value = result
        result = undefined
        dragOffset = 0
        slide = 0
        sheetClosed(value)
        if (destroyOnClose) destroy()
    }
}
