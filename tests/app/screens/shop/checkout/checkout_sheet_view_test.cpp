// The checkout sheet as the user sees it: a real QML view on the offscreen
// platform over the development backend, found by objectName and clicked, with
// pictures of each state in light, dark and right to left.
#include <QtQml/qqmlextensionplugin.h>

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <algorithm>

#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"
#include "app/foundation/kit/kit.h"
#include "app/foundation/kit/kit_theme.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/shop/checkout/checkout_opener.h"
#include "checkout_backend.h"
#include "tests/support/quick_items.h"

// Opens the checkout sheet in a real window, sends it key presses and clicks, and checks what is
// then on screen. show() builds the engine, window and page; openSheet() lays the sheet over that
// page and keeps its pending result in opened. page and window are null until show() has run, so
// it comes first. Tests act, poll with waitUntil() for the next step and then check, because
// answers arrive asynchronously. The success step ends by the clock that tests advance, while
// animations take real time. Statically linked QML plugins are named here so that the linker keeps
// them.
Q_IMPORT_QML_PLUGIN(Kestrune_KitPlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_UiPlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_Shop_CheckoutPlugin)

namespace {

using app::PaymentState;
using testsupport::run;
using testsupport::waitUntil;
using namespace std::chrono_literals;

// The smart pointers own the engine, window and provider, but page is a plain pointer to an object
// made by QQmlComponent::beginCreate(), which belongs to the caller. TearDown() and Pictures
// therefore delete it by hand.
struct SheetView : checkouttest::CheckoutBackend {
    app::LocalizationScope scope;
    std::unique_ptr<app::ApiProvider> provider;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* page = nullptr;
    // The outer optional is empty until a sheet has been opened. done() turns true when the sheet
    // has finished, and the inner optional then holds the payment result, or nothing if the sheet
    // was left without paying.
    std::optional<base::Shared<std::optional<base::Json>>> opened;

    void SetUp() override {
        CheckoutBackend::SetUp();
        // A function-local static is initialised once per process, however many tests run. Qt
        // wants the graphics API chosen before the first QQuickWindow exists, and software
        // rendering lets grabWindow() work without a GPU.
        static const bool software = [] {
            // The icon font is loaded by the Icons singleton on first use.
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            return true;
        }();
        (void)software;
        // The singleton outlives a test, so what the last one left is dropped first. Token and
        // user are set after the reset, or they would go to the instance being discarded.
        app::ApiService::resetInstance();
        app::ApiService::instance().setSessionToken(token);
        app::ApiService::instance().setCurrentUser(base::Json{{"id", "u1"}});
        provider = std::make_unique<app::ApiProvider>();
    }
    void TearDown() override {
        // Layout direction and theme are process-wide and Pictures changes both. Restoring them
        // here also covers a test that stopped halfway.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        app::kit::KitTheme::instance()->setDark(false);
        // The page goes while its window and engine still exist, since QML objects have to be
        // destroyed before their engine. If show() stopped early page is still null, and deleting
        // null does nothing.
        opened.reset();
        delete page;
        window.reset();
        engine.reset();
        provider.reset();
        app::ApiService::resetInstance();
        CheckoutBackend::TearDown();
    }

