import QtQuick
import Kestrune.Kit

// Each misspelt name of a text is a line the lint must report.
Column {
    Text { text: Texts.clsoe }
    Text { text: Texts.aboutApp(Texts.appTitel) }
    Text { text: Texts.timeHourAgo(3) }
}
