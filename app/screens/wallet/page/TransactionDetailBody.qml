pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Wallet

// The details dialog's content: the transaction's rows and its amount's rows.
ColumnLayout {
    id: body
    required property transactionDetail detail
    spacing: Kit.size(20)
    Repeater {
        model: [ { title: body.detail.title, rows: body.detail.rows, name: "info" },
                 { title: body.detail.amountTitle, rows: body.detail.amountRows, name: "amount" } ]
        SectionCard {
            id: section
            required property var modelData
            Layout.fillWidth: true
            objectName: "transaction-detail-" + section.modelData.name
            title: section.modelData.title || ""
            // The section's key, which also names it (objectName above).
            icon: Icons.glyph(section.modelData.name === "info" ? "receipt" : "coins")
            Repeater {
                model: section.modelData.rows || []
                LabelValueRow {
                    id: detailRow
                    required property var modelData
                    objectName: "transaction-detail-row"
                    label: detailRow.modelData.label
                    value: detailRow.modelData.value
                }
            }
        }
    }
}
