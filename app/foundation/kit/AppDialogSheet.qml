import QtQuick
import Kestrune.Kit

// The sheet that showAppDialog opens: an AppDialog in an AppSheet, gone once closed.
AppSheet {
    id: sheet
    property string title
    property string icon
    property color accent: KitTheme.primary
    property var content: null
    property string message
    property var button: null
    property var secondButton: null

    destroyOnClose: true

    // A button's own action, else closing.
    function runButton(spec) {
        if (spec && typeof spec.onPressed === "function") spec.onPressed(sheet)
        else if (spec && spec.action) spec.action.trigger(sheet)
        else sheet.close()
    }

    contentItem: AppDialog {
        title: sheet.title
        icon: sheet.icon
        accent: sheet.accent
        content: sheet.content
        message: sheet.message
        button: sheet.button
        secondButton: sheet.secondButton
        onButtonPressed: spec => sheet.runButton(spec)
        onDragMoved: offset => sheet.dragTo(offset)
        onDragReleased: velocity => sheet.dragEnded(velocity)
    }
}
