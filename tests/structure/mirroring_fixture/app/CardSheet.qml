import QtQuick

// Fine: its content item mirrors itself.
Sheet {
    contentItem: Card {}
}
