import QtQuick
import Kestrune.Kit

// A column whose children take its full width, `gap` apart.
Column {
    id: root
    property real gap: Kit.size(16)

    spacing: gap
    onChildrenChanged: {
        for (let i = 0; i < children.length; ++i) children[i].width = Qt.binding(() => root.width)
    }
}
