import QtQuick
import Kestrune.Kit
import Kestrune.Ui

// The root item: the navigator with its pages, the toast above it and the
// session-expired prompt above both. Behaviour lives in appRoot's C++ parts.
Item {
    id: root
    objectName: "app-root"
    required property AppRoot appRoot

    // Arabic, Persian and Urdu lay the whole UI out from the right.
    LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    Rectangle {
        anchors.fill: parent
        color: root.appRoot.theme.background
    }

    RouterView {
        id: navigator
        objectName: "root-navigator"
        anchors.fill: parent
        appRoot: root.appRoot
    }

    ToastHost {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        messenger: root.appRoot.messenger
    }

    SessionExpiredDialog {
        appRoot: root.appRoot
    }
}
