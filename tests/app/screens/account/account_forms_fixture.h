#pragma once
// The app root with its real QML on the offscreen platform, composed as the app
// entry composes it, over the session fixture's development backend, virtual
// time and fresh preference store. A test goes to an account page, types into
// its fields and taps its buttons by objectName, and reads the toasts.
#include <QDir>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>

#include "app/api/provider/api_provider.h"
#include "app/entry/app_composition.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/tap_throttle.h"
#include "app/foundation/ui/app_root.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/localization_scope.h"
#include "tests/app/api/session/account_fixture.h"
#include "tests/support/composed_app.h"
#include "tests/support/quick_items.h"

namespace accountviewtest {

using namespace std::chrono_literals;
using testsupport::onScreen;
using testsupport::waitUntil;

class AccountViewFixture : public accounttest::AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        app::resetTapThrottle();
        // No notices: once signed in, their pop-up on the dashboard would cover
        // the page or sheet under test and take its taps.
        backend->withState([](devbackend::State& s) {
            s.notices() = base::Json::array();
            return 0;
        });
        window_ = std::make_unique<platform::toolkit::Engine>(platform::toolkit::Engine::Mode::Windowed);
        windowHost_ = std::make_unique<testsupport::FakeHost>(window_->messenger());
        window()->resize(420, 900);
        window()->show();
        composed = testsupport::composeShownApp(*window_, nm().preferences());
        ASSERT_TRUE(composed);
    }
    void TearDown() override {
        composed.reset();
        windowHost_.reset();
        window_.reset();
        AccountFixture::TearDown();
    }

    QQuickWindow* window() { return window_->view(); }
    app::AppRouter* router() { return composed->router(); }
    app::OstrelMessenger* toasts() { return composed->messenger(); }
    QString toast() { return toasts()->showing() ? toasts()->text() : QString(); }
    QQuickItem* item(const QString& name) {
        return testsupport::findShownItem(window()->contentItem(), name);
    }
    bool shown(const QString& name) { return onScreen(item(name)); }
    // The popup (sheet or dialog) that shows the item `name`; none when no popup holds it.
    QObject* popupHolding(const QString& name) {
        for (QQuickItem* p = item(name); p; p = p->parentItem())
            if (p->parent() && p->parent()->inherits("QQuickPopup")) return p->parent();
        return nullptr;
    }
    // A popup that has finished sliding in (its enter transition runs in real time).
    bool popupAtRest(const QString& name) {
        QObject* popup = popupHolding(name);
        return popup && popup->property("opened").toBool();
    }
    QString textOf(const QString& name) {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QString("<none>");
    }
    QString localeName() {
        return composed->localizations() ? composed->localizations()->localeName() : QString();
    }
    void open(const QString& location, const QString& page) {
        router()->go(location);
        arrive(page);
    }
    // Waits for a page that came in (gone to or pushed) to take taps.
    void arrive(const QString& page) {
        ASSERT_TRUE(waitUntil([&] { return shown(page); })) << page.toStdString();
        // The form takes taps where a user sees it once its entrance has run.
        const QString form = QString(page).replace("page-", "") + "-form";
        ASSERT_TRUE(waitUntil([&] { return item(form) && item(form)->opacity() >= 1.0; }))
            << form.toStdString();
        settle();
    }
    // Lets the views draw and the entrance animations (real time, a few hundred ms) run out.
    void settle(int frames = 3) {
        for (int i = 0; i < frames; ++i) nextFrame();
        QTest::qWait(0);
    }
    void nextFrame() { EXPECT_TRUE(testsupport::nextFrame(window())); }
    void click(const QString& name) {
        nextFrame();
        QPointer<QQuickItem> target = item(name);
        ASSERT_TRUE(onScreen(target)) << name.toStdString();
        // A sheet still sliding in, or a list still settling, takes the tap once it is inside the window.
        // A form that grew (a field shown) is laid out a frame later: scroll again until it is.
        const QRectF window(QPointF(0, 0), QSizeF(this->window()->size()));
        ASSERT_TRUE(waitUntil([&] {
            if (!target) return true;
            scrollIntoView(target);
            return window.contains(centreOf(target));
        })) << name.toStdString()
            << " is outside the window at " << centreOf(target).y() << describeScroll(target);
        ASSERT_TRUE(target) << name.toStdString() << " went away";
        // Where it came to rest: the same place two frames running.
        QPointF before = centreOf(target);
        ASSERT_TRUE(waitUntil([&] {
            nextFrame();
            if (!target) return true;
            const QPointF now = centreOf(target);
            const bool still = now == before;
            before = now;
            return still;
        })) << name.toStdString()
            << " never came to rest";
        ASSERT_TRUE(target) << name.toStdString() << " went away";
        QTest::mouseClick(this->window(), Qt::LeftButton, Qt::NoModifier, centreOf(target).toPoint());
        // Taps of one key are throttled on the virtual clock: the next one is a new tap.
        time_.advance(600ms);
        QCoreApplication::processEvents();
    }
    static QPointF centreOf(QQuickItem* target) {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    }
    static std::string describeScroll(QQuickItem* target) {
        std::string out;
        for (QQuickItem* p = target->parentItem(); p; p = p->parentItem())
            if (p->inherits("QQuickFlickable"))
                out += " [flickable h " + std::to_string(p->height()) + " contentH " +
                       std::to_string(p->property("contentHeight").toReal()) + " y " +
                       std::to_string(p->property("contentY").toReal()) + "]";
        return out;
    }
    // Scrolls every list around `target` so that the user sees it, as a user would.
    void scrollIntoView(QQuickItem* target) {
        bool moved = false;
        for (QQuickItem* p = target->parentItem(); p; p = p->parentItem()) {
            if (!p->inherits("QQuickFlickable")) continue;
            auto* content = p->property("contentItem").value<QQuickItem*>();
            if (!content) continue;
            const qreal top = target->mapToItem(content, QPointF(0, 0)).y();
            const qreal view = p->height();
            const qreal at = p->property("contentY").toReal();
            if (top >= at && top + target->height() <= at + view) continue;
            const qreal last = std::max<qreal>(0, p->property("contentHeight").toReal() - view);
            p->setProperty("contentY", std::clamp<qreal>(top + target->height() / 2 - view / 2, 0, last));
            moved = true;
        }
        if (moved) nextFrame();
    }
    // Clicks into a text field, empties it and types `text` as a user would.
    void type(const QString& field, const QString& text) {
        click(field);
        QQuickItem* input = item(field);
        ASSERT_TRUE(input && input->hasActiveFocus()) << field.toStdString();
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window(), Qt::Key_Backspace);
        typeKeys(text);
    }
    // Key presses for each character of `text` into the focused item.
    void typeKeys(const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(window(), &press);
            QCoreApplication::sendEvent(window(), &release);
        }
        QCoreApplication::processEvents();
    }
    void typeCode(const QString& code) { type("code-box-0", code); }
    // The screenshot, under the build folder.
    void savePicture(const QString& file) {
        settle();
        const QString folder =
            QString::fromLocal8Bit(qgetenv("KESTRUNE_BINARY_DIR")) + "/screenshots/account";
        QDir().mkpath(folder);
        ASSERT_TRUE(window()->grabWindow().save(folder + "/" + file));
    }
    void setTheme(app::ThemeMode mode) {
        ASSERT_TRUE(composed->settingsStore()->setThemeMode(mode).ok());
        settle();
    }
    void setLanguage(const char* code) {
        ASSERT_TRUE(composed->settingsStore()->setAppLanguage(std::string(code)).ok());
        ASSERT_TRUE(waitUntil([&] { return localeName() == code; }));
        settle();
    }
    // The page in light, dark and Arabic (right to left), each saved as <stem>-<look>.png.
    void saveLooks(const QString& stem) {
        setTheme(app::ThemeMode::light);
        savePicture(stem + "-light.png");
        setTheme(app::ThemeMode::dark);
        savePicture(stem + "-dark.png");
        setLanguage("ar");
        savePicture(stem + "-ar.png");
        setLanguage("en");
        setTheme(app::ThemeMode::light);
    }

    std::unique_ptr<platform::toolkit::Engine> window_;
    std::unique_ptr<testsupport::FakeHost> windowHost_;
    std::unique_ptr<app::AppComposition> composed;
};

}  // namespace accountviewtest
