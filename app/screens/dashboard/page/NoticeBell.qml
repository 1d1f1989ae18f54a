import QtQuick
import Kestrune.Kit
import Kestrune.Ui

// The place of the notice bell in the dashboard header: it shows the bell view
// the app entry registered as "notice-bell" with its context, or a plain bell
// when none is.
Loader {
    id: bell
    property AppRoot appRoot
    property color colour: KitTheme.onSurface
    readonly property string view: appRoot ? appRoot.viewOf("notice-bell") : ""

    Component.onCompleted: {
        if (view !== "")
            setSource(view, { context: appRoot.contextOf("notice-bell") })
        else
            sourceComponent = plainBell
    }

    onLoaded: if (item.hasOwnProperty("colour")) item.colour = Qt.binding(() => bell.colour)

    Component {
        id: plainBell
        Item {
            implicitWidth: Kit.size(40)
            implicitHeight: Kit.size(40)
            KitIcon {
                anchors.centerIn: parent
                name: "bell"
                size: 20
                // The linter of Qt 6.4 does not see this document's ids inside a
                // Component unless it is bound, and a bound one cannot be made here.
                // qmllint disable unqualified
                color: bell.colour
                // qmllint enable unqualified
            }
        }
    }
}
