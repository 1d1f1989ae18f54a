import QtQuick
import Kestrune.Kit
import Kestrune.Wallet

// Opens a transaction's details in the kit's dialog. The dialog builds the
// content in a Loader, which Qt 6.4 refuses for a bound component: this
// document stays unbound and holds only that component.
QtObject {
    id: opener
    property transactionDetail detail

    function open(context, detail, accent) {
        opener.detail = detail
        Kit.showAppDialog(context, {
            objectName: "transaction-detail-dialog",
            title: detail.title,
            icon: Icons.glyph("receipt"),
            accent: accent,
            content: opener.content,
            button: { label: detail.closeLabel, objectName: "transaction-detail-close" }
        })
    }

    readonly property Component content: Component {
        TransactionDetailBody {
            // 6.4's linter does not see this document's ids inside an unbound component.
            // qmllint disable unqualified
            detail: opener.detail
            // qmllint enable unqualified
        }
    }
}
