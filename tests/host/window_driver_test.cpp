// The driver over its real socket, in front of a small window on the
// offscreen platform: what it reports, clicks that go through the window's
// hit-testing, and requests it must refuse without harm.
#include "host/window_driver.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QLocalSocket>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "tests/support/wait.h"

namespace {

using base::Json;
using testsupport::waitUntil;

// The layout is chosen so that hit-testing matters. The cover spans x 140 to 260 and y 10 to 70
// and is declared after the covered area, so it is stacked above it and hides all of its 150 to
// 250 by 20 to 60. The last rectangle starts at x 900, far outside the 300 wide scene. The label
// is a child of the button, which gives the tests a subtree of two named items.
constexpr const char* kScene = R"(
import QtQuick
Item {
    width: 300; height: 200
    property int buttonClicks: 0
    property int coverClicks: 0
    property int coveredClicks: 0
    MouseArea {
        objectName: "button"
        x: 10; y: 20; width: 100; height: 40
        onClicked: parent.buttonClicks++
        Text { objectName: "label"; text: "Connect"; anchors.centerIn: parent }
    }
    MouseArea {
        objectName: "covered"
        x: 150; y: 20; width: 100; height: 40
        onClicked: parent.coveredClicks++
    }
    MouseArea {
        objectName: "cover"
        x: 140; y: 10; width: 120; height: 60
        onClicked: parent.coverClicks++
    }
    Rectangle { objectName: "hidden"; visible: false; width: 10; height: 10 }
    Rectangle { objectName: "offscreen"; x: 900; width: 10; height: 10 }
}
)";

// Members are destroyed in reverse order of declaration, so the order below matters: the client
// and the driver go before the window the driver points to, and the scene goes before the engine
// that created it.
class WindowDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QQmlComponent component(&engine);
        component.setData(kScene, QUrl());
        // A failed create gives null, and so does a root that is no QQuickItem; the assertion
        // below then prints the QML errors.
        scene.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(scene) << component.errorString().toStdString();
        window.resize(300, 200);
        // This sets only the visual parent, which puts the scene into the window. Ownership stays
        // with the unique_ptr.
        scene->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(waitUntil([&] { return window.isExposed(); }));
        driver = std::make_unique<host::WindowDriver>(&window);
        ASSERT_TRUE(driver->listen(socketPath()));
        client.connectToServer(QString::fromStdString(socketPath().string()));
        ASSERT_TRUE(waitUntil([&] { return client.state() == QLocalSocket::ConnectedState; }));
    }

    // The fixture does not create the "private" folder, so listen has to succeed in a temporary
    // directory where it does not exist yet.
    std::filesystem::path socketPath() const {
        return std::filesystem::path(dir.path().toStdString()) / "private" / "driver.sock";
    }

    // One line out, one reply line back.
    Json ask(const QByteArray& line) {
        // The newline ends a request, so the line itself must not contain one.
        client.write(line + "\n");
        QByteArray reply;
        // A reply can arrive in pieces and is gathered until its newline. A dropped connection
        // ends the wait too, so a test fails promptly instead of sitting out the timeout.
        waitUntil([&] {
            reply += client.readAll();
            return reply.contains('\n') || client.state() != QLocalSocket::ConnectedState;
        });
        // A reply that does not parse becomes a null Json, which equals none of the expected
        // objects.
        auto json = base::parseJson(reply.left(reply.indexOf('\n')).toStdString());
        return json ? *json : Json();
    }
    Json ask(const Json& request) { return ask(QByteArray::fromStdString(base::dumpJson(request))); }
    // The counters are properties of the scene's root item. A misspelt name reads as 0, because an
    // invalid QVariant converts to 0.
    int clicks(const char* counter) const { return scene->property(counter).toInt(); }

    QTemporaryDir dir;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> scene;
    std::unique_ptr<host::WindowDriver> driver;
    QLocalSocket client;
};

