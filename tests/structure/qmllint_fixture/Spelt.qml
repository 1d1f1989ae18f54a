import QtQuick
import Kestrune.Kit

// The catalogue's texts spelt as Texts has them: a plain message, one with an
// argument and a plural.
Column {
    Text { text: Texts.close }
    Text { text: Texts.aboutApp(Texts.appTitle) }
    Text { text: Texts.timeHoursAgo(3) }
}
