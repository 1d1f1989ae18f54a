pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Wallet.Rating

// The speed rating as a bottom sheet: the stars given so far, and a tap on a
// star sends the new rating at once. A tap outside or a drag down closes it.
AppSheet {
    id: sheet
    objectName: "speed-rating-sheet"
    property SpeedRatingContext context
    readonly property Localizations l10n: sheet.context ? sheet.context.l10n : null

    heightFraction: Math.min(1, (panel.implicitHeight + Kit.size(8)) / Math.max(1, parent ? parent.height : 1))
    destroyOnClose: true
    onOpened: rating.loadCurrentRating()

    SpeedRatingController {
        id: rating
        objectName: "speed-rating-controller"
        context: sheet.context
        onCloseRequested: sheet.close()
    }

    // The popup's own content, not a replaced contentItem: items with ids stay
    // out of a deferred property.
    Rectangle {
        id: panel
        anchors.fill: parent
        implicitHeight: column.implicitHeight + Kit.size(32)
        color: KitTheme.surface
        radius: Kit.size(20)
        // A popup sits in the window's overlay, outside the root's mirroring.
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
        // Square corners at the bottom: only the top is rounded.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Kit.size(16)
            spacing: Kit.size(16)

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: Kit.size(40)
                implicitHeight: Kit.size(4)
                radius: height / 2
                color: Kit.alpha(KitTheme.onSurface, 0.2)
                DragHandler {
                    target: null
                    xAxis.enabled: false
                    onTranslationChanged: sheet.dragTo(translation.y)
                    onActiveChanged: if (!active) sheet.dragEnded(centroid.velocity.y)
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Kit.size(10)
                Icon { name: "gauge-high"; size: Kit.iconSize(20); color: KitTheme.primary }
                Text {
                    objectName: "speed-rating-title"
                    Layout.fillWidth: true
                    text: Texts.rateTheSpeed
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: Kit.fontSize(17)
                    font.weight: Font.DemiBold
                    color: KitTheme.onSurface
                }
                Item {
                    objectName: "speed-rating-close"
                    implicitWidth: Kit.size(40)
                    implicitHeight: Kit.size(40)
                    enabled: !rating.submitting
                    opacity: enabled ? 1 : 0.4
                    Icon { anchors.centerIn: parent; name: "xmark"; size: Kit.iconSize(16); color: KitTheme.muted }
                    TapHandler { onTapped: sheet.close() }
                }
            }
            Item {
                visible: rating.loading
                Layout.fillWidth: true
                implicitHeight: Kit.size(24) * 2 + Kit.size(24)
                LoadingSpinner { objectName: "speed-rating-spinner"; anchors.centerIn: parent; size: 24; strokeWidth: 2.5 }
            }
            Row {
                visible: !rating.loading
                Layout.alignment: Qt.AlignHCenter
                spacing: Kit.size(8)
                Repeater {
                    model: 5
                    delegate: Item {
                        id: star
                        required property int index
                        readonly property bool filled: rating.stars >= star.index + 1
                        objectName: "speed-rating-star-" + (index + 1)
                        width: Kit.iconSize(40) + Kit.size(8)
                        height: width
                        enabled: !rating.submitting
                        Icon {
                            anchors.centerIn: parent
                            name: star.filled ? "star" : "star-outline"
                            size: Kit.iconSize(40)
                            color: star.filled ? KitTheme.tertiary : KitTheme.muted
                        }
                        TapHandler { onTapped: rating.submitRating(star.index + 1) }
                    }
                }
            }
            ProgressBar {
                objectName: "speed-rating-progress"
                visible: rating.submitting
                Layout.fillWidth: true
                indeterminate: true
            }
        }
    }
}
