import QtQuick

// A card that mirrors itself at its root.
Rectangle {
    LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true
}
