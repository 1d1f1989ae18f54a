// The node picker sheet, the route-mode dialog and the route-mode selector as
// real QML on the offscreen platform, clicked by their keys.
#include <QDir>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>

#include "app/screens/dashboard/nodes/node_choice_controller.h"
#include "tests/app/screens/dashboard/nodes/nodes_fixture.h"
#include "tests/support/quick_items.h"

using namespace std::chrono_literals;
using app::NodeChoiceController;
using testsupport::waitUntil;

namespace {

struct NodeViews : nodestest::NodesFixture {
    std::unique_ptr<NodeChoiceController> control;

    void SetUp() override {
        nodestest::NodesFixture::SetUp();
        if (HasFatalFailure()) return;
        // Dialogs open over a view that QML built.
        control = std::make_unique<NodeChoiceController>(services(), engine.rootItem());
        nodes->servers = {server("1", "DE"), server("2", "DE"), server("3", "JP")};
    }
    void TearDown() override {
        control.reset();
        nodestest::NodesFixture::TearDown();
    }

    QQuickItem* item(const char* name) {
        return testsupport::findItem(engine.view()->contentItem(), QString::fromUtf8(name));
    }
    QObject* sheet(const char* name) {
        for (QObject* o : engine.view()->contentItem()->findChildren<QObject*>(QString::fromUtf8(name)))
            return o;
        return nullptr;
    }
    bool opened(const char* name) {
        QObject* s = sheet(name);
        return s && s->property("opened").toBool();
    }
    void click(QQuickItem* target) {
        ASSERT_TRUE(target);
        testsupport::clickCentre(engine.view(), target);
        QCoreApplication::processEvents();
    }
    QString textIn(QQuickItem* from) {
        QString out;
        if (!from) return out;
        const QVariant t = from->property("text");
        if (t.isValid() && from->isVisible()) out += t.toString() + "|";
        for (QQuickItem* child : from->childItems()) out += textIn(child);
        return out;
    }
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
    EXPECT_TRUE(textIn(de).contains("Germany|52 servers available|")) << textIn(de).toStdString();
    EXPECT_TRUE(item("node-row-auto"));
    EXPECT_TRUE(item("node-row-auto-check")->isVisible());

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
    EXPECT_EQ(nodes->label, "All");
    EXPECT_FALSE(control->lastConfig().has_value());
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
    ASSERT_TRUE(waitUntil([&] { return !control->routeModeSwitching() && nodes->freshFetches == 1; }));
    EXPECT_TRUE(root->settingsStore()->routeModeGlobal());
}

TEST_F(NodeViews, TheRouteModeSelectorNamesTheModeAndIsDisabledWhileSwitching) {
    QQmlComponent component(
        &engine.qmlEngine(),
        QUrl(QStringLiteral("qrc:/qt/qml/Kestrune/Dashboard/Nodes/RouteModeSelector.qml")));
    std::unique_ptr<QQuickItem> selector(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(selector) << component.errorString().toStdString();
    selector->setParentItem(engine.view()->contentItem());
    selector->setPosition(QPointF(40, 40));
    selector->setProperty("title", "Routing Mode");
    selector->setProperty("tooltipTitle", "Routing Mode");
    selector->setProperty("smartText", "Smart Routing");
    selector->setProperty("globalText", "Global Routing");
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
