// The plan purchase sheet in an offscreen view: the quantity steps within 1 to
// 12 by the stepper and the chips, the totals follow, the discount row shows
// only for a discounted plan, only the confirm button hands a quantity back, and
// pictures in light, dark and right-to-left.
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSignalSpy>

#include "app/foundation/kit/kit_theme.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/shop/plan_purchase_model.h"
#include "tests/app/foundation/kit/kit_view.h"
#include "tests/support/wait.h"

// Opens the sheet in a small page over a real PlanPurchaseModel, clicks its controls by item name,
// then reads the shown texts and the model's quantity. Control runs from SheetView::tap through
// the QML into the model, and the chosen quantity leaves through the model's confirmed signal. The
// two QML plugins are static, so without these imports the page could not find its modules.
Q_IMPORT_QML_PLUGIN(Kestrune_ShopPlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_UiPlugin)

using app::kit::KitTheme;
using base::Json;
using namespace std::chrono_literals;

namespace {

// openWith makes the sheet on demand because it needs a model, which is built after the view; the
// sheet property lets the C++ side watch it.
const QByteArray kPage = R"(
import Kestrune.Shop
Item {
    id: page
    property var sheet: null
    function openWith(m) {
        sheet = sheetComponent.createObject(page, { model: m })
        sheet.open()
    }
    Component { id: sheetComponent; PlanPurchaseSheet {} }
}
)";

struct SheetView {
    // Tall enough that the whole sheet shows without scrolling.
    kittest::KitView view;
    // Declared before model, which holds a pointer to it and so must be destroyed first.
    app::LocalizationScope l10n;
    std::unique_ptr<app::PlanPurchaseModel> model;

    explicit SheetView(Json plan, const char* locale = "en") : view(kPage, {420, 1500}, locale) {
        // The texts load before the model is built on them, and the model exists before openWith
        // hands it to the page.
        EXPECT_TRUE(testsupport::run(l10n.load(app::AppLocale(locale, ""))));
        model = std::make_unique<app::PlanPurchaseModel>(std::move(plan), &l10n);
        QMetaObject::invokeMethod(view.root(), "openWith",
                                  Q_ARG(QVariant, QVariant::fromValue<QObject*>(model.get())));
        // Open once the sheet has slid in.
        EXPECT_TRUE(testsupport::waitUntil(
            [&] {
                // Looked up again on each poll. A sheet still sliding would move under the clicks,
                // so opened alone is not enough.
                QObject* sheet = view.root()->property("sheet").value<QObject*>();
                return sheet && sheet->property("opened").toBool() &&
                       sheet->property("slide").toDouble() == 0;
            },
            3s));
        view.settle();
    }
    QQuickItem* find(const char* name) const { return view.find(name); }
    QString text(const char* name) const { return find(name)->property("text").toString(); }
    // A click on the item itself, so a disabled control ignores it as it would for a user;
    // settling lets the texts catch up before they are read.
    void tap(const char* name) {
        view.click(find(name));
        view.settle();
    }
};

}  // namespace

TEST(PurchaseSheet, QuantityStepsWithinItsBoundsAndTheTotalsFollow) {
    // The three prices differ to show which one counts where: totals take displayPrice 1000, while
    // the discount is price 1500 against 2000, so 25% and not 50%.
    SheetView s(Json{{"id", "m"},
                     {"name", "Monthly"},
                     {"price", 1500},
                     {"displayPrice", 1000},
                     {"period", 30},
                     {"originalPrice", 2000.0},
                     {"color", 0xFF1A9BB8}});
    EXPECT_EQ(s.text("plan-purchase-name"), "Monthly Package");
    EXPECT_EQ(s.text("plan-purchase-quantity"), "1");
    EXPECT_FALSE(s.find("plan-purchase-minus")->isEnabled());
    EXPECT_EQ(s.text("plan-purchase-total-price"), "A$10.00");
    EXPECT_EQ(s.text("plan-purchase-total-days"), "30 days");
    s.view.screenshot("shop-purchase-sheet");
    ASSERT_TRUE(s.find("plan-purchase-discount-row")->isVisible());
    EXPECT_EQ(s.find("plan-purchase-discount-row")->property("value").toString(), "25%");

    s.tap("plan-purchase-plus");
    s.tap("plan-purchase-plus");
    EXPECT_EQ(s.text("plan-purchase-quantity"), "3");
    EXPECT_EQ(s.text("plan-purchase-total-price"), "A$30.00");
    EXPECT_EQ(s.text("plan-purchase-total-days"), "90 days");
    EXPECT_TRUE(s.find("plan-purchase-minus")->isEnabled());

    s.tap("plan-purchase-chip-12");
    EXPECT_EQ(s.text("plan-purchase-quantity"), "12");
    EXPECT_FALSE(s.find("plan-purchase-plus")->isEnabled());
    s.tap("plan-purchase-plus");  // disabled: nothing changes
    EXPECT_EQ(s.model->quantity(), 12);
    EXPECT_EQ(s.text("plan-purchase-total-days"), "360 days");
    s.tap("plan-purchase-minus");
    EXPECT_EQ(s.model->quantity(), 11);
    // A chip sets the quantity outright, here from 11 to 1, rather than adding to it.
    s.tap("plan-purchase-chip-1");
    EXPECT_EQ(s.model->quantity(), 1);
    EXPECT_FALSE(s.find("plan-purchase-minus")->isEnabled());

    // Attached before the chip is tapped, so the count of 1 also proves that choosing a quantity
    // does not confirm it.
    QSignalSpy confirmed(s.model.get(), &app::PlanPurchaseModel::confirmed);
    s.tap("plan-purchase-chip-6");
    s.tap("plan-purchase-confirm");
    ASSERT_EQ(confirmed.count(), 1);
    EXPECT_EQ(confirmed.at(0).at(0).toInt(), 6);
}

