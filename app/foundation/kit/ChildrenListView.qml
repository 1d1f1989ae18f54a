import QtQuick
import Kestrune.Kit

// A vertical scrolling list over a fixed set of children, stretched across.
Flickable {
    id: root
    default property alias items: column.data
    property real inset: 0

    clip: true
    contentWidth: width
    contentHeight: column.height + 2 * inset
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column
        x: root.inset
        y: root.inset
        width: root.width - 2 * root.inset
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i) children[i].width = Qt.binding(() => column.width)
        }
    }
}
