import QtQuick
import Kestrune.Kit

// The sheet that showAppDialog opens: an AppDialog in an AppSheet, gone once closed.
AppSheet {
    id: sheet
    property string title
    property string icon  // an icon registry name
    property color accent: KitTheme.primary
    property var content: null
    property string message
    property var button: null
    property var secondButton: null

    destroyOnClose: true

    // A button's own action, else closing.
    function runButton(dialogSpec) {
        if (dialogSpec && typeof dialogSpec.onPressed === "function") dialogSpec.onPressed(sheet)
        else if (dialogSpec && dialogSpec.action) dialogSpec.action.trigger(sheet)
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
        onButtonPressed: dialogSpec => sheet.runButton(dialogSpec)
        onDragMoved: offset => sheet.dragTo(offset)
        onDragReleased: velocity => sheet.dragEnded(velocity)
    }
}
