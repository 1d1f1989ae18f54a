// The page kit's components on the offscreen platform, driven by clicks.
#include <gtest/gtest.h>

#include <QColor>
#include <QTest>

#include "app/foundation/kit/kit_theme.h"
#include "kit_view.h"
#include "tests/support/quick_items.h"
#include "tests/support/wait.h"

namespace {

using app::kit::Haptic;
using app::kit::KitTheme;
using namespace std::chrono_literals;

TEST(KitComponents, LoadingButtonIgnoresTapsWhileLoading) {
    kittest::KitView view(R"(
Item {
    property int presses: 0
    LoadingButton {
        automationKey: "register-submit"
        width: 300
        label: "Create account"
        icon: "user"
        onClicked: presses++
    }
})");
    QQuickItem* button = view.find("register-submit");
    ASSERT_TRUE(button);
    // This first press shows that the button works when idle, and sets both counters to 1 for the
    // comparison below.
    view.click(button);
    EXPECT_EQ(view.root()->property("presses").toInt(), 1);
    EXPECT_EQ(view.haptics(Haptic::selection), 1);
    EXPECT_DOUBLE_EQ(button->height(), 56);

    // setProperty on a name the item does not declare would just add a dynamic property, so a
    // renamed "loading" shows up as failures in the checks that follow.
    button->setProperty("loading", true);
    view.settle();
    EXPECT_FALSE(view.find("loading-button-content")->isVisible());
    EXPECT_TRUE(view.find("loading-button-spinner")->isVisible());
    EXPECT_DOUBLE_EQ(view.find("loading-button-spinner")->width(), 20);
    // While loading, a click must reach neither the handler nor the haptic, so both counters stay
    // at 1.
    view.click(button);
    EXPECT_EQ(view.root()->property("presses").toInt(), 1);
    EXPECT_EQ(view.haptics(Haptic::selection), 1);

    // Ending the loading state has to bring back the content with its label unchanged.
    button->setProperty("loading", false);
    view.settle();
    EXPECT_TRUE(view.find("loading-button-content")->isVisible());
    EXPECT_EQ(view.find("loading-button-label")->property("text").toString(), "Create account");
}

// The tile's onTapped flips "expanded" in the test's own QML. If the tile flipped it as well, the
// two would cancel out and the check after the click would see false.
TEST(KitComponents, ActionTileSwapsChevronAndTrailingWhenExpanded) {
    kittest::KitView view(R"(
Item {
    ActionTile {
        id: tile
        objectName: "tile"
        width: 380
        title: "Advanced"
        icon: "copy"
        onTapped: expanded = !expanded
        trailing: Text { objectName: "tile-extra"; text: "2" }
        Text { objectName: "tile-body"; text: "Body" }
    }
    ActionTile {
        objectName: "bare-tile"
        y: 300
        width: 380
        title: "Plain"
        onTapped: expanded = !expanded
    }
})");
    QQuickItem* tile = view.find("tile");
    ASSERT_TRUE(tile);
    // Both tiles hold a chevron of the same name, so the search starts from the named tile and not
    // from the whole view.
    auto chevronOf = [&](const char* tileName) {
        return testsupport::findItem(view.find(tileName), "action-tile-chevron");
    };
    // Collapsed: the chevron even with a trailing view, no body.
    EXPECT_TRUE(chevronOf("tile")->isVisible());
    EXPECT_FALSE(view.find("action-tile-trailing")->isVisible());
    EXPECT_FALSE(testsupport::findItem(tile, "action-tile-body")->isVisible());
    // Measured before the click, as the height that the expanded tile has to exceed.
    const double collapsed = tile->height();
    view.click(tile);
    EXPECT_TRUE(tile->property("expanded").toBool());
    EXPECT_EQ(view.haptics(Haptic::tap), 0);  // no haptic of its own
    EXPECT_FALSE(chevronOf("tile")->isVisible());
    EXPECT_TRUE(view.find("action-tile-trailing")->isVisible());
    // The height is polled for up to three seconds, because it need not have reached its new value
    // right after the click. More than 10 above the collapsed height counts as opened.
    EXPECT_TRUE(testsupport::waitUntil([&] { return tile->height() > collapsed + 10; }, 3s));
    // Expanded without a trailing view: the chevron turned up.
    QQuickItem* bare = view.find("bare-tile");
    view.click(bare);
    EXPECT_TRUE(chevronOf("bare-tile")->isVisible());
    // The comparison is exact, so it holds only when the rotation reads 180 and not at an angle on
    // the way there.
    EXPECT_TRUE(testsupport::waitUntil([&] { return chevronOf("bare-tile")->rotation() == 180; }, 3s));
}

// Both cards have an onTapped handler and differ in "tappable" alone. A handler by itself
// therefore makes a card neither tap nor play a haptic.
TEST(KitComponents, TapCardTapsOnlyWithAnAction) {
    kittest::KitView view(R"(
Item {
    property int taps: 0
    TapCard { objectName: "plain"; width: 200; height: 80; onTapped: taps++ }
    TapCard { objectName: "action"; y: 100; width: 200; height: 80; tappable: true; onTapped: taps++ }
})");
    view.click(view.find("plain"));
    EXPECT_EQ(view.root()->property("taps").toInt(), 0);
    EXPECT_EQ(view.haptics(Haptic::tap), 0);
    view.click(view.find("action"));
    EXPECT_EQ(view.root()->property("taps").toInt(), 1);
    EXPECT_EQ(view.haptics(Haptic::tap), 1);
}

TEST(KitComponents, BackArrowPlaysTheTapHapticThenRuns) {
    kittest::KitView view(R"(
Item {
    property int backs: 0
    BackArrowButton { objectName: "back"; x: 20; y: 20; onClicked: backs++ }
})");
    // The click goes to the inner item named back-arrow-box, while the count is kept by the
    // handler on the outer button.
    view.click(view.find("back-arrow-box"));
    EXPECT_EQ(view.root()->property("backs").toInt(), 1);
    EXPECT_EQ(view.haptics(Haptic::tap), 1);
}

// One scene holds all the layouts, set apart by y, so that each can be measured without touching
// the others. The numbers checked follow from the widths and gaps given here.
TEST(KitComponents, LayoutsStretchAndSpace) {
    kittest::KitView view(R"(
Item {
    SpacedColumn {
        objectName: "one"; width: 300; gap: 14
        Rectangle { objectName: "only"; height: 20 }
    }
    SpacedColumn {
        objectName: "two"; y: 100; width: 300; gap: 14
        Rectangle { height: 20 }
        Rectangle { objectName: "second"; height: 20 }
    }
    SpacedColumn { objectName: "none"; y: 200; width: 300 }
    PageHeader {
        objectName: "header"; y: 300; width: 300
        Rectangle { objectName: "action"; implicitWidth: 40; implicitHeight: 40 }
    }
    LabelValueRow { objectName: "row"; y: 400; width: 316; label: "Price"; value: "A$ 5.00" }
    LabelValueRow {
        objectName: "row-view"; y: 450; width: 316; label: "Status"; value: "ignored"
        Text { objectName: "status-view"; text: "Paid" }
    }
})");
    QQuickItem* only = view.find("only");
    EXPECT_DOUBLE_EQ(only->y(), 0);  // one child: no gap
    // The rectangle sets no width, so the 300 can only come from the column stretching it.
    EXPECT_DOUBLE_EQ(only->width(), 300);
    // The first child's height of 20 and the gap of 14 put the second at 34.
    EXPECT_DOUBLE_EQ(view.find("second")->y(), 34);
    // Without children the column has no height at all, not even a gap.
    EXPECT_DOUBLE_EQ(view.find("none")->height(), 0);
    // An empty title still gives the free width to the first element.
    QQuickItem* action = view.find("action");
    EXPECT_FALSE(view.find("page-header-title")->isVisible());
    // The right edge of the action lies on the header's right edge at 300, although the title is
    // hidden.
    EXPECT_DOUBLE_EQ(action->x() + action->width(), 300);
    // Two parts label, three parts value, 16 apart.
    QQuickItem* row = view.find("row");
    QQuickItem* label = testsupport::findItem(row, "label-value-row-label");
    QQuickItem* value = testsupport::findItem(row, "label-value-row-value-box");
    // Of the width of 316, the gap takes 16 and leaves 300 for five parts of 60. The label gets
    // two, 120, the value starts at 120 + 16 = 136, and its three parts make 180.
    EXPECT_DOUBLE_EQ(label->width(), 120);
    EXPECT_DOUBLE_EQ(value->x(), 136);
    EXPECT_DOUBLE_EQ(value->width(), 180);
    // A child placed in the row takes the place of the value text, so "ignored" must not show.
    EXPECT_FALSE(testsupport::findItem(view.find("row-view"), "label-value-row-value")->isVisible());
    EXPECT_TRUE(view.find("status-view")->isVisible());
}

TEST(KitComponents, DialogButtonColours) {
    kittest::KitView view(R"(
Item {
    DialogButton { objectName: "filled"; label: "Close" }
    DialogButton { objectName: "tonal"; label: "Cancel"; primary: false }
    DialogButton { objectName: "filled-destructive"; label: "Remove"; destructive: true }
    DialogButton { objectName: "tonal-destructive"; label: "Remove"; destructive: true; primary: false }
    DialogButton { objectName: "override"; label: "Go"; backgroundColor: "#336699" }
})");
    // The expected colours are read from the theme, so a change of palette does not break this
    // test.
    const KitTheme* theme = KitTheme::instance();
    // These read the colours the button has worked out as properties, not pixels on the screen.
    auto fill = [&](const char* name) { return view.find(name)->property("fillColor").value<QColor>(); };
    auto label = [&](const char* name) { return view.find(name)->property("labelColor").value<QColor>(); };
    EXPECT_EQ(fill("filled"), theme->primary());
    EXPECT_EQ(label("filled"), theme->onPrimary());
    QColor faintError = theme->error();
    faintError.setAlphaF(0.1f);
    // Compared through rgba(), which has eight bits a channel, because QColor's own comparison
    // also looks at its finer stored values. Filled and tonal buttons share this faint fill when
    // destructive.
    EXPECT_EQ(fill("filled-destructive").rgba(), faintError.rgba());
    EXPECT_EQ(fill("tonal-destructive").rgba(), faintError.rgba());
    EXPECT_EQ(label("tonal-destructive"), theme->error());
    // An explicit backgroundColor wins over the fill that a primary button would otherwise take
    // from the theme.
    EXPECT_EQ(fill("override"), QColor("#336699"));
    EXPECT_DOUBLE_EQ(view.find("filled")->height(), 52);
}

TEST(KitComponents, RefreshablePageSideInsetsAndPull) {
    kittest::KitView view(R"(
Item {
    property int reloads: 0
    RefreshablePage {
        objectName: "page"; width: 760; height: 700
        refreshAction: function () { reloads++ }
        SpacedColumn { objectName: "column"; Rectangle { height: 100 } }
    }
})",
                          {800, 760});
    QQuickItem* page = view.find("page");
    // A width of 760 is the narrowest that still gets the wide inset of 28; one less, set below,
    // falls back to 16.
    EXPECT_DOUBLE_EQ(page->property("sideInset").toDouble(), 28);
    // The inset applies on both sides: 2 × 28 = 56 leaves 704 for the column, and later 2 × 16 =
    // 32 leaves 727 of 759.
    EXPECT_DOUBLE_EQ(view.find("column")->width(), 760 - 56);
    page->setWidth(759);
    EXPECT_DOUBLE_EQ(page->property("sideInset").toDouble(), 16);
    EXPECT_DOUBLE_EQ(view.find("column")->width(), 759 - 32);