TEST_F(WindowDriverTest, ReportsItemsWithTheirTextAndGeometryInWindowCoordinates) {
    const Json list = ask(Json{{"op", "list"}});
    ASSERT_TRUE(list.value("ok", false)) << list;
    std::vector<std::string> names;
    for (const Json& item : list["items"]) names.push_back(item["objectName"]);
    // The order is depth first: the label follows its parent, the button, and comes before the
    // button's siblings. Hidden and out-of-view items are listed as well, while the scene's root,
    // which has no objectName, is not.
    EXPECT_EQ(names,
              (std::vector<std::string>{"button", "label", "covered", "cover", "hidden", "offscreen"}));

    // The named root is part of its own listing, so the button gives two items and the label is
    // the second.
    const Json under = ask(Json{{"op", "list"}, {"root", "button"}});
    ASSERT_EQ(under["items"].size(), 2u) << under;
    // The whole object is compared, so an extra key would fail here. A list entry carries no
    // geometry; the test reads that through "get".
    EXPECT_EQ(under["items"][1], (Json{{"objectName", "label"},
                                       {"class", "QQuickText"},
                                       {"visible", true},
                                       {"enabled", true},
                                       {"text", "Connect"}}));

    const Json button = ask(Json{{"op", "get"}, {"name", "button"}, {"properties", {"pressed", "nothing"}}});
    ASSERT_TRUE(button.value("ok", false)) << button;
    EXPECT_EQ(button["item"]["x"], 10.0);
    EXPECT_EQ(button["item"]["y"], 20.0);
    EXPECT_EQ(button["item"]["width"], 100.0);
    EXPECT_EQ(button["item"]["pressed"], false);
    // An unknown property comes back as null and does not fail the request.
    EXPECT_TRUE(button["item"]["nothing"].is_null());
    EXPECT_EQ(ask(Json{{"op", "get"}, {"name", "hidden"}})["item"]["visible"], false);
}

TEST_F(WindowDriverTest, AClickReachesWhatIsOnTopAtTheItemsCentre) {
    // The centre of the button is 10 + 100 / 2 = 60 across and 20 + 40 / 2 = 40 down.
    EXPECT_EQ(ask(Json{{"op", "click"}, {"name", "button"}}), (Json{{"ok", true}, {"x", 60}, {"y", 40}}));
    EXPECT_EQ(clicks("buttonClicks"), 1);
    // A user's press on the covered area lands on the cover.
    EXPECT_TRUE(ask(Json{{"op", "click"}, {"name", "covered"}}).value("ok", false));
    // The centre of the covered item is (200, 40), which lies inside the cover. The request still
    // answers ok: that says the click was delivered, not that the named item received it.
    EXPECT_EQ(clicks("coverClicks"), 1);
    EXPECT_EQ(clicks("coveredClicks"), 0);
    // Two clicks in a row are two clicks, not a double click.
    EXPECT_TRUE(ask(Json{{"op", "click"}, {"name", "button"}}).value("ok", false));
    EXPECT_EQ(clicks("buttonClicks"), 2);
}

TEST_F(WindowDriverTest, APressHoldsUntilItsRelease) {
    // The press stays down across separate requests, so the "get" that follows can see the button
    // in its pressed state. The click is counted only once the release arrives.
    EXPECT_EQ(ask(Json{{"op", "press"}, {"name", "button"}}), (Json{{"ok", true}, {"x", 60}, {"y", 40}}));
    EXPECT_EQ(ask(Json{{"op", "get"}, {"name", "button"}, {"properties", {"pressed"}}})["item"]["pressed"],
              true);
    EXPECT_EQ(clicks("buttonClicks"), 0);
    EXPECT_EQ(ask(Json{{"op", "release"}}), (Json{{"ok", true}}));
    EXPECT_EQ(clicks("buttonClicks"), 1);
    // The fallback is true, so a reply without "ok" fails the check instead of passing as a
    // refusal.
    EXPECT_FALSE(ask(Json{{"op", "release"}}).value("ok", true)) << "nothing is pressed any more";
}

TEST_F(WindowDriverTest, AWheelTurnOverAListShowsWhatLiesBelowAndBackAgain) {
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
Flickable {
    objectName: "list"
    width: 300; height: 200
    contentHeight: 2000
    Rectangle { objectName: "end"; y: 1900; width: 300; height: 100 }
}
)",
                      QUrl());
    std::unique_ptr<QQuickItem> list(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(list) << component.errorString().toStdString();
    // Added after the scene, the list is stacked above it and receives the wheel at the shared
    // centre, (150, 100).
    list->setParentItem(window.contentItem());

    EXPECT_EQ(ask(Json{{"op", "scroll"}, {"name", "list"}, {"steps", 3}}),
              (Json{{"ok", true}, {"x", 150}, {"y", 100}}));
    // Positive steps move towards the end, so contentY grows from 0. The position is taken only
    // once the Flickable has stopped moving, because a value read in mid-flight would be no fixed
    // base for the way back.
    EXPECT_TRUE(waitUntil(
        [&] { return list->property("contentY").toDouble() > 0 && !list->property("moving").toBool(); }));
    const double down = list->property("contentY").toDouble();
    EXPECT_TRUE(ask(Json{{"op", "scroll"}, {"name", "list"}, {"steps", -3}}).value("ok", false));
    // The list need not return to exactly 0; it is enough that it rests above where it was.
    EXPECT_TRUE(waitUntil([&] {
        return list->property("contentY").toDouble() < down && !list->property("moving").toBool();
    })) << "from "
        << down << " to " << list->property("contentY").toDouble();
}