    // Returns void because a failed ASSERT leaves the function without a value. That ends this
    // helper, not the test that called it.
    void show(const char* locale = "en") {
        ASSERT_TRUE(run(scope.load(app::AppLocale(locale))));
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        window = std::make_unique<QQuickWindow>();
        window->resize(420, 820);
        QQmlComponent component(engine.get());
        // The URL gives the inline source a base for relative names and a file name for error
        // messages.
        component.setData("import QtQuick\nimport Kestrune.Kit\nPageScaffold { objectName: \"page\" }",
                          QUrl(QStringLiteral("qrc:/checkouttest/Page.qml")));
        // Creation is split in two: beginCreate() makes the object, and completeCreate() finishes
        // its bindings and runs the completion handlers. Services, parent and size are set in
        // between, so those bindings and handlers already find them.
        QObject* made = component.beginCreate(engine->rootContext());
        ASSERT_TRUE(made) << component.errorString().toStdString();
        app::kit::KitServices services;
        services.localizations = &scope;
        // The services are attached per engine, so a second show() with its new engine has to set
        // them again. They point at scope, a fixture member that outlives the engine.
        app::kit::Kit::of(engine.get())->setServices(std::move(services));
        page = qobject_cast<QQuickItem*>(made);
        // This sets the visual parent alone; ownership stays with the fixture. The size is copied
        // once, 420 by 820, and does not follow a later resize of the window.
        page->setParentItem(window->contentItem());
        page->setSize(window->size());
        component.completeCreate();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Amounts are in cents: the default 1999 is shown as A$19.99, and 5000 covers it.
    void openSheet(double total = 1999, std::optional<double> balance = 5000) {
        app::CheckoutInputs in;
        in.plan = base::Json{{"id", "plan-monthly"}};
        in.totalPrice = total;
        in.walletBalance = balance;
        opened.emplace(app::openCheckoutSheet(page, std::move(in), services()));
        // The sheet slides in over 250 ms of real animation time: the popup is opened once it has.
        ASSERT_TRUE(waitUntil([&] {
            // The card tile has to be offered for this wait to end, so a test whose order fails
            // opens its sheet directly instead. Waiting for opened keeps later clicks from aiming
            // at a sheet that is still moving.
            return shown("checkout-method-card") && state() && state()->parent()->property("opened").toBool();
        }));
    }
    // With directDistribution false, methodTiles() keeps the balance at most, so true leaves card,
    // wallets and the rest on offer.
    app::CheckoutServices services() {
        app::CheckoutServices s;
        s.provider = provider.get();
        s.l10n = &scope;
        s.directDistribution = true;
        return s;
    }
    // Keys go to the window and from there to the focused item, so a field must have the focus
    // first. One key is sent per char, which suits ASCII text.
    void type(const char* text) {
        for (const char* c = text; *c; ++c) QTest::keyClick(window.get(), *c);
        settle();
    }
    QQuickItem* find(const char* name) { return testsupport::findShownItem(window->contentItem(), name); }
    // An item can exist and still be scrolled out of view, so both are asked. A missing item gives
    // false, which lets waitUntil() poll this before the step is built.
    bool shown(const char* name) {
        QQuickItem* item = find(name);
        return item && testsupport::onScreen(item);
    }
    // A missing item reads as an empty string, so a comparison fails with a message instead of a
    // crash.
    QString textOf(const char* name) {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    }
    // The open sheet's state: a child of the sheet, which the window's content item holds.
    app::CheckoutSheetState* state() {
        // A closed sheet's state can still be in the tree when the next sheet opens, so closed
        // ones are passed over. The result is null when no sheet is open.
        for (auto* s : window->contentItem()->findChildren<app::CheckoutSheetState*>())
            if (!s->closed()) return s;
        return nullptr;
    }
    // The click is sent to a position in the window, so the item has to be in view and uncovered,
    // not merely present.
    void click(const char* name) {
        QQuickItem* item = find(name);
        ASSERT_TRUE(item) << name;
        testsupport::clickCentre(window.get(), item);
        settle();
    }
    // Handling one event can post others, hence several passes. No time is waited for here:
    // backend answers and animations need waitUntil().
    void settle() {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    }
    // Scrolls the method list to its end, where the promotion code is.
    void scrollToPromo() {
        // The list's height follows its layout, which a frame polishes.
        testsupport::nextFrame(window.get());
        // Climbs from the promo field to the nearest ancestor that scrolls. The class is matched
        // by name because QQuickFlickable belongs to Qt's private headers.
        for (QQuickItem* at = find("checkout-promo-input"); at; at = at->parentItem()) {
            if (!at->inherits("QQuickFlickable")) continue;
            // The furthest scroll position is content height less visible height: 900 in a view of
            // 600 gives 300. Content shorter than the view would give a negative number, so it is
            // held at 0.
            at->setProperty("contentY",
                            std::max(0.0, at->property("contentHeight").toDouble() - at->height()));
            return;
        }
        ADD_FAILURE() << "no method list";
    }
    void picture(const QString& name) {
        // The sheet slides in over 250 ms of real animation time; then one new frame.
        QTest::qWait(400);
        testsupport::nextFrame(window.get());
        const QImage image = window->grabWindow();
        // Without the variable the pictures go below the current directory. mkpath() creates
        // missing parents and accepts a folder that is already there.
        const char* bin = std::getenv("KESTRUNE_BINARY_DIR");
        const QDir dir(QString::fromLocal8Bit(bin ? bin : ".") + QStringLiteral("/screenshots/checkout"));
        QDir().mkpath(dir.path());
        EXPECT_TRUE(image.save(dir.filePath(name + QStringLiteral(".png"))));
    }
};

TEST_F(SheetView, PaysWithTheBalanceAndHandsBackTheResult) {
    show();
    openSheet();
    EXPECT_EQ(textOf("checkout-title"), "Select Payment Method");
    EXPECT_EQ(textOf("checkout-total"), "Total: A$19.99");
    // No method is chosen yet, so there is nothing to continue with.
    EXPECT_FALSE(find("checkout-primary")->isEnabled());
    click("checkout-method-balance");
    ASSERT_TRUE(find("checkout-primary")->isEnabled());
    click("checkout-primary");
    ASSERT_TRUE(waitUntil([&] { return shown("checkout-success"); }));
    // The success view stays up until the clock moves on; after this second the sheet ends and
    // delivers its result.
    time.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return opened->done(); }));
    const auto result = *opened->peek();
    ASSERT_TRUE(result);
    EXPECT_EQ((*result)["payment_method"], "balance");
    EXPECT_EQ((*result)["success"], true);
}

