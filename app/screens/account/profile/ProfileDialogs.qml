import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Account.Profile

// Holds the contents of the profile tab's dialogs: a document's text and the
// language picker. The dialog builds its content in a Loader, which Qt 6.4
// refuses for a bound component: this document stays unbound and holds only
// those components.
QtObject {
    id: opener
    required property ProfilePageModel pageModel
    // The text the document dialog shows.
    property string documentText

    readonly property Component documentContent: Component {
        SectionCard {
            Text {
                objectName: "profile-document-text"
                Layout.fillWidth: true
                // 6.4's linter does not see this document's ids inside an unbound component.
                // qmllint disable unqualified
                text: opener.documentText
                // qmllint enable unqualified
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                font.pixelSize: Kit.fontSize(14)
                color: KitTheme.onSurface
            }
        }
    }

    readonly property Component pickerContent: Component {
        LanguagePickerBody {
            // qmllint disable unqualified
            profileModel: opener.pageModel
            // qmllint enable unqualified
        }
    }
}
