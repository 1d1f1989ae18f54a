// The status orb's real QML on the offscreen platform: taps only while they
// count, motion only while connecting or disconnecting (none with reduce
// motion), the fallback disc for a missing picture, the accessibility label,
// and a screenshot of each of the four visual states.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <set>

#include "app/screens/dashboard/motion_settings.h"
#include "app/vpn/channel/tunnel_status.h"
#include "platform/toolkit/engine.h"
#include "tests/support/quick_items.h"
#include "tests/support/wait.h"

namespace {

using platform::toolkit::Engine;
using testsupport::waitUntil;

// Averages every second pixel of every second row. The result is opaque, so an image with pixels
// never gives 0; 0 comes back only when there was nothing to sample, which also avoids dividing by
// zero.
QRgb meanColour(const QImage& image) {
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++n;
        }
    return n ? qRgb(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)) : 0;
}

// Each test gets its own window with one orb in it, and drives the orb only through its QML
// properties and real mouse events. Whatever a test changes in the orb dies with it; the
// reduce-motion setting is shared by the process and has to be put back.
class StatusOrbView : public ::testing::Test {
protected:
    void SetUp() override {
        app::MotionSettings::instance().setReduceMotion(false);
        engine.view()->resize(400, 420);
        engine.view()->setColor(QColor("#08111F"));
        engine.view()->show();
        QQmlComponent component(&engine.qmlEngine(),
                                QUrl(QStringLiteral("qrc:/qt/qml/Kestrune/Dashboard/StatusOrb.qml")));
        // The unique_ptr owns the created object: setParentItem below only places it in the
        // window's visual tree and does not take ownership.
        orb.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(orb) << component.errorString().toStdString();
        orb->setParentItem(engine.view()->contentItem());
        orb->setPosition(QPointF(20, 20));
        set("label", "Disconnected");
        set("description", "Tap to connect");
        set("maxWidth", 400.0);
        nextFrame();
    }
    void TearDown() override {
        // The orb goes before the engine that created it; the member order below gives the same
        // sequence if this is not reached.
        orb.reset();
        app::MotionSettings::instance().setReduceMotion(false);
    }

    // setProperty returns false for a name the QML does not declare, so a renamed property fails
    // here instead of being silently added as a dynamic one. The ASSERT leaves only this helper,
    // and the test body goes on.
    void set(const char* name, const QVariant& value) { ASSERT_TRUE(orb->setProperty(name, value)) << name; }
    // The visual state comes from both values: "STOPPED" with busy counts as connecting and
    // "STARTED" with busy as disconnecting, while "STARTING" and "STOPPING" need no busy flag.
    void show(const char* status, bool busy) {
        set("status", static_cast<int>(app::tunnelStatusFromText(status)));
        set("busy", busy);
        nextFrame();
    }
    QQuickItem* part(const char* name) { return testsupport::findItem(orb.get(), QString::fromUtf8(name)); }
    // Animations are not QQuickItems, so they are looked up among the orb's QObject children by
    // object name.
    QObject* animation(const char* name) { return orb->findChild<QObject*>(QString::fromUtf8(name)); }
    bool running(const char* name) { return animation(name)->property("running").toBool(); }

    void nextFrame() { EXPECT_TRUE(testsupport::nextFrame(engine.view())); }
    // Takes a point in the orb's own coordinates: with the orb at (20, 20), the point (18, 18) is
    // clicked at (38, 38) in the window. Pending events are handled before returning, so a caller
    // can read the tap count at once.
    void clickAt(QPointF inOrb) {
        QTest::mouseClick(engine.view(), Qt::LeftButton, Qt::NoModifier, orb->mapToScene(inOrb).toPoint());
        QCoreApplication::processEvents();
    }
    QPointF centre() const { return {orb->width() / 2, orb->height() / 2}; }

    // Waits until the caption is fully opaque and one more frame is drawn, so that no half-faded
    // label gets into the picture, then cuts the orb's box out of the window.
    QImage grab() {
        QQuickItem* caption = part("status-orb-label");
        EXPECT_TRUE(waitUntil([&] { return caption->opacity() == 1; }));
        nextFrame();
        const QImage window = engine.view()->grabWindow();
        const QRectF box = orb->mapRectToScene(QRectF(0, 0, orb->width(), orb->height()));
        return window.copy(box.toAlignedRect());
    }
    static QString outputDir() {
        QString dir =
            qEnvironmentVariable("KESTRUNE_BINARY_DIR", QDir::tempPath()) + "/test-output/dashboard";
        QDir().mkpath(dir);
        return dir;
    }

