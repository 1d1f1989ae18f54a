import QtQuick
import Kestrune.Ui
import QtQuick.Controls

// Stand-in for the app shell around "/dashboard", "/shop" and "/profile": a tab
// bar and the shell's own navigator. Tabs switch at once, without a transition.
Rectangle {
    id: shell
    objectName: "app-shell"
    readonly property bool isShell: true
    property var entry
    property QtObject appRoot
    color: appRoot.theme.background

    // The initial properties arrive one by one: show a page once both are there.
    function showEntry() {
        if (entry && appRoot)
            shellNavigator.replace(null, tabPage, { "entry": entry, "appRoot": appRoot }, StackView.Immediate)
    }
    onEntryChanged: showEntry()
    onAppRootChanged: showEntry()

    Component {
        id: tabPage
        PlaceholderPage {}
    }

    StackView {
        id: shellNavigator
        objectName: "shell-navigator"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: tabBar.top
    }

    Rectangle {
        id: tabBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 56
        color: shell.appRoot.theme.surface

        Row {
            anchors.fill: parent
            Repeater {
                model: [
                    { "name": "dashboard", "path": "/dashboard", "label": "Dashboard" },
                    { "name": "shop", "path": "/shop", "label": "Shop" },
                    { "name": "profile", "path": "/profile", "label": "Profile" }
                ]
                delegate: ItemDelegate {
                    id: tab
                    required property var modelData
                    objectName: "shell-tab-" + modelData.name
                    width: tabBar.width / 3
                    height: tabBar.height
                    contentItem: Text {
                        text: tab.modelData.label
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: shell.entry && shell.entry.name === tab.modelData.name
                               ? shell.appRoot.theme.primary : shell.appRoot.theme.muted
                        font.pixelSize: Metrics.bodyFontSize
                        font.weight: Font.DemiBold
                    }
                    onClicked: shell.appRoot.router.go(modelData.path)
                }
            }
        }
    }
}
