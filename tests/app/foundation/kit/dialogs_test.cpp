// The dialog sheet: opened from C++ and from QML, closed by its buttons, a tap
// outside or a drag, and held open when not dismissible.
#include <gtest/gtest.h>

#include <QTest>

#include "app/foundation/kit/app_dialogs.h"
#include "kit_view.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;

// closedWith starts as "pending", so a test can tell a sheet still open from one closed without a
// value, which is recorded as "none". In openTwo the "remove" button passes a value to closeWith,
// while "cancel" has no onPressed at all.
const QByteArray kPage = R"(
Item {
    property var closedWith: "pending"
    property var sheet: null
    function openTwo(dismissible) {
        sheet = Kit.showAppDialog(page, {
            title: "Remove device", icon: "xmark", message: "The device is signed out.",
            heightFraction: 1.0, dismissible: dismissible,
            button: { label: "Remove", destructive: true, objectName: "remove",
                      onPressed: s => s.closeWith("removed") },
            secondButton: { label: "Cancel", primary: false, objectName: "cancel" } })
        sheet.sheetClosed.connect(v => closedWith = v === undefined ? "none" : v)
    }
    PageScaffold { id: page; objectName: "page" }
}
)";

// Looks the sheet's parts up by name on each call and keeps no item pointers, so one Sheet serves
// for several dialogs opened in turn. It holds the view by reference, so the view has to outlive
// it.
struct Sheet {
    kittest::KitView& view;
    QQuickItem* find(const char* name) const { return view.find(name); }
    // A title that cannot be found counts as closed, just like one that is there but hidden.
    bool open() const {
        QQuickItem* title = find("app-dialog-title");
        return title && title->isVisible();
    }
    bool waitClosed() const {
        return testsupport::waitUntil([&] { return !open(); }, 3s);
    }
    bool waitOpen() const {
        // The sheet has slid in when its panel is at rest.
        return testsupport::waitUntil(
            [&] {
                // A sheet of 70 % height rests with its top 30 % down the window, so 0.31 leaves
                // one per cent of play. A taller sheet passes this mark while still moving, and
                // needs a wait of its own.
                QQuickItem* header = find("app-dialog-header");
                return open() && header && header->mapToScene({0, 0}).y() <= view.window().height() * 0.31;
            },
            3s);
    }
};

TEST(AppDialog, InfoDialogClosesWithItsButtonAndCompletes) {
    kittest::KitView view(kPage);
    QQuickItem* page = view.find("page");
    // Wraps the dialog's result so that the test can ask whether it has completed: not before the
    // click on the button, but after it.
    base::Shared<void> shown(app::kit::showInfoDialog(page, "About", "Version 1.0"));
    Sheet sheet{view};
    ASSERT_TRUE(sheet.waitOpen());
    EXPECT_EQ(sheet.find("app-dialog-title")->property("text").toString(), "About");
    EXPECT_EQ(sheet.find("dialog-message-text")->property("text").toString(), "Version 1.0");
    QQuickItem* close = sheet.find("info-dialog-close");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->property("label").toString(), "Close");  // the catalogue's text
    // 70 % of the window's height.
    QQuickItem* panel = sheet.find("app-dialog-header")->parentItem()->parentItem();
    EXPECT_NEAR(panel->height(), view.window().height() * 0.7, 1);
    EXPECT_FALSE(shown.done());
    view.click(close);
    EXPECT_TRUE(testsupport::waitUntil([&] { return shown.done(); }, 3s));
    EXPECT_TRUE(sheet.waitClosed());
}

TEST(AppDialog, TapOutsideDismissesWithNone) {
    kittest::KitView view(kPage);
    base::Shared<QVariant> shown(app::kit::showAppDialog(view.find("page"), [] {
        app::kit::AppDialogSpec dialogSpec;
        dialogSpec.title = "Details";
        dialogSpec.message = "Text";
        dialogSpec.button.label = "OK";
        // If this button ran, the result would be 42, so the invalid value expected below shows
        // that the tap outside closed the sheet without it.
        dialogSpec.button.onPressed = [](QObject* s) { app::kit::popDialog(s, 42); };
        return dialogSpec;
    }()));
    Sheet sheet{view};
    ASSERT_TRUE(sheet.waitOpen());
    view.clickAt({200, 40});  // on the dimmed area above the sheet
    // The test stops here if the dismissal never completes, since peek() is read straight after.
    ASSERT_TRUE(testsupport::waitUntil([&] { return shown.done(); }, 3s));
    EXPECT_FALSE(shown.peek()->isValid());

    // Its button closes it with a value.
    base::Shared<QVariant> again(app::kit::showAppDialog(view.find("page"), [] {
        app::kit::AppDialogSpec dialogSpec;
        dialogSpec.title = "Details";
        dialogSpec.button.label = "OK";
        dialogSpec.button.objectName = "ok";
        dialogSpec.button.onPressed = [](QObject* s) { app::kit::popDialog(s, 42); };
        return dialogSpec;
    }()));
    ASSERT_TRUE(sheet.waitOpen());
    view.click(sheet.find("ok"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return again.done(); }, 3s));
    EXPECT_EQ(again.peek()->toInt(), 42);
}