TEST_F(SheetView, CardFormTakesTheCardThroughItsFields) {
    show();
    openSheet();
    click("checkout-method-card");
    click("checkout-primary");
    ASSERT_TRUE(waitUntil([&] { return shown("checkout-card-number"); }));
    click("checkout-card-number");
    // Sixteen digits with a stray letter after the fourth: the x is dropped and the rest is
    // grouped in fours.
    type("4242x424242424242");
    EXPECT_EQ(textOf("checkout-card-number"), "4242 4242 4242 4242");
    // The sixteenth digit moved the focus on to the expiry.
    type("1229");
    EXPECT_EQ(textOf("checkout-card-expiry"), "12/29");
    // No click comes before this, so the finished expiry must have passed the focus on. The field
    // holds three digits for this card and drops the fourth.
    type("1234");
    EXPECT_EQ(textOf("checkout-card-cvc"), "123");
    ASSERT_TRUE(find("checkout-primary")->isEnabled());
    click("checkout-primary");
    ASSERT_TRUE(waitUntil([&] { return shown("checkout-success"); }));
}

// The card processor declines the card: Try Again comes back to the methods
// with the card still chosen, so paying again is one tap away.
TEST_F(SheetView, TryAgainAfterADeclinedCardKeepsTheCardChosen) {
    show();
    openSheet();
    click("checkout-method-card");
    click("checkout-primary");
    ASSERT_TRUE(waitUntil([&] { return shown("checkout-card-number"); }));
    // The fields are filled through the state, as typing has its own test above. What matters here
    // is the number, which gets declined.
    state()->card()->editNumber("4000000000000002");
    state()->card()->editExpiry("1229");
    state()->card()->editCvc("123");
    ASSERT_TRUE(waitUntil([&] { return find("checkout-primary")->isEnabled(); }));
    click("checkout-primary");
    ASSERT_TRUE(waitUntil([&] { return shown("checkout-error"); }));
    // The main button has the same objectName in the different steps, so the step is waited for
    // before the click; otherwise the click would act on the step before.
    click("checkout-primary");  // Try Again
    ASSERT_TRUE(waitUntil([&] {
        return state() && state()->state() == PaymentState::SelectMethod && shown("checkout-method-card");
    }));
    EXPECT_EQ(state()->property("selectedMethod").toString(), "card");
    // The choice is checked in the state and again on the tiles, so a view that lost its binding
    // would be noticed.
    EXPECT_TRUE(find("checkout-method-card")->property("selected").toBool());
    EXPECT_FALSE(find("checkout-method-balance")->property("selected").toBool());
    EXPECT_TRUE(find("checkout-primary")->isEnabled());
    click("checkout-primary");
    EXPECT_TRUE(waitUntil([&] { return shown("checkout-card-number"); }));
}

TEST_F(SheetView, BackendTextsArePlainText) {
    show();
    // Creating the order fails, so the sheet goes to its error view and the method tiles that
    // openSheet() waits for do not appear.
    backend->script("POST /order", devbackend::Answer::envelope(500, "<b>Maintenance</b>"));
    app::CheckoutInputs in;
    in.plan = base::Json{{"id", "plan-monthly"}};
    opened.emplace(app::openCheckoutSheet(page, std::move(in), services()));
    ASSERT_TRUE(waitUntil([&] { return shown("checkout-error-message"); }));
    QQuickItem* message = find("checkout-error-message");
    EXPECT_EQ(message->property("text").toString(), "<b>Maintenance</b>");
    // The text property reads the same in either format. Under QML's default, AutoText, the tags
    // would be taken as markup and the word drawn bold, so the format is checked as well.
    EXPECT_EQ(message->property("textFormat").toInt(), Qt::PlainText);
    click("checkout-secondary");
    ASSERT_TRUE(waitUntil([&] { return opened->done(); }));
    // The operation is done but carries no value: leaving from the error view is not a payment.
    EXPECT_FALSE(*opened->peek());
}

