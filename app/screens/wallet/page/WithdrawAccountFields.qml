pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Wallet

// The account holder and the account fields the currency asks for, and the
// address where it needs one; `field` indexes the model's inputs and messages.
ColumnLayout {
    id: fields
    required property WithdrawDialogModel model
    spacing: Kit.size(14)

    component Field: FormField {
        id: entry
        required property WithdrawDialogModel dialog
        property int field
        property bool numeric: false
        property bool email: false
        dense: true
        key: "withdraw-entry-" + entry.field
        inputName: "withdraw-field-" + entry.field
        errorName: "withdraw-error-" + entry.field
        // Empty until the dialog's binding reaches this field.
        text: entry.dialog ? entry.dialog.inputs[entry.field] || "" : ""
        error: entry.dialog ? entry.dialog.fieldErrors[entry.field] || "" : ""
        inputHints: entry.numeric ? Qt.ImhDigitsOnly : entry.email ? Qt.ImhEmailCharactersOnly : Qt.ImhNone
        onEdited: text => entry.dialog.setInput(entry.field, text)
    }

    Field { dialog: fields.model; Layout.fillWidth: true; field: 0; label: Texts.accountHolderName; hint: fields.model.nameHint }

    // Account fields: one wide, two at 2 : 3, or two and one below.
    Field {
        dialog: fields.model
        Layout.fillWidth: true
        visible: fields.model.accountFieldCount === 1
        field: 1; email: true
        label: fields.model.accountLabels[0] || ""; hint: fields.model.accountHints[0] || ""
    }
    RowLayout {
        Layout.fillWidth: true
        visible: fields.model.accountFieldCount > 1
        spacing: Kit.size(10)
        Field {
            dialog: fields.model
            Layout.fillWidth: true
            Layout.preferredWidth: fields.model.accountFieldCount === 2 ? 2 : 1
            Layout.alignment: Qt.AlignTop
            field: 1; numeric: true
            label: fields.model.accountLabels[0] || ""; hint: fields.model.accountHints[0] || ""
        }
        Field {
            dialog: fields.model
            Layout.fillWidth: true
            Layout.preferredWidth: fields.model.accountFieldCount === 2 ? 3 : 1
            Layout.alignment: Qt.AlignTop
            field: 2; numeric: true
            label: fields.model.accountLabels[1] || ""; hint: fields.model.accountHints[1] || ""
        }
    }
    Field {
        dialog: fields.model
        Layout.fillWidth: true
        visible: fields.model.accountFieldCount === 3
        field: 3; numeric: true
        label: fields.model.accountLabels[2] || ""; hint: fields.model.accountHints[2] || ""
    }

    Field {
        dialog: fields.model
        Layout.fillWidth: true
        visible: fields.model.needsAddress
        field: 4; label: Texts.streetAddress; hint: Texts.enterStreetAddress
    }
    Field {
        dialog: fields.model
        Layout.fillWidth: true
        visible: fields.model.needsCityAndPostal
        field: 5; label: Texts.city; hint: Texts.enterCity
    }
    RowLayout {
        Layout.fillWidth: true
        visible: fields.model.needsCityAndPostal
        spacing: Kit.size(10)
        Field {
            dialog: fields.model
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            field: 6
            label: fields.model.postalLabels[0] || ""; hint: fields.model.postalHints[0] || ""
        }
        Field {
            dialog: fields.model
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            visible: fields.model.hasSecondPostal
            field: 7; numeric: true
            label: fields.model.postalLabels[1] || ""; hint: fields.model.postalHints[1] || ""
        }
    }
}