TEST(AppDialog, SecondActionFullHeightAndNotDismissible) {
    kittest::KitView view(kPage);
    // The argument is "dismissible": false here, true in the drag test further down. Everything
    // else about the sheet is the same.
    QMetaObject::invokeMethod(view.root(), "openTwo", Q_ARG(QVariant, false));
    Sheet sheet{view};
    ASSERT_TRUE(testsupport::waitUntil([&] { return sheet.open(); }, 3s));
    view.settle();
    // The panel is reached as the header's grandparent, so a change in how the sheet nests its
    // items breaks the height checks that rely on it.
    QQuickItem* panel = sheet.find("app-dialog-header")->parentItem()->parentItem();
    EXPECT_NEAR(panel->height(), view.window().height(), 1);
    ASSERT_TRUE(sheet.find("cancel") && sheet.find("cancel")->isVisible());
    // A full-height sheet is at rest when its top meets the top of the window. The drag below
    // needs that, because it starts from the header's position.
    ASSERT_TRUE(testsupport::waitUntil([&] { return panel->mapToScene({0, 0}).y() < 1; }, 3s));
    // Neither Escape nor a drag closes it.
    QTest::keyClick(&view.window(), Qt::Key_Escape);
    QWindow* w = &view.window();
    QQuickItem* header = sheet.find("app-dialog-header");
    const QPoint from = view.centreOf(header);
    // The drag moves 500 pixels down from the header, the same gesture that closes the dismissible
    // sheet in the next test, so the flag alone makes the difference.
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    for (int dy = 10; dy <= 500; dy += 20) QTest::mouseMove(w, from + QPoint(0, dy));
    QTest::mouseRelease(w, Qt::LeftButton, {}, from + QPoint(0, 500));
    view.settle();
    EXPECT_TRUE(sheet.open());
    // Still "pending" means that sheetClosed has not been emitted.
    EXPECT_EQ(view.root()->property("closedWith").toString(), "pending");
    // The second action without an action of its own closes it.
    view.click(sheet.find("cancel"));
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return view.root()->property("closedWith").toString() == "none"; }, 3s));

    // The first sheet is closed by now, so a new one is opened to try the other button, whose
    // onPressed closes it with "removed".
    QMetaObject::invokeMethod(view.root(), "openTwo", Q_ARG(QVariant, false));
    ASSERT_TRUE(testsupport::waitUntil([&] { return sheet.open(); }, 3s));
    view.settle();
    view.click(sheet.find("remove"));
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return view.root()->property("closedWith").toString() == "removed"; }, 3s));
}

TEST(AppDialog, DragDownClosesADismissibleSheet) {
    kittest::KitView view(kPage);
    QMetaObject::invokeMethod(view.root(), "openTwo", Q_ARG(QVariant, true));
    Sheet sheet{view};
    ASSERT_TRUE(testsupport::waitUntil([&] { return sheet.open(); }, 3s));
    QQuickItem* panel = sheet.find("app-dialog-header")->parentItem()->parentItem();
    // Waits for the slide to end, or the header's centre taken below would be out of date once the
    // drag starts.
    ASSERT_TRUE(testsupport::waitUntil([&] { return panel->mapToScene({0, 0}).y() < 1; }, 3s));
    QWindow* w = &view.window();
    const QPoint from = view.centreOf(sheet.find("app-dialog-header"));
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    for (int dy = 10; dy <= 500; dy += 20) QTest::mouseMove(w, from + QPoint(0, dy));
    QTest::mouseRelease(w, Qt::LeftButton, {}, from + QPoint(0, 500));
    // A drag closes the sheet without a value, so the handler receives undefined and records
    // "none".
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return view.root()->property("closedWith").toString() == "none"; }, 3s));
}

TEST(AppDialog, SheetReleaseRule) {
    struct Row {
        double offset, height, velocity;
        bool closes;
    };
    // With no speed the sheet closes past half its height: 100 of 600 stays, 301 closes. Speed
    // outweighs distance: 20 at 900 downwards closes, 400 at 900 upwards stays. A height of zero
    // does not close.
    const Row rows[] = {
        {100, 600, 0, false},    {301, 600, 0, true}, {20, 600, 900, true},
        {400, 600, -900, false}, {10, 0, 0, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(app::kit::sheetClosesOnRelease(r.offset, r.height, r.velocity), r.closes)
            << r.offset << " " << r.velocity;
}

TEST(AppDialog, LongTitleWrapsAndShowsWhole) {
    kittest::KitView view(kPage);
    app::kit::AppDialogSpec dialogSpec;
    // The 18 characters repeated 8 times make 144, enough to need more than one line.
    dialogSpec.title = QString("A very long title ").repeated(8);
    dialogSpec.button.label = "OK";
    // openAppDialog hands back the opened sheet itself, which lets the test close it through
    // popDialog without pressing a button.
    QObject* opened = app::kit::openAppDialog(view.find("page"), dialogSpec);
    ASSERT_TRUE(opened);
    Sheet sheet{view};
    ASSERT_TRUE(testsupport::waitUntil([&] { return sheet.open(); }, 3s));
    QQuickItem* title = sheet.find("app-dialog-title");
    EXPECT_GT(title->property("lineCount").toInt(), 1);
    EXPECT_FALSE(title->property("truncated").toBool());
    app::kit::popDialog(opened);
    EXPECT_TRUE(sheet.waitClosed());
}

}  // namespace
