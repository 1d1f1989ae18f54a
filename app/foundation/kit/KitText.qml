import QtQuick
import Kestrune.Kit

// A text in one of the kit's roles, which set its size, weight and colour; any of
// them may still be given. Plain text unless told otherwise: what the backend or
// the user wrote is never read as markup.
Text {
    enum Role {
        Title, // a page's title: 22, bold
        Heading, // a card's heading: 16, demibold
        Value, // a figure or an answer: 15, demibold
        Body, // running text: 14
        Label, // a field's or a row's label: 13, demibold
        Caption, // a secondary line: 13, muted
        Note // a small hint under something: 12, muted
    }
    property int role: KitText.Body

    textFormat: Text.PlainText
    font.pixelSize: Kit.fontSize([22, 16, 15, 14, 13, 13, 12][role])
    font.weight: [Font.Bold, Font.DemiBold, Font.DemiBold, Font.Normal, Font.DemiBold, Font.Normal, Font.Normal][role]
    color: role >= KitText.Caption ? KitTheme.muted : KitTheme.onSurface
}
