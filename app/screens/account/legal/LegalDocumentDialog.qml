import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit

// The legal-document dialog of the account pages: the app dialog with a title
// and an icon whose scrolling content is one card holding the document as plain
// text, and one button that closes it.
//
//   LegalDocumentDialog { id: legal }
//   legal.show(page, title, text)
QtObject {
    id: opener
    property string shownText
    property string closeLabel

    function show(host, title, text, icon) {
        opener.shownText = text
        return Kit.showAppDialog(host, {
            "title": title,
            "icon": icon || "file-lines",
            "objectName": "legal-document-dialog",
            "heightFraction": 0.9,
            "content": body,
            "button": { "label": opener.closeLabel, "objectName": "legal-document-close" }
        })
    }

    readonly property Component body: Component {
        Flickable {
            id: scroller
            objectName: "legal-document-scroll"
            clip: true
            contentHeight: card.height + 2 * Kit.size(16)
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            SectionCard {
                id: card
                x: Kit.size(16)
                y: Kit.size(16)
                width: scroller.width - 2 * Kit.size(16)
                Text {
                    objectName: "legal-document-text"
                    Layout.fillWidth: true
                    Layout.margins: Kit.size(16)
                    // The dialog builds this in a Loader, which Qt 6.4 refuses for a bound
                    // component, and 6.4's linter does not see this document's ids inside an
                    // unbound one.
                    // qmllint disable unqualified
                    text: opener.shownText
                    // qmllint enable unqualified
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: Kit.fontSize(14)
                    lineHeight: 1.3
                    color: KitTheme.onSurface
                }
            }
        }
    }
}