TEST(PurchaseSheet, APlainPlanUsesItsPriceThirtyDaysAndShowsBackendTextAsText) {
    // Without displayPrice, period and originalPrice the sheet falls back to price and to 30 days,
    // which makes 12 * 30 = 360, and hides the discount row.
    SheetView s(Json{{"id", "x"}, {"name", "<b>Gold</b>"}, {"price", 1299}});
    QQuickItem* name = s.find("plan-purchase-name");
    EXPECT_EQ(name->property("text").toString(), "<b>Gold</b> Package");
    // 0 is Qt's plain text format; as rich text the tags in the name would be rendered as bold.
    EXPECT_EQ(name->property("textFormat").toInt(), 0) << "plain text";
    EXPECT_FALSE(s.find("plan-purchase-discount-row")->isVisible());
    EXPECT_EQ(s.text("plan-purchase-total-price"), "A$12.99");
    s.tap("plan-purchase-chip-12");
    EXPECT_EQ(s.text("plan-purchase-total-days"), "360 days");
    EXPECT_FALSE(s.model->hasAccent()) << "the theme's primary colour";
    // Closing hands nothing back.
    QSignalSpy confirmed(s.model.get(), &app::PlanPurchaseModel::confirmed);
    s.tap("plan-purchase-close");
    EXPECT_EQ(confirmed.count(), 0);
}

TEST(PurchaseSheet, PicturesInLightDarkAndRightToLeftWithTheRowsMirrored) {
    const Json plan{{"id", "m"},
                    {"name", "Monthly"},
                    {"price", 1500},
                    {"displayPrice", 1000},
                    {"originalPrice", 2000.0},
                    {"period", 30}};
    const struct {
        const char* name;
        bool dark;
        const char* locale;
    } looks[] = {{"light", false, "en"}, {"dark", true, "en"}, {"rtl", false, "ar"}};
    for (const auto& look : looks) {
        const bool rtl = look.locale == std::string("ar");
        // Theme and layout direction are process-wide and are set before the view is built, so
        // that it starts in the right look.
        KitTheme::instance()->setDark(look.dark);
        QGuiApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        {
            SheetView s(plan, look.locale);
            s.view.screenshot(QString("shop-purchase-sheet-%1").arg(look.name));
            // Scene coordinates let items with different parents be compared by their left edges.
            const auto x = [&](const char* name) { return s.find(name)->mapToScene({0, 0}).x(); };
            // The title starts where the reading starts, the close button at the other end,
            // and the quantity's minus comes first.
            EXPECT_EQ(x("plan-purchase-name") > x("plan-purchase-close"), rtl) << look.name;
            EXPECT_EQ(x("plan-purchase-minus") > x("plan-purchase-plus"), rtl) << look.name;
            QQuickItem* name = s.find("plan-purchase-name");
            EXPECT_EQ(name->property("effectiveHorizontalAlignment").toInt(),
                      rtl ? Qt::AlignRight : Qt::AlignLeft)
                << look.name;
        }
        // The view is gone by now; both settings go back so that later tests start in light, left
        // to right.
        KitTheme::instance()->setDark(false);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
}
