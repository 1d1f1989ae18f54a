import QtQuick

// Planted: replaces the sheet's mirrored content item with one that does not mirror.
Sheet {
    contentItem: Rectangle {
        Row { Text { text: "{" } }
    }
}