TEST_F(WindowDriverTest, ScreenshotWritesThePngAndCloseClosesTheWindowAfterTheReply) {
    const std::string path = dir.path().toStdString() + "/shot.png";
    EXPECT_EQ(ask(Json{{"op", "screenshot"}, {"path", path}}),
              (Json{{"ok", true}, {"width", 300}, {"height", 200}}));
    // The file is loaded again, so the size in the reply has to match the picture on disk.
    EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(300, 200));

    // Closing the only window would otherwise ask the application to quit while this test and
    // later ones still need its event loop.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The reply has to get through before the window goes, so the wait for the closing comes after
    // it.
    EXPECT_EQ(ask(Json{{"op", "close"}}), (Json{{"ok", true}}));
    EXPECT_TRUE(waitUntil([&] { return !window.isVisible(); }));
}

TEST_F(WindowDriverTest, RefusesWhatIsMalformedAndKeepsServing) {
    const std::string dirPath = dir.path().toStdString();
    // The lines run from broken JSON, through missing or mistyped fields, to well-formed requests
    // that cannot be met, such as a click on an invisible item. The empty line also needs an
    // answer. "release" is refused because no press came before it in this test.
    const std::vector<QByteArray> refused{
        "",
        "not json",
        "[1,2]",
        "{}",
        R"({"op":7})",
        R"({"op":"explode"})",
        R"({"op":"get"})",
        R"({"op":"get","name":""})",
        R"({"op":"get","name":42})",
        R"({"op":"get","name":"missing"})",
        R"({"op":"get","name":"button","properties":"pressed"})",
        R"({"op":"get","name":"button","properties":[1]})",
        R"({"op":"list","root":"missing"})",
        R"({"op":"list","root":""})",
        R"({"op":"click","name":"hidden"})",
        R"({"op":"click","name":"offscreen"})",
        R"({"op":"press","name":"hidden"})",
        R"({"op":"release"})",
        R"({"op":"scroll","name":"button"})",
        R"({"op":"scroll","name":"button","steps":0})",
        R"({"op":"scroll","name":"button","steps":"2"})",
        R"({"op":"scroll","name":"hidden","steps":1})",
        R"({"op":"scroll","name":"offscreen","steps":1})",
        R"({"op":"screenshot"})",
        R"({"op":"screenshot","path":"relative.png"})",
        QByteArray::fromStdString(R"({"op":"screenshot","path":")" + dirPath + R"(/shot.txt"})"),
        QByteArray::fromStdString(R"({"op":"screenshot","path":")" + dirPath + R"(/missing/shot.png"})"),
        QByteArray(114, '['),
    };
    // Each request goes over the same connection, so one that closed it would make the next ones
    // fail.
    for (const QByteArray& line : refused) {
        const Json reply = ask(line);
        EXPECT_EQ(reply.value("ok", true), false) << line.toStdString() << " -> " << reply;
        EXPECT_TRUE(reply.contains("error") && reply["error"].is_string()) << line.toStdString();
    }
    // Several refused requests name the button, and none of them may have clicked it.
    EXPECT_EQ(clicks("buttonClicks"), 0);
    EXPECT_TRUE(window.isVisible());

    // An endless line ends that connection only.
    client.write(QByteArray(70 * 1024, 'x'));
    // 70 * 1024 = 71680 bytes arrive without a newline, and the driver drops the connection
    // instead of collecting them for ever.
    EXPECT_TRUE(waitUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }));
    // The same client connects again, which shows that the driver still listens and answers.
    client.connectToServer(QString::fromStdString(socketPath().string()));
    ASSERT_TRUE(waitUntil([&] { return client.state() == QLocalSocket::ConnectedState; }));
    EXPECT_TRUE(ask(Json{{"op", "get"}, {"name", "button"}}).value("ok", false));
}

}  // namespace
