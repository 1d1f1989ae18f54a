import QtQuick
import Kestrune.Kit
import Kestrune.Shop

// Opens the share bonus's details in the kit's dialog; its button shares. The
// dialog builds the content in a Loader, which Qt 6.4 refuses for a bound
// component: this document stays unbound and holds only that component.
QtObject {
    id: opener
    required property ShopPageModel shop
    required property string localeName
    property var card: ({})

    function open(context, card) {
        opener.card = card
        Kit.showAppDialog(context, {
            objectName: "shop-share-details",
            title: card.title,
            icon: Icons.glyph("link"),
            content: opener.content,
            button: { label: Texts.share, objectName: "shop-share-details-share",
                      onPressed: s => { s.close(); opener.shop.shareBonus(card.name) } }
        })
    }

    readonly property Component content: Component {
        ShareDetailsBody {
            // 6.4's linter does not see this document's ids inside an unbound component.
            // qmllint disable unqualified
            rewardText: opener.card.rewardText || ""
            benefitLines: opener.shop.benefitLines
            localeName: opener.localeName
            // qmllint enable unqualified
        }
    }
}
