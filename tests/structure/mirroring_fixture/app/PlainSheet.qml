import QtQuick

// Fine: what it holds goes into the sheet's mirrored content item.
Sheet {
    Row { Text { text: "a" } }
}
