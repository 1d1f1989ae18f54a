import QtQuick
import Kestrune.Kit

// An indeterminate circular progress indicator, centred in the space it gets.
// Size and stroke are not scaled.
Item {
    id: root
    property real size: 24
    property real strokeWidth: 2.5
    property color color: KitTheme.primary

    implicitWidth: size
    implicitHeight: size
    onColorChanged: arc.requestPaint()
    onStrokeWidthChanged: arc.requestPaint()

    Canvas {
        id: arc
        objectName: "loading-spinner-arc"
        anchors.centerIn: parent
        width: root.size
        height: root.size
        onWidthChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = root.strokeWidth
            ctx.strokeStyle = root.color
            ctx.lineCap = "round"
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, Math.max(0, (root.size - root.strokeWidth) / 2), 0, Math.PI * 1.5)
            ctx.stroke()
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: root.visible
        }
    }
}