    // A drag down a quarter of the page's height and more refreshes once.
    QWindow* w = &view.window();
    // The pull goes from y 50 to 650 in steps of 10. That is 600 pixels, far beyond the 175 that a
    // quarter of the height of 700 makes, and it must still reload just once.
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(300, 50));
    for (int y = 60; y <= 650; y += 10) QTest::mouseMove(w, QPoint(300, y));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(300, 650));
    view.settle();
    EXPECT_EQ(view.root()->property("reloads").toInt(), 1);
    // The refreshAction here returns nothing to wait for, so the page must have left its
    // refreshing state by now.
    EXPECT_FALSE(page->property("refreshing").toBool());
}

TEST(KitComponents, SpinnerTakesItsSize) {
    kittest::KitView view(R"(
Item {
    LoadingSpinner { objectName: "default" }
    LoadingSpinner { objectName: "small"; size: 16; strokeWidth: 2 }
})");
    // The first spinner sets nothing and shows the defaults, 24 wide with a stroke of 2.5. The
    // second shows that "size" becomes the width.
    EXPECT_DOUBLE_EQ(view.find("default")->width(), 24);
    EXPECT_DOUBLE_EQ(view.find("default")->property("strokeWidth").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(view.find("small")->width(), 16);
}

}  // namespace