// Each state, light, dark and right to left.
TEST_F(SheetView, Pictures) {
    const struct {
        const char* name;
        const char* locale;
        bool dark;
    } looks[] = {{"light", "en", false}, {"dark", "en", true}, {"rtl", "ar", false}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        // The reset drops the user and session made in SetUp(), so a new user is created below and
        // the new token handed to ApiService before anything is requested.
        backend->reset();
        backend->withState([](devbackend::State& s) {
            s.checkout.paymentMethods = {"balance", "card", "alipay", "wechat_pay", "klarna", "zip"};
            // Pending answers keep the QR step waiting while the clock is advanced by three
            // seconds for its picture.
            s.checkout.checkStatuses.assign(3, "pending");
            return 0;
        });
        token =
            backend->withState([](devbackend::State& s) { return s.openSession(s.createUser("active")); });
        app::ApiService::instance().setSessionToken(token);
        QGuiApplication::setLayoutDirection(look.locale == std::string("ar") ? Qt::RightToLeft
                                                                             : Qt::LeftToRight);
        app::kit::KitTheme::instance()->setDark(look.dark);
        opened.reset();
        delete page;
        // Cleared because show() can stop before it sets page again, and TearDown() would then
        // delete the same object twice.
        page = nullptr;
        window.reset();
        show(look.locale);
        // A balance of 999 does not cover 1999, so this picture has the balance tile in its
        // insufficient state.
        openSheet(1999, 999);
        const QString suffix = QString("-") + look.name;
        picture("methods" + suffix);
        // Seven characters, one short of a well-formed code. SAVE15OK below has the eight that are
        // needed and is accepted.
        state()->editPromo("SAVE15O");
        state()->applyPromoCode();
        settle();
        scrollToPromo();
        picture("promo-field" + suffix);
        state()->editPromo("SAVE15OK");
        state()->applyPromoCode();
        ASSERT_TRUE(waitUntil([&] { return state()->promoApplied(); }));
        // The list is scrolled to its end, where the card's tile may lie under the header.
        state()->selectMethod("card");
        scrollToPromo();
        picture("methods-promo" + suffix);
        click("checkout-primary");
        ASSERT_TRUE(waitUntil([&] { return shown("checkout-card-number"); }));
        // Fifteen digits, unlike the sixteen typed in the card test. The security code stays
        // empty, so the picture has a form that is not yet complete.
        state()->card()->editNumber("378282246310005");
        state()->card()->editExpiry("1229");
        picture("card" + suffix);
        state()->close();
        ASSERT_TRUE(waitUntil([&] { return opened->done(); }));

        openSheet(1999, 5000);
        state()->editPromo("SAVE15OK");
        state()->applyPromoCode();
        ASSERT_TRUE(waitUntil([&] { return state()->promoApplied(); }));
        state()->selectMethod("wechat_pay");
        click("checkout-primary");
        ASSERT_TRUE(waitUntil([&] { return shown("checkout-qr"); }));
        time.advance(3s);
        picture("qr" + suffix);
        state()->close();
        ASSERT_TRUE(waitUntil([&] { return opened->done(); }));

        // The balance of 5000 is enough for the tile to be enabled, so the refusal comes from the
        // backend. The script answers one request, and the second payment goes through.
        backend->script("POST /payment", devbackend::Answer::envelope(402, "Insufficient balance"), "", 1);
        openSheet(1999, 5000);
        click("checkout-method-balance");
        click("checkout-primary");
        ASSERT_TRUE(waitUntil([&] { return shown("checkout-error"); }));
        picture("error" + suffix);
        click("checkout-primary");  // retry
        ASSERT_TRUE(waitUntil([&] { return shown("checkout-method-balance"); }));
        // The balance is still chosen after the retry, so no tile is clicked again.
        click("checkout-primary");
        ASSERT_TRUE(waitUntil([&] { return shown("checkout-success"); }));
        picture("success" + suffix);
        time.advance(1s);
        ASSERT_TRUE(waitUntil([&] { return opened->done(); }));
    }
}

}  // namespace
