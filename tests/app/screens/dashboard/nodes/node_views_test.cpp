// The node picker sheet, the route-mode dialog and the route-mode selector as
// real QML on the offscreen platform, clicked by their keys.
#include <QDir>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>

#include "app/foundation/kit/row_list_model.h"
#include "app/screens/dashboard/nodes/node_choice_controller.h"
#include "app/screens/dashboard/nodes/node_picker_model.h"
#include "tests/app/screens/dashboard/nodes/nodes_fixture.h"
#include "tests/support/quick_items.h"

using namespace std::chrono_literals;
using app::NodeChoiceController;
using testsupport::waitUntil;

namespace {

// Drives the node choice dialogs as a user would. A NodeChoiceController opens them over the
// engine's view, and the tests find parts by objectName and click them. Effects are read back from
// the scripted account, the scripted prober, the settings and the controller itself. The account
// fields a test needs are set before a dialog opens, and each result that arrives later is waited
// for. The last test builds the selector alone from its QML and drives it through its properties,
// without the controller.
struct NodeViews : nodestest::NodesFixture {
    std::unique_ptr<NodeChoiceController> control;

    void SetUp() override {
        nodestest::NodesFixture::SetUp();
        // An ASSERT that fails in the base SetUp only leaves that function, so without this check
        // the lines below would run on with `nodes` possibly null.
        if (HasFatalFailure()) return;
        // Dialogs open over a view that QML built.
        control = std::make_unique<NodeChoiceController>(services(), engine.rootItem());
        nodes->servers = {server("1", "DE"), server("2", "DE"), server("3", "JP")};
    }
    void TearDown() override {
        // The controller's services hold a bare pointer to `nodes`, which the base TearDown
        // destroys, so the controller has to go first.
        control.reset();
        nodestest::NodesFixture::TearDown();
    }

