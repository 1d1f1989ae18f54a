pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Shop

// The order's details dialog: the order's rows and the product's rows.
ColumnLayout {
    id: detailBody
    required property var detail
    spacing: Kit.size(12)
    Repeater {
        model: [ { title: detailBody.detail.orderTitle, rows: detailBody.detail.orderRows, name: "order" },
                 { title: detailBody.detail.productTitle, rows: detailBody.detail.productRows, name: "product" } ]
        SectionCard {
            id: section
            required property var modelData
            Layout.fillWidth: true
            objectName: "order-detail-" + section.modelData.name
            title: section.modelData.title || ""
            // The section's key, which also names it (objectName above).
            icon: Icons.glyph(section.modelData.name === "order" ? "receipt" : "bag-shopping")
            Repeater {
                model: section.modelData.rows || []
                LabelValueRow {
                    id: detailRow
                    required property var modelData
                    objectName: "order-detail-row"
                    label: detailRow.modelData.label
                    value: detailRow.modelData.value
                }
            }
        }
    }
}
