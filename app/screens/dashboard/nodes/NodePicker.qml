pragma ComponentBehavior: Bound
import QtQuick
import Kestrune.Kit
import Kestrune.Dashboard.Nodes

// The list to choose where the tunnel goes: the automatic choice, a divider and
// one row per country. `picker` is the NodePickerModel of this opening.
Item {
    id: root
    objectName: "node-picker"
    property var picker: null

    implicitHeight: Kit.size(420)

    component PickerRow: Rectangle {
        id: row
        property string badge
        property bool badgeIsGlyph: false
        property color badgeColor: KitTheme.primary
        property string title
        property string caption
        property bool marked: false
        property alias trailing: trailingSlot.data
        signal tapped()

        width: parent ? parent.width : 0
        implicitHeight: Math.max(Kit.size(56), texts.implicitHeight + Kit.size(16))
        radius: Kit.size(12)
        color: marked ? Kit.alpha(KitTheme.primary, 0.08) : "transparent"

        Rectangle {
            id: badgeCircle
            anchors.left: parent.left
            anchors.leftMargin: Kit.size(8)
            anchors.verticalCenter: parent.verticalCenter
            width: Kit.size(40)
            height: width
            radius: width / 2
            color: Kit.alpha(row.badgeColor, 0.15)
            KitIcon {
                anchors.centerIn: parent
                visible: row.badgeIsGlyph
                name: row.badge
                size: 18
                color: row.badgeColor
            }
            // A flag, or the region's code where no font has the flag's picture.
            Text {
                readonly property bool isCode: /^[A-Z]{2}$/.test(row.badge)
                anchors.centerIn: parent
                visible: !row.badgeIsGlyph
                text: row.badge
                textFormat: Text.PlainText
                font.pixelSize: isCode ? Kit.fontSize(13) : Kit.fontSize(20)
                font.weight: isCode ? Font.Bold : Font.Normal
                color: KitTheme.onSurface
            }
        }
        Column {
            id: texts
            anchors.left: badgeCircle.right
            anchors.leftMargin: Kit.size(12)
            anchors.right: trailingSlot.left
            anchors.rightMargin: Kit.size(8)
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                color: KitTheme.onSurface
                font.pixelSize: Kit.fontSize(15)
                font.bold: row.marked
            }
            Text {
                width: parent.width
                text: row.caption
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                color: KitTheme.muted
                font.pixelSize: Kit.fontSize(12)
            }
        }
        Row {
            id: trailingSlot
            anchors.right: parent.right
            anchors.rightMargin: Kit.size(8)
            anchors.verticalCenter: parent.verticalCenter
            spacing: Kit.size(8)
        }
        TapHandler { onTapped: row.tapped() }
    }

    HeadedListView {
        id: list
        objectName: "node-picker-list"
        anchors.fill: parent
        visible: root.picker !== null && root.picker.available
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        spacing: Kit.size(4)
        model: root.picker ? root.picker.countryList : null
        // Only the rows in sight are made, over rows that change one at a time;
        // with no current row, none is kept out of sight.
        reuseItems: true
        currentIndex: -1

        delegate: PickerRow {
            id: countryRow
            required property var row
            readonly property string country: row.country
            readonly property bool restricted: row.restricted
            ListReuse { id: reuse; delegate: countryRow }

            objectName: reuse.name("node-row-" + country)
            width: ListView.view.width
            opacity: restricted ? 0.4 : 1.0
            badge: row.flag
            title: row.name
            caption: row.subtitle
            marked: row.selected
            trailing: [
                LatencyChip {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: countryRow.row.chipSymbol
                    chipColor: countryRow.row.chipColor
                    text: countryRow.row.chipText
                },
                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: countryRow.row.selected ? "circle-check-solid" : "circle"
                    size: 20
                    color: countryRow.row.selected ? KitTheme.primary : Kit.alpha(KitTheme.muted, 0.4)
                }
            ]
            onTapped: root.picker.chooseCountry(countryRow.country)
        }

        // The automatic row and the divider scroll with the countries.
        heading: Column {
            spacing: Kit.size(4)
            bottomPadding: Kit.size(4)
            PickerRow {
                objectName: "node-row-auto"
                badge: "wand-magic-sparkles"
                badgeIsGlyph: true
                badgeColor: "#4CAF50"
                title: root.picker ? root.picker.autoTitle : ""
                caption: root.picker ? root.picker.autoSubtitle : ""
                trailing: KitIcon {
                    objectName: "node-row-auto-check"
                    visible: root.picker !== null && root.picker.autoSelected
                    name: "circle-check-solid"
                    size: 20
                    color: "#4CAF50"
                }
                onTapped: root.picker.chooseAutomatic()
            }
            Rectangle {
                objectName: "node-picker-divider"
                width: parent.width
                height: 1
                color: KitTheme.outline
            }
        }
    }
}