    QQuickItem* item(const char* name) {
        return testsupport::findItem(engine.view()->contentItem(), QString::fromUtf8(name));
    }
    // Searches the QObject tree instead of the visual items, as a popup is no item itself. Null
    // means the dialog is gone, and the tests wait for that as the sign that it closed.
    QObject* sheet(const char* name) {
        for (QObject* o : engine.view()->contentItem()->findChildren<QObject*>(QString::fromUtf8(name)))
            return o;
        return nullptr;
    }
    // A popup's `opened` turns true once its enter transition is over, so a click after this wait
    // does not hit a moving row. A missing dialog counts as not opened, so this can be polled.
    bool opened(const char* name) {
        QObject* s = sheet(name);
        return s && s->property("opened").toBool();
    }
    // The ASSERT leaves only this helper: with a null target the failure is recorded and the
    // calling test carries on.
    void click(QQuickItem* target) {
        ASSERT_TRUE(target);
        testsupport::clickCentre(engine.view(), target);
        QCoreApplication::processEvents();
    }
    // Joins the visible texts depth first, a parent before its children, each closed by "|". The
    // mark lets a test check whole neighbouring texts: "Germany|52 servers" cannot match across
    // another label. A hidden item adds nothing, and null gives an empty string.
    QString textIn(QQuickItem* from) {
        QString out;
        if (!from) return out;
        const QVariant t = from->property("text");
        if (t.isValid() && from->isVisible()) out += t.toString() + "|";
        for (QQuickItem* child : from->childItems()) out += textIn(child);
        return out;
    }
    // Waits for the first probe run as well as for the sheet, since `answer` reads the last run
    // and throws when there is none.
    void openPicker() {
        testsupport::run(control->openNodePicker());
        ASSERT_TRUE(waitUntil([&] { return opened("node-picker-dialog"); }));
        ASSERT_TRUE(waitUntil([&] { return !prober.runs.empty(); }));
    }
    void saveShot(const char* file) {
        const QString dir =
            qEnvironmentVariable("KESTRUNE_BINARY_DIR", QDir::tempPath()) + "/test-output/dashboard";
        QDir().mkpath(dir);
        engine.view()->grabWindow().save(dir + "/" + file);
    }
};

TEST_F(NodeViews, ThePickerListsCountriesWithTheirChipsAndATapAppliesTheChoice) {
    openPicker();
    QQuickItem* de = item("node-row-DE");
    QQuickItem* jp = item("node-row-JP");
    ASSERT_TRUE(de && jp);
    EXPECT_LT(de->y(), jp->y());  // Germany before Japan
    // Two German servers plus the account's offset of 50 give 52.
    EXPECT_TRUE(textIn(de).contains("Germany|52 servers available|")) << textIn(de).toStdString();
    EXPECT_TRUE(item("node-row-auto"));
    EXPECT_TRUE(item("node-row-auto-check")->isVisible());

    // Server 1 is German, so its time shows on the DE row. Server 3 is the only one in Japan and
    // answers without a time, so the JP row must show no "ms" text.
    prober.answer("1", 153);
    prober.answer("3", std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_TRUE(textIn(de).contains("153 ms|"));
    EXPECT_FALSE(textIn(jp).contains(" ms|"));
    saveShot("node_picker.png");

    click(jp);
    ASSERT_TRUE(waitUntil([&] { return sheet("node-picker-dialog") == nullptr; }));
    EXPECT_EQ(nodes->label, "JP");
    ASSERT_TRUE(waitUntil([&] { return control->lastConfig().has_value(); }));
    EXPECT_EQ(membership->selectedZone(), std::optional<std::string>("JP"));
    EXPECT_TRUE(prober.runs[0]->token->isCancelled());  // the closed picker reports nothing more
}

TEST_F(NodeViews, ARestrictedRowIsDimmedAndItsTapShowsTheUsageNotice) {
    // Both fields are needed: with an empty list the account restricts nothing, even over the
    // quota. Here JP is restricted because the list names only DE.
    nodes->overQuota = true;
    nodes->allowedCountries = {"DE"};
    openPicker();
    QQuickItem* jp = item("node-row-JP");
    ASSERT_TRUE(jp);
    EXPECT_DOUBLE_EQ(jp->opacity(), 0.4);
    EXPECT_DOUBLE_EQ(item("node-row-DE")->opacity(), 1.0);
    click(jp);
    ASSERT_TRUE(waitUntil([&] { return item("info-dialog-close") != nullptr; }));
    EXPECT_TRUE(textIn(engine.view()->contentItem()).contains("Monthly Usage Limit|"));
    EXPECT_TRUE(opened("node-picker-dialog"));
    // "All" proves that no choice was made: `selectNode` with a restricted country would have
    // changed the label to "Auto".
    EXPECT_EQ(nodes->label, "All");
    EXPECT_FALSE(control->lastConfig().has_value());
}

TEST_F(NodeViews, OnlyTheRowsInSightAreMadeAndARedrawChangesOnlyItsRows) {
    constexpr int kCount = 2000;
    // Four digits with leading zeros make text order equal number order: 7 becomes "Z0007", and
    // "Z1999" sorts last.
    const auto country = [](int i) { return QString("Z%1").arg(i, 4, 10, QChar('0')).toStdString(); };
    nodes->servers.clear();
    for (int i = 0; i < kCount; ++i) nodes->servers.push_back(server(std::to_string(i), country(i)));
    openPicker();
    auto* picker =
        qobject_cast<app::NodePickerModel*>(item("node-picker")->property("picker").value<QObject*>());
    ASSERT_TRUE(picker);
    app::kit::RowListModel* rows = picker->countryList();
    ASSERT_EQ(rows->rowCount(), kCount);
    QQuickItem* list = item("node-picker-list");
    ASSERT_TRUE(waitUntil([&] { return item("node-row-Z0000") != nullptr; }));
    auto* content = list->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(content);
    // The rows made so far, in reach or waiting in the pool, and those in reach (named).
    const auto made = [&] { return static_cast<int>(content->childItems().size()) - 1; };
    const auto named = [&] {
        int n = 0;
        for (QQuickItem* child : content->childItems()) n += child->objectName().startsWith("node-row-Z");
        return n;
    };
    // What fits the view and the buffers the list keeps above and below it.
    const double reach = list->height() + 2 * list->property("cacheBuffer").toDouble();
    // The cast drops a part of a row, and the two extra rows allow for cut ones at either end. A
    // reach of 1000 with rows 60 high gives 16 + 2 = 18.
    const int fits = static_cast<int>(reach / item("node-row-Z0000")->height()) + 2;
    EXPECT_LE(named(), fits) << "of " << kCount;
    EXPECT_LE(made(), 2 * fits);
    // The automatic row scrolls with the countries and starts in sight.
    QQuickItem* automatic = item("node-row-auto");
    ASSERT_TRUE(automatic);
    EXPECT_TRUE(content->isAncestorOf(automatic));
    EXPECT_GE(automatic->mapToItem(list, {0, 0}).y(), 0);

    // The last country is reached by scrolling, and the first one's row goes by no name.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    ASSERT_TRUE(waitUntil([&] { return item("node-row-Z1999") && item("node-row-Z1999")->isVisible(); }));
    EXPECT_LE(named(), fits);
    EXPECT_LE(made(), 2 * fits);
    EXPECT_FALSE(item("node-row-Z0000"));

    // An answer, then a redraw with a new choice: only the rows they touch change.
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(rows, &QAbstractItemModel::rowsRemoved);
    // Both pointers are compared again at the end: the same address shows that the row was updated
    // in place and not made anew.
    QQuickItem* last = item("node-row-Z1999");
    QQuickItem* untouched = item("node-row-Z1997");
    prober.answer("1999", 153);
    QCoreApplication::processEvents();
    EXPECT_TRUE(textIn(last).contains("153 ms|")) << textIn(last).toStdString();
    // The fields are set by hand, so the signal has to be emitted here. `selectNode` would do
    // both, but would also set the membership's zone.
    nodes->autoNode = false;
    nodes->label = country(1998);
    emit nodes->changed();
    ASSERT_TRUE(waitUntil(
        [&] { return item("node-row-Z1998")->property("row").toMap().value("selected").toBool(); }));
    EXPECT_FALSE(item("node-row-auto-check")->isVisible());
    EXPECT_EQ(resets.count() + inserts.count() + removals.count(), 0);
    // One change comes from the answer for row 1999 and one from the choice of row 1998. The
    // automatic row loses its check without a signal here, as it is not in this model.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), kCount - 1);
    EXPECT_EQ(changed[1][0].value<QModelIndex>().row(), kCount - 2);
    EXPECT_EQ(item("node-row-Z1999"), last);
    EXPECT_EQ(item("node-row-Z1997"), untouched);
}

TEST_F(NodeViews, TheRouteModeDialogSwitchesFromItsRows) {
    control->showRouteModeDialog();
    ASSERT_TRUE(waitUntil([&] { return opened("route-mode-dialog"); }));
    QObject* options = item("route-mode-options");
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->property("global").toBool());
    EXPECT_TRUE(textIn(item("route-mode-smart")).contains("Smart Routing|"));
    click(item("route-mode-global"));
    ASSERT_TRUE(waitUntil([&] { return sheet("route-mode-dialog") == nullptr; }));
    // `routeModeSwitching` is false before the switch begins as well as after it ends, so the
    // fetch count is needed to tell the two apart.
    ASSERT_TRUE(waitUntil([&] { return !control->routeModeSwitching() && nodes->freshFetches == 1; }));
    EXPECT_TRUE(root->settingsStore()->routeModeGlobal());
}

TEST_F(NodeViews, TheRouteModeSelectorNamesTheModeAndIsDisabledWhileSwitching) {
    QQmlComponent component(
        &engine.qmlEngine(),
        QUrl(QStringLiteral("qrc:/qt/qml/Kestrune/Dashboard/Nodes/RouteModeSelector.qml")));
    std::unique_ptr<QQuickItem> selector(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(selector) << component.errorString().toStdString();
    // This sets only the visual parent, which puts the selector in the window so that clicks reach
    // it. The unique_ptr stays the owner and deletes it before the fixture takes the engine down.
    selector->setParentItem(engine.view()->contentItem());
    selector->setPosition(QPointF(40, 40));
    selector->setProperty("title", "Routing Mode");
    selector->setProperty("tooltipTitle", "Routing Mode");
    selector->setProperty("smartText", "Smart Routing");
    selector->setProperty("globalText", "Global Routing");
    // `info` is declared in QML and has no C++ member to point at, hence the signal by its text.
    QSignalSpy info(selector.get(), SIGNAL(info()));

    EXPECT_EQ(selector->objectName(), "route-mode-control");
    QQuickItem* button = testsupport::findItem(selector.get(), "route-mode-info");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->width(), 28);
    EXPECT_EQ(button->height(), 28);
    EXPECT_EQ(selector->property("tooltip").toString(), QString::fromUtf8("Routing Mode · Smart Routing"));
    selector->setProperty("routeModeGlobal", true);
    EXPECT_EQ(selector->property("tooltip").toString(), QString::fromUtf8("Routing Mode · Global Routing"));

    selector->setProperty("switching", true);
    EXPECT_FALSE(button->isEnabled());
    click(button);
    EXPECT_EQ(info.count(), 0);
    selector->setProperty("switching", false);
    EXPECT_TRUE(button->isEnabled());
    click(button);
    EXPECT_EQ(info.count(), 1);
    EXPECT_EQ(testsupport::findItem(selector.get(), "route-mode-info"), button);  // the keys stay
}

}  // namespace
