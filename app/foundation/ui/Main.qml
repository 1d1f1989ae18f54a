import QtQuick
import Kestrune.Ui

// The root item: the navigator with its pages, the toast above it and the
// session-expired prompt above both. Behaviour lives in appRoot's C++ parts.
// The first frame needs Qt Quick alone: the toast and the prompt, made of Qt
// Quick Controls, load once it is drawn, as the navigator's stack does.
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

    Loader {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        asynchronous: true
        active: root.appRoot.drawn
        Component.onCompleted: setSource(Qt.resolvedUrl("ToastHost.qml"), { "messenger": root.appRoot.messenger })
    }

    Loader {
        asynchronous: true
        active: root.appRoot.drawn
        Component.onCompleted: setSource(Qt.resolvedUrl("SessionExpiredDialog.qml"), { "appRoot": root.appRoot })
    }
}
