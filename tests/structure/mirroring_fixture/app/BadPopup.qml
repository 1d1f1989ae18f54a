import QtQuick
import QtQuick.Controls.Basic

// Planted: a popup whose rows stay left to right in Arabic.
// LayoutMirroring.enabled: true  (a comment is no setting)
Popup {
    Row {
        Button { contentItem: Text { text: "x" } }
    }
}
