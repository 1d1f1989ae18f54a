pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrune.Ui
import Kestrune.Vpn
import Kestrune.Dashboard

// The status orb, which is also the connect button: the picture of the visual
// state with its caption, breathing and a running arc while the tunnel is on
// its way up or down. A tap sends tapped() when taps count (the dashboard's
// connect action). Its numbers come from StatusOrbState.
Item {
    id: orb
    objectName: "status-orb"

    property int status: TunnelStatus.Stopped
    property bool busy: false
    property string label
    property string description
    property real preferredSide: 290
    property bool dark: true
    // The space the orb gets; unbounded when not a number.
    property real maxWidth: NaN
    property real maxHeight: NaN
    // Where the four status pictures are looked up ("<base>status_<state>.png").
    property string imageBase: "qrc:/assets/"
    signal tapped()

    // The motion values, 0 while standing still.
    property real breath: 0
    property real ringPhase: 0

    readonly property alias orbState: orbState
    readonly property string visualState: orbState.visualState
    readonly property bool tappable: orbState.tappable && orb.enabled

    StatusOrbState {
        id: orbState
        status: orb.status
        busy: orb.busy
        enabled: orb.enabled
        preferredSide: orb.preferredSide
        maxWidth: orb.maxWidth
        maxHeight: orb.maxHeight
        windowWidth: orb.Window.width > 0 ? orb.Window.width : 390
        devicePixelRatio: orb.Screen.devicePixelRatio > 0 ? orb.Screen.devicePixelRatio : 1
        dark: orb.dark
        metricsRevision: Metrics.revision
    }

    implicitWidth: orbState.extent
    implicitHeight: orbState.extent
    width: implicitWidth
    height: implicitHeight

    SequentialAnimation {
        id: breathing
        objectName: "status-orb-breathing"
        running: orbState.animating
        loops: Animation.Infinite
        NumberAnimation { target: orb; property: "breath"; from: 0; to: 1; duration: 1050 }
        NumberAnimation { target: orb; property: "breath"; from: 1; to: 0; duration: 1050 }
        onRunningChanged: if (!running) orb.breath = 0
    }
    NumberAnimation {
        id: ringMotion
        objectName: "status-orb-ring-motion"
        target: orb
        property: "ringPhase"
        from: 0
        to: 1
        duration: 5000
        loops: Animation.Infinite
        running: orbState.animating
        onRunningChanged: if (!running) orb.ringPhase = 0
    }

    StatusOrbRing {
        objectName: "status-orb-ring"
        anchors.fill: parent
        radius: orbState.side / 2
        ringColour: orbState.ringAccent
        accentColour: orbState.accent
        busy: orbState.transitional
        phase: orb.ringPhase
    }

    Item {
        id: disc
        objectName: "status-orb-disc"
        x: 16
        y: 16
        width: orbState.side
        height: orbState.side
        scale: 1 + 0.012 * orb.breath
        // Announced as a disabled button while taps do not count.
        enabled: orb.tappable

        Accessible.role: Accessible.Button
        Accessible.name: orb.label + ". " + orb.description
        Accessible.onPressAction: if (orb.tappable) orb.tapped()

        // Soft shadow, stronger in the dark palette.
        Rectangle {
            x: 0
            y: orbState.side * 0.03
            width: parent.width
            height: parent.height
            radius: width / 2
            color: orbState.dark ? "#66000000" : "#33000000"
        }
        // Metallic rim.
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            gradient: Gradient {
                GradientStop { position: 0.0; color: orbState.dark ? "#5E7A8E" : "#FFFFFF" }
                GradientStop { position: 0.5; color: orbState.dark ? "#1C3347" : "#B9CCD8" }
                GradientStop { position: 1.0; color: orbState.dark ? "#9DB7C8" : "#E9F2F7" }
            }
        }
        Rectangle {
            id: face
            anchors.fill: parent
            anchors.margins: Math.max(3, orbState.side * 0.018)
            radius: width / 2
            color: orbState.background

            Repeater {
                model: ["disconnected", "connecting", "connected", "disconnecting"]
                delegate: StatusOrbPicture {
                    id: picture
                    required property string modelData
                    objectName: "status-orb-picture-" + picture.modelData
                    anchors.fill: parent
                    Accessible.ignored: true
                    source: orb.imageBase + "status_" + picture.modelData + ".png"
                    decodeWidth: orbState.cacheWidth
                    visualState: picture.modelData
                    background: orbState.background
                    surface: orbState.surface
                    raisedSurface: orbState.raisedSurface
                    accent: orbState.accent
                    opacity: orbState.visualState === picture.modelData ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity {
                        NumberAnimation {
                            duration: orbState.pictureFadeMs
                            easing.type: picture.opacity < 0.5 ? Easing.OutCubic : Easing.InCubic
                        }
                    }
                }
            }

            StatusOrbShade {
                anchors.fill: parent
            }

            Row {
                id: captionRow
                objectName: "status-orb-caption"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: orbState.side * 0.1
                spacing: 8
                Accessible.role: Accessible.StaticText
                Accessible.name: orb.label

                Rectangle {
                    id: dot
                    objectName: "status-orb-dot"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: orbState.dotColour
                    opacity: orbState.transitional ? 1 - 0.65 * orb.breath : 1
                    // The look's name, which also keys the painted pictures above.
                    border.width: orbState.visualState === "connected" ? 2 : 0
                    border.color: Qt.rgba(orbState.accent.r, orbState.accent.g, orbState.accent.b, 0.35)
                }
                Item {
                    width: caption.width
                    height: caption.height
                    Text {
                        id: captionShadow
                        x: 0
                        y: 1
                        text: caption.text
                        textFormat: Text.PlainText
                        font: caption.font
                        color: "#AA000000"
                        // Fades in with the caption it lies under.
                        opacity: caption.opacity
                        width: caption.width
                        maximumLineCount: caption.maximumLineCount
                        horizontalAlignment: caption.horizontalAlignment
                        fontSizeMode: caption.fontSizeMode
                        minimumPixelSize: caption.minimumPixelSize
                        elide: Text.ElideRight
                    }
                    Text {
                        id: caption
                        objectName: "status-orb-label"
                        readonly property string key: orbState.visualState + "-" + orb.label
                        width: Math.min(implicitWidth, orbState.side * 0.8 - dot.width - captionRow.spacing)
                        text: orb.label
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        // A status is never cut: a long one is drawn smaller.
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: Math.round(orbState.captionFontSize * 0.6)
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignHCenter
                        color: "#F4FBFF"
                        font.pixelSize: orbState.captionFontSize
                        font.weight: Font.DemiBold
                        onKeyChanged: captionFade.restart()
                        NumberAnimation {
                            id: captionFade
                            target: caption
                            property: "opacity"
                            from: 0
                            to: 1
                            duration: orbState.captionFadeMs
                        }
                    }
                }
            }
        }

        // The tap layer: only inside the circle, and only while taps count.
        Rectangle {
            id: ink
            anchors.fill: parent
            radius: width / 2
            color: orbState.accent
            opacity: tapArea.pressed && tapArea.inside ? 0.12 : 0
        }
        MouseArea {
            id: tapArea
            objectName: "status-orb-tap"
            anchors.fill: parent
            enabled: orb.tappable
            readonly property bool inside: {
                const dx = mouseX - width / 2
                const dy = mouseY - height / 2
                return dx * dx + dy * dy <= (width / 2) * (width / 2)
            }
            onClicked: function(mouse) {
                const dx = mouse.x - width / 2
                const dy = mouse.y - height / 2
                if (dx * dx + dy * dy <= (width / 2) * (width / 2))
                    orb.tapped()
            }
        }
    }

    // Power badge, straddling the orb's lower edge; taps fall through to the orb.
    Rectangle {
        objectName: "status-orb-badge"
        width: orbState.badgeDiameter
        height: orbState.badgeDiameter
        radius: width / 2
        anchors.horizontalCenter: parent.horizontalCenter
        y: orbState.badgeTop
        color: orbState.background
        border.width: 1
        border.color: orbState.ringAccent
        Accessible.ignored: true
        PowerGlyph {
            anchors.centerIn: parent
            width: parent.width * 0.5
            height: parent.height * 0.5
            colour: orbState.accent
        }
    }
}
