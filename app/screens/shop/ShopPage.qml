pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Shop

// The page of "/shop": the signed-in user's membership card, the plan grid and
// the bonus cards. Pull down, or the header's button, to reload everything.
RefreshablePage {
    id: page
    objectName: "page-shop"
    property var entry
    property AppRoot appRoot
    property ShopContext context
    readonly property string localeName: page.appRoot && page.appRoot.l10n ? page.appRoot.l10n.localeName : ""

    color: KitTheme.background
    refreshAction: () => new Promise(resolve => {
        const done = () => { shop.refreshFinished.disconnect(done); resolve() }
        shop.refreshFinished.connect(done)
        shop.refreshAction()
    })

    ShopPageModel {
        id: shop
        objectName: "shop-page-model"
        context: page.context
        page: page
        onPurchaseSheetRequested: model => {
            const sheet = purchaseSheet.createObject(page.Window.window ? page.Window.window.contentItem : page,
                                                     { "model": model, "destroyOnClose": true })
            model.confirmed.connect(() => sheet.close())
            sheet.open()
        }
        onShareDetailsRequested: card => shareDetails.open(page, card)
    }
    Component {
        id: purchaseSheet
        PlanPurchaseSheet {}
    }

    // After the first frame: the first load and the display prices.
    Timer {
        interval: 0
        running: true
        onTriggered: shop.start()
    }
    Connections {
        target: page.appRoot ? page.appRoot.router : null
        ignoreUnknownSignals: true
        function onNavigated() { shop.locationChanged(page.appRoot.router.location) }
    }

    ShareDetailsDialog {
        id: shareDetails
        shop: shop
        localeName: page.localeName
    }

    LoadingSpinner {
        objectName: "shop-unavailable"
        visible: !shop.serviceAvailable
        // Centred in the page, not in the scrolling content: the content's height
        // follows its children, so a child placed by that height would be a loop.
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(0, (page.height - height) / 2)
        implicitWidth: Kit.size(24)
        implicitHeight: Kit.size(24)
    }

    SpacedColumn {
        visible: shop.serviceAvailable
        PageHeader {
            title: Texts.shopLabel
            ToolButton {
                objectName: "shop-refresh"
                ToolTip.visible: hovered
                ToolTip.text: Texts.refresh
                onClicked: shop.refreshAction()
                contentItem: Icon { name: "arrows-rotate"; size: Kit.iconSize(18); color: KitTheme.onSurface }
                background: Item {}
            }
        }

        // The membership section (signed in only), at most 540 wide, at the start.
        Item {
            visible: shop.membershipShown
            implicitHeight: membership.implicitHeight
            MembershipCard {
                id: membership
                width: Math.min(parent.width, Kit.size(540))
                anchors.left: parent.left
                card: shop.membershipCard
                onRenew: shop.renew()
                onUpgrade: shop.upgradeTrial()
            }
        }

        SectionHeading { text: Texts.availableProducts }
        PlanGrid {
            id: grid
            listState: shop.plansState
            cards: shop.planCards
            columns: shop.columnsFor(grid.width)
            emptyText: Texts.noProductsAvailable
            errorText: Texts.somethingWentWrong
            retryText: Texts.retry
            onPlanTapped: id => shop.tapPlan(id)
            onRetry: shop.refreshAction()
        }

        SectionHeading { text: Texts.availableBonuses }
        BonusSection {
            listState: shop.bonusState
            cards: shop.bonusCards
            emptyText: Texts.noBonusesAvailable
            errorText: Texts.somethingWentWrong
            retryText: Texts.retry
            onBonusTapped: name => shop.tapBonus(name)
            onRetry: shop.retryBonuses()
        }
    }
}