    Engine engine{Engine::Mode::Windowed};
    std::unique_ptr<QQuickItem> orb;
};

TEST_F(StatusOrbView, SizesItselfFromItsBox) {
    set("preferredSide", 300.0);
    set("maxWidth", 250.0);
    // The box leaves 250 - 32 = 218, less than the preferred 300, so the box decides.
    EXPECT_EQ(orb->width(), 218 + 32);
    set("maxWidth", 150.0);
    // Here 150 - 32 = 118 falls below the smallest side of 160, so the orb keeps 160 and becomes
    // wider than its maxWidth.
    EXPECT_EQ(orb->width(), 160 + 32);
    EXPECT_EQ(orb->height(), orb->width());
}

TEST_F(StatusOrbView, TapsCountOnlyWhenEnabledAndNotOnTheWay) {
    // The signal is declared in QML and has no C++ member pointer, hence the string form. The spy
    // is never cleared, so the expected counts below are running totals.
    QSignalSpy taps(orb.get(), SIGNAL(tapped()));
    clickAt(centre());
    EXPECT_EQ(taps.count(), 1);
    // Outside the circle, in the corner of the square: nothing.
    clickAt(QPointF(18, 18));
    EXPECT_EQ(taps.count(), 1);
    // On the badge, which lets taps through to the orb.
    QQuickItem* badge = part("status-orb-badge");
    clickAt(QPointF(orb->width() / 2, badge->y() + 4));
    EXPECT_EQ(taps.count(), 2);

    show("STARTED", true);  // disconnecting
    EXPECT_EQ(orb->property("visualState").toString(), "disconnecting");
    clickAt(centre());
    show("STOPPED", true);  // connecting
    clickAt(centre());
    // One check covers both clicks above: a tap let through in either state would raise the total.
    EXPECT_EQ(taps.count(), 2);

    show("STARTED", false);
    orb->setEnabled(false);
    nextFrame();
    clickAt(centre());
    EXPECT_EQ(taps.count(), 2);
    orb->setEnabled(true);
    clickAt(centre());
    EXPECT_EQ(taps.count(), 3);
}

TEST_F(StatusOrbView, MovesOnlyOnTheWayAndNeverWithReduceMotion) {
    EXPECT_FALSE(running("status-orb-breathing"));
    EXPECT_FALSE(running("status-orb-ring-motion"));
    show("STARTING", false);
    EXPECT_TRUE(running("status-orb-breathing"));
    EXPECT_TRUE(running("status-orb-ring-motion"));
    EXPECT_TRUE(part("status-orb-ring")->property("busy").toBool());
    // Connecting straight to disconnecting keeps both motions going.
    show("STOPPING", false);
    EXPECT_TRUE(running("status-orb-breathing"));
    EXPECT_TRUE(running("status-orb-ring-motion"));
    show("STARTED", false);
    EXPECT_FALSE(running("status-orb-breathing"));
    // Stopping must also bring the values back to zero, or the resting orb would stay frozen in
    // the middle of a breath or a turn.
    EXPECT_EQ(orb->property("breath").toDouble(), 0);
    EXPECT_EQ(orb->property("ringPhase").toDouble(), 0);

    app::MotionSettings::instance().setReduceMotion(true);
    show("STARTING", false);
    EXPECT_FALSE(running("status-orb-breathing"));
    EXPECT_FALSE(running("status-orb-ring-motion"));
    // With the animations off, the parts must stand at their resting values and not at some point
    // of the motion.
    EXPECT_EQ(part("status-orb-dot")->opacity(), 1);
    EXPECT_EQ(part("status-orb-disc")->scale(), 1);
    EXPECT_EQ(part("status-orb-ring")->property("phase").toDouble(), 0);
    // The pictures change without a cross-fade.
    show("STARTED", false);
    // Read one frame after the change, so a cross-fade still under way would show as an opacity
    // between 0 and 1.
    EXPECT_EQ(part("status-orb-picture-connected")->opacity(), 1);
    EXPECT_EQ(part("status-orb-picture-connecting")->opacity(), 0);
}

