import QtQuick
import Kestrune.Kit

// A vertical list built item by item: `itemBuilder` is the delegate (it gets
// `index`), `itemCount` the number of items, `inset` the space around them.
ListView {
    id: root
    property alias itemBuilder: root.delegate
    property int itemCount: 0
    property real inset: 0

    model: itemCount
    clip: true
    topMargin: inset
    bottomMargin: inset
    leftMargin: inset
    rightMargin: inset
    boundsBehavior: Flickable.StopAtBounds
}
