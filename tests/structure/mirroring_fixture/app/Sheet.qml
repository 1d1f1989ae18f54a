import QtQuick
import QtQuick.Controls.Basic

// A kit sheet: mirrors what is put into it.
Popup {
    contentItem: Item {
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
    }
}