TEST_F(StatusOrbView, DecodesThePicturesAtTheWidthClass) {
    set("preferredSide", 290.0);
    // The 400 wide box does not limit a side of 290. That is 290 device pixels at ratio 1, which
    // 384 covers, and 580 at ratio 2, which 640 covers.
    const int expected = engine.view()->devicePixelRatio() >= 2 ? 640 : 384;
    for (const char* state : {"disconnected", "connecting", "connected", "disconnecting"}) {
        QQuickItem* picture = part((std::string("status-orb-picture-") + state).c_str());
        EXPECT_EQ(picture->property("decodeWidth").toInt(), expected) << state;
        // Read without waiting, and for all four pictures although only one state is showing: each
        // must be loaded before its state is needed.
        EXPECT_TRUE(picture->property("loaded").toBool()) << state;
    }
}

TEST_F(StatusOrbView, AMissingPictureShowsTheFallbackDisc) {
    // Holds three of the four pictures, leaving out the connected one. The folder is deleted when
    // the test body ends, so the orb can use it only until then.
    QTemporaryDir pictures;
    for (const char* state : {"disconnected", "connecting", "disconnecting"})
        ASSERT_TRUE(QFile::copy(QString(":/assets/status_%1.png").arg(state),
                                pictures.filePath(QString("status_%1.png").arg(state))));
    set("imageBase", QUrl::fromLocalFile(pictures.path() + "/").toString());
    app::MotionSettings::instance().setReduceMotion(true);  // no cross-fade in the picture
    show("STARTED", false);
    EXPECT_FALSE(part("status-orb-picture-connected")->property("loaded").toBool());
    EXPECT_TRUE(part("status-orb-picture-disconnected")->property("loaded").toBool());
    const QImage shot = grab();
    EXPECT_TRUE(shot.save(outputDir() + "/orb_connected_fallback.png"));
    // Just above the disc's centre: the seal in the accent colour, not a picture.
    const int centreRow = shot.height() / 2;
    // Goes up by 6 % of the orb's width: in an orb 300 wide, from row 150 to row 132.
    const QColor middle =
        shot.pixelColor(shot.width() / 2, static_cast<int>(centreRow - orb->width() * 0.06));
    // The window's background has a green value of only 17, so an empty spot in place of the disc
    // fails too.
    EXPECT_GT(middle.green(), 150) << middle.name().toStdString();
}

TEST_F(StatusOrbView, IsOneButtonForAccessibility) {
    QQuickItem* disc = part("status-orb-disc");
    // Qt's accessibility cache owns the interface, so the test must not delete it. The name
    // checked below joins the label and description given in SetUp.
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(disc);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name).toStdString(), "Disconnected. Tap to connect");
    // A disabled button while taps do not count.
    show("STOPPED", true);
    // The disc itself is disabled, not the orb, whose enabled property the caller controls.
    EXPECT_FALSE(disc->isEnabled());
    show("STOPPED", false);
    EXPECT_TRUE(disc->isEnabled());
}

TEST_F(StatusOrbView, ScreenshotsOfTheFourVisualStates) {
    struct Shot {
        const char* state;
        const char* status;
        bool busy;
        const char* label;
    } shots[] = {{"disconnected", "STOPPED", false, "Disconnected"},
                 {"connecting", "STARTING", false, "Connecting..."},
                 {"connected", "STARTED", false, "Connected"},
                 {"disconnecting", "STOPPING", false, "Disconnecting..."}};
    app::MotionSettings::instance().setReduceMotion(true);  // still pictures, no fade in between
    // Equal mean colours collapse into one entry, so four entries prove that no two pictures have
    // the same mean. The comparison is exact: one step in one channel is enough to differ.
    std::set<QRgb> middles;
    for (const Shot& s : shots) {
        set("label", QString::fromUtf8(s.label));
        show(s.status, s.busy);
        // Checked before the grab, so that a picture is not saved under the name of another state.
        EXPECT_EQ(orb->property("visualState").toString().toStdString(), s.state);
        const QImage shot = grab();
        ASSERT_FALSE(shot.isNull());
        const QString path = outputDir() + "/orb_" + s.state + ".png";
        ASSERT_TRUE(shot.save(path)) << path.toStdString();
        EXPECT_TRUE(QFile::exists(path));
        middles.insert(meanColour(shot));
    }
    // Four different pictures.
    EXPECT_EQ(middles.size(), 4u);
}

}  // namespace
