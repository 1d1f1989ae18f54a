pragma ComponentBehavior: Bound
import QtQuick
import Kestrune.Kit
import Kestrune.Ui

// The brand frame of the landing page: a painted backdrop, the hero mark and a
// centred column of logo, title, subtitle, the child and the version label.
Item {
    id: header
    property string title
    property string subtitle
    property string versionLabel
    property bool dark: true
    default property alias content: childSlot.data

    readonly property bool wide: width >= 720
    readonly property real contentWidth: Math.min(width - 48, 940)
    readonly property real heroSide: Math.max(0, Math.min(contentWidth - 48,
                                                          (wide ? 0.68 : 0.38) * (height - 48), 360))
    readonly property color tint: dark ? "#1E6FA8" : "#8CC8F0"
    readonly property real pixelRatio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1

    // Diagonal two-colour gradient with five thin rings in the brand tint.
    Item {
        anchors.fill: parent
        clip: true
        // A vertical gradient turned by 45 degrees, large enough to cover every corner.
        Rectangle {
            readonly property real side: Math.sqrt(header.width * header.width + header.height * header.height)
            width: side
            height: side
            anchors.centerIn: parent
            rotation: -45
            gradient: Gradient {
                GradientStop { position: 0; color: KitTheme.background }
                GradientStop { position: 1; color: KitTheme.surface }
            }
        }
    }
    Repeater {
        model: [90, 150, 210, 270, 330]
        delegate: Rectangle {
            id: ring
            required property int modelData
            width: ring.modelData * 2
            height: width
            radius: ring.modelData
            // Round the hero, which stands on the right in a right-to-left layout.
            x: header.width * (header.LayoutMirroring.enabled ? 0.75 : 0.25) - ring.modelData
            y: header.height * 0.42 - ring.modelData
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(header.tint.r, header.tint.g, header.tint.b, header.dark ? 0.25 : 0.45)
        }
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: 24
        contentWidth: width
        contentHeight: Math.max(height, layout.height)
        clip: true

        Grid {
            id: layout
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(0, (parent.height - height) / 2)
            columns: header.wide ? 2 : 1
            columnSpacing: 40
            rowSpacing: 20
            horizontalItemAlignment: Grid.AlignHCenter
            verticalItemAlignment: Grid.AlignVCenter

            // The connected-status picture of App's resources, faded into the
            // page round its globe; a drawn mark where a build carries no picture.
            Item {
                objectName: "landing-hero"
                width: header.heroSide
                height: header.heroSide
                Image {
                    id: heroImage
                    objectName: "landing-hero-image"
                    anchors.fill: parent
                    source: "image://landing/hero"
                    // Decoded at the largest side it is drawn at, not at the file's 1024,
                    // and off the UI thread (the provider's own): the decode and its
                    // scaling would hold the page's first frame, which shows the tinted
                    // mark below until then.
                    sourceSize.width: 360 * header.pixelRatio
                    sourceSize.height: 360 * header.pixelRatio
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    // Shown only while the app starts: not kept in the decoded-image
                    // cache once the page is gone.
                    cache: false
                    smooth: true
                }
                Rectangle {
                    visible: heroImage.status !== Image.Ready
                    anchors.fill: parent
                    radius: width / 2
                    color: Qt.rgba(header.tint.r, header.tint.g, header.tint.b, 0.18)
                    Icon {
                        anchors.centerIn: parent
                        name: "circle-check"
                        size: parent.width * 0.45
                        color: "#35D36F"
                    }
                }
            }

            Column {
                width: header.wide ? Math.min(header.contentWidth - header.heroSide - 40, 520)
                                   : Math.min(header.contentWidth, 520)
                spacing: Metrics.scaledSize(12)

                // The product's mark, as the other screens show it; read off the
                // UI thread at the size it is drawn at.
                Image {
                    objectName: "landing-logo"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 56
                    height: 56
                    source: "qrc:/assets/logo.png"
                    sourceSize.width: 56 * header.pixelRatio
                    sourceSize.height: 56 * header.pixelRatio
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    smooth: true
                }
                Text {
                    objectName: "landing-title"
                    width: parent.width
                    text: header.title
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.bold: true
                    font.pixelSize: Metrics.scaledFontSize(header.wide ? 34 : 26)
                    color: KitTheme.onSurface
                }
                Text {
                    objectName: "landing-subtitle"
                    width: parent.width
                    text: header.subtitle
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: Metrics.bodyFontSize
                    color: KitTheme.muted
                }
                Item {
                    id: childSlot
                    width: parent.width
                    height: childrenRect.height
                }
                Text {
                    objectName: "landing-version"
                    width: parent.width
                    visible: header.versionLabel !== ""
                    text: header.versionLabel
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: Metrics.smallFontSize
                    color: KitTheme.muted
                }
            }
        }
    }
}
