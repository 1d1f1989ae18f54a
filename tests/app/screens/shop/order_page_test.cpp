// The order history page in the app root's real QML against the development
// backend: the summary, chips and filters over orders of mixed statuses, the
// relative times on the virtual clock, the detail dialog, the cancel that
// succeeds and the one that fails, and screenshots in light, dark and Arabic.
#include <QDir>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "app/api/pooled_http_client.h"
#include "app/api/service/api_service.h"
#include "app/entry/app_composition.h"
#include "app/foundation/kit/row_list_model.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/app_root.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/screens/shop/shop_operations.h"
#include "app/vpn/channel/ostrel_channel.h"
#include "tests/app/vpn/config/config_fixture.h"
#include "tests/support/composed_app.h"
#include "tests/support/quick_items.h"

namespace {

using base::Json;
using devbackend::Answer;
using namespace std::chrono_literals;
using testsupport::onScreen;
using testsupport::waitUntil;

// Runs the composed app in a window and drives its order page with clicks, while the tests change
// or script the backend behind it. SetUp() stores four orders, loads the plans and pushes the page
// over the dashboard, so tests start with the cards in place. Order times are written as an age
// before the current time, which makes labels such as "1 hour ago" independent of the day of the
// run. Requests are asynchronous, so a test clicks, polls with waitUntil() for the visible effect
// and then checks the rest.
std::string isoAgo(std::chrono::minutes ago) {
    return base::UtcTime::fromEpochMs(base::UtcTime::now().epochMs() - ago.count() * 60'000).toIso8601();
}

// Members are destroyed in reverse order, so the composed app goes before the engine it runs on.
struct OrderPage : configtest::BackendFixture {
    platform::toolkit::Engine windowed{platform::toolkit::Engine::Mode::Windowed};
    std::unique_ptr<app::AppComposition> composed;

    void SetUp() override {
        BackendFixture::SetUp();
        app::RootClient::instance().setRoomId();
        // ApiService is a singleton shared by the tests in this process. It is reset first and
        // signed in afterwards, before the app that uses it is composed.
        app::ApiService::resetInstance();
        app::ApiService::instance().setSessionToken(token);
        app::ApiService::instance().setCurrentUser(Json{{"id", "u1"}, {"email", "ann@example.com"}});
        // No notice pops up over the page.
        backend->withState([](devbackend::State& s) {
            s.notices() = Json::array();
            return 0;
        });
        // The sequence matters: tests address ord_done as orders[0] and ord_wait as orders[1]. The
        // completed order is 2 units at 900 cents, which gives the A$18.00 that both its card and
        // the summary show.
        addOrder("ord_done", "plan-monthly", "completed", 2, isoAgo(90min), 900);
        addOrder("ord_wait", "plan-yearly", "pending", 1, isoAgo(3 * 24h), 7999);
        addOrder("ord_back", "plan-quarterly", "refunded", 1, isoAgo(10 * 24h), 2499);
        addOrder("ord_gone", "plan-monthly", "cancelled", 1, isoAgo(40min), 999);

        windowed.view()->resize(420, 860);
        windowed.view()->show();
        composed = testsupport::composeShownApp(windowed, prefs);
        ASSERT_TRUE(composed);
        // The plans, as the landing page loads them at start.
        testsupport::run(composed->areas().shop->loadShopData());
        // go() sets the dashboard as the base and push() lays the order page over it, so
        // Screenshots can pop the page and push it again.
        composed->router()->go("/dashboard");
        composed->router()->push("/order");
        // Shown and slid in.
        ASSERT_TRUE(waitUntil([&] {
            // The page slides in sideways and its scene x reaches 0 at the end. A click aimed
            // before that could miss.
            QQuickItem* page = item("page-order");
            return onScreen(page) && page->mapToScene({0, 0}).x() == 0;
        }));
        // The page can be on screen before its orders have arrived, so the card of the last order
        // added is waited for too.
        ASSERT_TRUE(waitUntil([&] { return item("order-card-ord_gone") != nullptr; }));
    }
    void TearDown() override {
        // Answers still on the way would land on the next test's client.
        EXPECT_TRUE(waitUntil([] { return app::sharedHttpClient()->inFlight() == 0; }));
        // The app is taken down while the singleton and the backend it talks to still exist.
        composed.reset();
        app::ApiService::resetInstance();
        BackendFixture::TearDown();
    }

    // Appends to the orders of the signed-in user, so the order of calls decides the index. amount
    // is a quantity and price the price of one unit in cents.
    void addOrder(const std::string& id, const std::string& product, const std::string& status,
                  std::int64_t amount, const std::string& created, std::int64_t price) {
        backend->withState([&](devbackend::State& s) {
            devbackend::Order o;
            o.id = id;
            o.productId = product;
            o.status = status;
            o.amount = amount;
            o.price = price;
            o.createdAt = o.updatedAt = created;
            s.userByToken(token)->orders.push_back(o);
            return 0;
        });
    }
    QQuickWindow* window() { return windowed.view(); }
    QQuickItem* item(const QString& name) {
        return testsupport::findShownItem(window()->contentItem(), name);
    }
    QString textOf(const QString& name) { return testsupport::textOf(item(name)); }
    // The cards use the same names for their parts, such as order-card-status, so the search is
    // limited to one card. Searching the whole window could return another order's text.
    QString textIn(const QString& card, const QString& name) {
        QQuickItem* c = item(card);
        return testsupport::textOf(c ? testsupport::findItem(c, name) : nullptr);
    }
    QString localeName() { return testsupport::localeNameOf(*composed); }
    void nextFrame() { EXPECT_TRUE(testsupport::nextFrame(window())); }
    // A frame is drawn first so that pending layout is applied before the item's centre is worked
    // out. Nothing is waited for after the click; that is left to the caller.
    void click(const QString& name) {
        nextFrame();
        QQuickItem* target = item(name);
        ASSERT_TRUE(onScreen(target)) << name.toStdString();
        testsupport::clickCentre(window(), target);
    }
    // Drawing a frame can itself bring changes, such as newly laid out items, and the second frame
    // puts those into the picture.
    void savePicture(const QString& file) {
        nextFrame();
        nextFrame();
        // Without the variable the pictures go below the system's temporary folder.
        const QString out =
            qEnvironmentVariable("KESTRUNE_BINARY_DIR", QDir::tempPath()) + "/test-output/shop";
        QDir().mkpath(out);
        EXPECT_TRUE(window()->grabWindow().save(out + "/" + file)) << file.toStdString();
    }
    QString toast() { return composed->messenger()->text(); }
    // On screen and inside the window: a sheet that has slid in.
    bool inWindow(const QString& name) {
        // Compares the item's lower edge with the window height of 860. A button 48 high at y 830
        // ends at 878 and is still sliding in; at y 800 it ends at 848 and counts as arrived.
        QQuickItem* i = item(name);
        return onScreen(i) && i->mapToScene({0, i->height()}).y() <= window()->height();
    }
};

}  // namespace

TEST_F(OrderPage, SummaryChipsAndFiltersOverMixedStatuses) {
    EXPECT_EQ(textOf("order-summary-count"), "4");
    // Completed orders only, at their own prices.
    EXPECT_EQ(textOf("order-summary-spent"), "A$18.00");
    EXPECT_TRUE(onScreen(item("order-chip-count-all")));
    EXPECT_TRUE(onScreen(item("order-chip-count-completed")));
    for (const char* card :
         {"order-card-ord_done", "order-card-ord_wait", "order-card-ord_back", "order-card-ord_gone"})
        EXPECT_TRUE(item(card)) << card;
    EXPECT_EQ(textIn("order-card-ord_done", "order-card-status"), "Completed");
    EXPECT_EQ(textIn("order-card-ord_done", "order-card-price"), "A$18.00");
    EXPECT_EQ(textIn("order-card-ord_done", "order-card-product"), "Monthly Package");
    EXPECT_EQ(textIn("order-card-ord_back", "order-card-status"), "Refunded");
    EXPECT_EQ(textIn("order-card-ord_gone", "order-card-status"), "Cancelled");

    click("order-chip-pending");
    // The pending card was there before the click as well, so it proves nothing by itself. The
    // completed card going away shows that the filter has been applied.
    ASSERT_TRUE(waitUntil([&] { return !item("order-card-ord_done"); }));
    EXPECT_TRUE(item("order-card-ord_wait"));
    EXPECT_EQ(textOf("order-summary-count"), "4") << "the summary counts every order";
    click("order-chip-all");
    ASSERT_TRUE(waitUntil([&] { return item("order-card-ord_done") != nullptr; }));
}

TEST_F(OrderPage, RelativeTimesFollowTheVirtualClock) {
    // The order is 90 minutes old: the label uses whole hours and rounds down.
    EXPECT_EQ(textIn("order-card-ord_done", "order-card-time"), QString::fromUtf8("\u2022 1 hour ago"));
    EXPECT_EQ(textIn("order-card-ord_gone", "order-card-time"), QString::fromUtf8("\u2022 40 minutes ago"));
    EXPECT_EQ(textIn("order-card-ord_wait", "order-card-time"), QString::fromUtf8("\u2022 3 days ago"));
    // ord_done is now 25 and a half hours old, which reads as Yesterday and no longer in hours.
    time.advance(24h);
    click("order-chip-all");  // a redraw
    ASSERT_TRUE(waitUntil([&] {
        return textIn("order-card-ord_done", "order-card-time") == QString::fromUtf8("\u2022 Yesterday");
    }));
}

TEST_F(OrderPage, ARefreshThatChangesOneOrderRedrawsOnlyThatCard) {
    // The page's model is found by its object name, and its orders property leads to the row model
    // whose signals tell how the list was updated.
    QObject* model = item("page-order")->findChild<QObject*>("order-history-model");
    ASSERT_TRUE(model);
    auto* rows = model->property("orders").value<app::kit::RowListModel*>();
    ASSERT_TRUE(rows);
    // The spies are attached after the first load, so they count what the refresh causes and
    // nothing from before.
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(rows, &QAbstractItemModel::rowsRemoved);
    // Kept to compare addresses later. A list that was rebuilt would have made a new item for this
    // order.
    QQuickItem* untouched = item("order-card-ord_gone");
    backend->withState([&](devbackend::State& s) {
        // Changed directly on the backend, so the page learns of it through the refresh alone.
        // orders[0] is ord_done.
        s.userByToken(token)->orders[0].status = "refunded";
        return 0;
    });
    click("order-refresh");
    ASSERT_TRUE(waitUntil([&] { return textIn("order-card-ord_done", "order-card-status") == "Refunded"; }));
    // One signal means one changed range of rows. With no reset, insert or removal beside it, the
    // rows were updated in place.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(resets.count() + inserts.count() + removals.count(), 0);
    EXPECT_EQ(item("order-card-ord_gone"), untouched) << "the other cards are kept";
}

TEST_F(OrderPage, AnOrderThatDoesNotReadCountsButTakesNoRoom) {
    // ord_odd carries its amount as 2.0, a floating-point number where the other two have an
    // integer, and so does not read as an order. It stands in the middle, where an empty card
    // would leave a visible gap.
    const Json orders = Json::array(
        {Json{{"id", "ord_ok"}, {"product_id", "plan-monthly"}, {"status", "pending"}, {"amount", 1}},
         Json{{"id", "ord_odd"}, {"product_id", "plan-monthly"}, {"status", "pending"}, {"amount", 2.0}},
         Json{{"id", "ord_also"}, {"product_id", "plan-yearly"}, {"status", "completed"}, {"amount", 1}}});
    backend->script("GET /order", Answer::envelope(0, "ok", Json{{"orders", orders}}));
    click("order-refresh");
    ASSERT_TRUE(waitUntil([&] { return !item("order-card-ord_done") && item("order-card-ord_ok"); }));
    // One unreadable order does not turn the whole answer into an error.
    EXPECT_FALSE(onScreen(item("order-error")));
    EXPECT_TRUE(item("order-card-ord_also"));
    EXPECT_FALSE(item("order-card-ord_odd"));
    EXPECT_EQ(textOf("order-summary-count"), "3");
    // The count badges hold their number in a text.
    auto badge = [&](const char* name) {
        // The number is in the badge's first child item. A badge without children gives an empty
        // string, so the comparison fails instead of the test crashing.
        QQuickItem* b = item(name);
        return b && !b->childItems().isEmpty() ? testsupport::textOf(b->childItems().first()) : QString();
    };
    EXPECT_EQ(badge("order-chip-count-all"), "3");
    // ord_ok and ord_odd: the status of the unreadable order is still counted.
    EXPECT_EQ(badge("order-chip-count-pending"), "2");
    // The two readable cards lie one under the other: the third takes no room.
    QQuickItem* ok = item("order-card-ord_ok");
    QQuickItem* also = item("order-card-ord_also");
    ASSERT_TRUE(ok && also);
    // With cards 100 high, the tops must be less than 150 apart. An empty slot of the same height
    // between them would make it 200 or more.
    EXPECT_LT(also->mapToScene({0, 0}).y() - ok->mapToScene({0, 0}).y(), 1.5 * ok->height());
}

TEST_F(OrderPage, TheDetailDialogAndACancelThatWorks) {
    click("order-card-ord_wait");
    ASSERT_TRUE(waitUntil([&] { return inWindow("order-detail-cancel"); }));
    QQuickItem* info = item("order-detail-order");
    ASSERT_TRUE(info);
    std::vector<std::pair<QString, QString>> rows;
    // A std::function, because a lambda held in auto cannot call itself by name. It goes depth
    // first, so rows are collected in the order of the item tree.
    std::function<void(QQuickItem*)> collect = [&](QQuickItem* at) {
        for (QQuickItem* child : at->childItems()) {
            if (child->objectName() == "order-detail-row")
                rows.emplace_back(child->property("label").toString(), child->property("value").toString());
            collect(child);
        }
    };
    collect(info);
    // An ASSERT, since the lines below index the vector and must not run on a shorter one.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], std::make_pair(QString("Order ID"), QString("ord_wait")));
    EXPECT_EQ(rows[1].second, "Pending");
    EXPECT_EQ(rows[2].second, "1");
    EXPECT_EQ(rows[3].second, "3 days ago");
    savePicture("order-detail-light.png");

    click("order-detail-cancel");
    ASSERT_TRUE(waitUntil([&] { return toast() == "Order cancelled successfully"; }));
    // The message and the new status come separately: the card changes once the reloaded list is
    // in, so it gets a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return textIn("order-card-ord_wait", "order-card-status") == "Cancelled"; }));
    EXPECT_EQ(requestsTo("DELETE /order/{id}"), 1u);
    // The first load accounts for one request and the reload for another.
    EXPECT_GE(requestsTo("GET /order"), 2u) << "reloaded after the cancel";

    // A completed order offers no cancel.
    ASSERT_TRUE(waitUntil([&] { return !item("order-detail-cancel"); }));
    click("order-card-ord_done");
    ASSERT_TRUE(waitUntil([&] { return inWindow("order-detail-close"); }));
    EXPECT_FALSE(item("order-detail-cancel"));
}

TEST_F(OrderPage, ACancelThatFailsShowsTheErrorAndLeavesTheOrderPending) {
    // The refusal is scripted for one request, and the backend's own message is what the toast and
    // the error view must show.
    backend->script("DELETE /order/{id}", Answer::envelope(409, "Payment in progress"), "", 1);
    click("order-card-ord_wait");
    ASSERT_TRUE(waitUntil([&] { return inWindow("order-detail-cancel"); }));
    click("order-detail-cancel");
    ASSERT_TRUE(waitUntil([&] { return toast() == "Payment in progress"; }));
    ASSERT_TRUE(waitUntil([&] { return onScreen(item("order-error")); }));
    EXPECT_EQ(textOf("order-error-text"), "Payment in progress");
    backend->withState([&](devbackend::State& s) {
        // Asked on both sides: the backend still has ord_wait as pending, and below, the client's
        // cached list was not changed ahead of the answer.
        EXPECT_EQ(s.userByToken(token)->orders[1].status, "pending");
        return 0;
    });
    EXPECT_EQ(app::ApiService::instance().orderList()[1]["status"], "pending");
    // The retry takes the page from its error view back to the cards, so the order is looked up
    // again.
    click("order-retry");
    ASSERT_TRUE(waitUntil([&] { return item("order-card-ord_wait") != nullptr; }));
    EXPECT_EQ(textIn("order-card-ord_wait", "order-card-status"), "Pending");
}

TEST_F(OrderPage, Screenshots) {
    // Dark comes last and stays set, which is why the Arabic picture further down is a dark one.
    for (const app::ThemeMode mode : {app::ThemeMode::light, app::ThemeMode::dark}) {
        ASSERT_TRUE(composed->settingsStore()->setThemeMode(mode).ok());
        savePicture(QString("order-history-%1.png").arg(mode == app::ThemeMode::dark ? "dark" : "light"));
    }
    ASSERT_TRUE(composed->settingsStore()->setAppLanguage("ar").ok());
    // The language is loaded after the setting is stored, and a page built before that would still
    // have the old texts.
    ASSERT_TRUE(waitUntil([&] { return localeName() == "ar"; }));
    // The page built again in the new language.
    composed->router()->pop();
    composed->router()->push("/order");
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* page = item("page-order");
        return onScreen(page) && page->mapToScene({0, 0}).x() == 0 && item("order-card-ord_gone");
    }));
    savePicture("order-history-dark-ar.png");
}
