import QtQuick
import Kestrune.Ui
import QtQuick.Controls.Basic

// Stands in for a route whose view is not registered or does not load: names
// the route and says what it would show.
Rectangle {
    id: page
    objectName: entry ? "page-" + entry.name : "page"
    property var entry
    property AppRoot appRoot
    color: appRoot.theme.background

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        spacing: Metrics.scaledSize(12)

        Text {
            objectName: "page-title"
            width: parent.width
            text: page.entry ? page.entry.name + "  (" + page.entry.location + ")" : ""
            textFormat: Text.PlainText
            color: page.appRoot.theme.onSurface
            font.pixelSize: Metrics.scaledFontSize(20)
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            objectName: "page-placeholder"
            width: parent.width
            text: page.entry ? page.entry.placeholder : ""
            textFormat: Text.PlainText
            color: page.appRoot.theme.muted
            font.pixelSize: Metrics.bodyFontSize
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Button {
            objectName: "page-back"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: page.appRoot.router.depth > 1 && page.entry && !(page.entry.inShell && page.appRoot.shellView.toString() !== "")
            text: "Back"
            onClicked: page.appRoot.router.pop()
        }
    }
}
