// The wallet page in the app root's real QML against the development backend:
// the balance card and its breakdown, the filters, relative times on the
// virtual clock, a transaction's own status in its details, the minimum check,
// the withdrawal dialog typed into and sent once without a warning, a
// withdrawal whose answer is lost (said so, never resent), a refusal's message,
// and screenshots in light, dark and Arabic.
#include <QColor>
#include <QDir>
#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <functional>

#include "app/api/service/api_service.h"
#include "app/entry/app_composition.h"
#include "app/foundation/kit/row_list_model.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/app_root.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/screens/wallet/page/wallet_page_model.h"
#include "app/screens/wallet/wallet_data.h"
#include "tests/app/vpn/config/config_fixture.h"
#include "tests/support/composed_app.h"
#include "tests/support/quick_items.h"

namespace {

using base::Json;
using devbackend::Answer;
using namespace std::chrono_literals;
using testsupport::onScreen;
using testsupport::waitUntil;

// Measured from UtcTime::now() at the call, so the seeded ages hold whenever a test starts. Hours
// convert to minutes by themselves: 3 * 24h arrives as 4320 minutes.
std::string isoAgo(std::chrono::minutes ago) {
    return base::UtcTime::fromEpochMs(base::UtcTime::now().epochMs() - ago.count() * 60'000).toIso8601();
}

// Builds a wallet transaction as the backend stores it, with the amount in signed cents. Without a
// status the key is left out altogether, which the details test needs for its transaction of
// unknown status.
Json movement(const char* id, std::int64_t amount, const char* reason, std::string created,
              const char* status = nullptr) {
    Json t{{"id", id}, {"amount", amount}, {"reason", reason}, {"created_at", std::move(created)}};
    if (status) t["status"] = status;
    return t;
}

// Every Qt warning while it lives, QML errors among them.
class WarningLog {
public:
    // The handler is installed before active_ is set, so handle() has to cope with a null active_.
    // There is a single active_, so logs must not be nested: the inner one's destructor would
    // leave the outer one recording nothing.
    WarningLog() : previous_(qInstallMessageHandler(&WarningLog::handle)) { active_ = this; }
    ~WarningLog() {
        qInstallMessageHandler(previous_);
        active_ = nullptr;
    }
    // A copy would put the previous handler back a second time and clear active_ while the first
    // log still lives.
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;
    std::string text() const { return lines_.join("\n").toStdString(); }
    bool empty() const { return lines_.isEmpty(); }

private:
    // Static because Qt takes a plain function pointer. It reaches the living log through active_.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!active_) return;
        // Debug and info messages are not kept, so they can't fail a test that expects an empty
        // log.
        if (type != QtDebugMsg && type != QtInfoMsg) active_->lines_ << message;
        // Passed on as well, so messages still reach the usual output while they are being
        // recorded.
        if (active_->previous_) active_->previous_(type, context, message);
    }
    static inline WarningLog* active_ = nullptr;
    QtMessageHandler previous_;
    QStringList lines_;
};

// Each test starts with the wallet page open in a real window, over a backend user with known
// balances and transactions. Tests find items by object name, act through mouse and keys, and
// change the backend's state or script its answers to see how the page follows.
struct WalletPage : configtest::BackendFixture {
    // Declared before composed, so it is destroyed after it and the app never outlives its engine.
    platform::toolkit::Engine windowed{platform::toolkit::Engine::Mode::Windowed};
    std::unique_ptr<app::AppComposition> composed;

    // The ApiService singleton is reset and given its token and user before the app is composed,
    // so nothing is carried over from an earlier test and the app finds a session in place.
    void SetUp() override {
        BackendFixture::SetUp();
        app::RootClient::instance().setRoomId();
        app::ApiService::resetInstance();
        app::ApiService::instance().setSessionToken(token);
        app::ApiService::instance().setCurrentUser(Json{{"id", "u1"}, {"email", "ann@example.com"}});
        withUser([](devbackend::User& u) {
            // In cents: a balance of A$700.00 with A$25.00 held leaves A$675.00 available, the
            // figure the breakdown and the withdrawal tests build on.
            u.balance = 70000;
            u.heldBalance = 2500;
            // A credit, a pending expense, a zero amount and a cashback, so each filter has
            // something to show and something to hide. The ids become part of the tiles' object
            // names, and t_comm has to stay first because a later test edits entry 0.
            u.walletTransactions = Json::array({
                movement("t_comm", 1250, "commission", isoAgo(90min)),
                movement("t_out", -40000, "withdrawal", isoAgo(3 * 24h), "pending"),
                movement("t_zero", 0, "purchase", isoAgo(40min)),
                movement("t_cash", 300, "promo_cashback", isoAgo(10 * 24h)),
            });
        });

        // No notices: their pop-up on the dashboard would cover the page.
        backend->withState([](devbackend::State& s) {
            s.notices() = Json::array();
            return 0;
        });
        windowed.view()->resize(420, 860);
        windowed.view()->show();
        composed = testsupport::composeShownApp(windowed, prefs);
        ASSERT_TRUE(composed);
        // The wallet is pushed on top of the dashboard, so there is a page underneath to return to
        // when a test pops it.
        composed->router()->go("/dashboard");
        openWallet();
    }
    // The app goes first, while the service and the backend it talks to still stand. The base
    // fixture is taken down last.
    void TearDown() override {
        composed.reset();
        app::ApiService::resetInstance();
        BackendFixture::TearDown();
    }

    // Pages named `name` under `at`.
    static int countItems(QQuickItem* at, const QString& name) {
        // Counts the item itself and everything below it in the visual tree, whether shown or not,
        // so a page still on its way out is counted too.
        int n = at->objectName() == name ? 1 : 0;
        for (QQuickItem* child : at->childItems()) n += countItems(child, name);
        return n;
    }
    void openWallet() {
        composed->router()->push("/wallet");
        // Only the new page (a popped one is gone), slid in and loaded.
        ASSERT_TRUE(waitUntil([&] {
            // Ready means one wallet page, at rest at x 0, with a seeded tile present and the
            // loading sign gone. The order of the checks matters: page is used only after the
            // count and onScreen have passed.
            QQuickItem* page = item("page-wallet");
            return countItems(window()->contentItem(), "page-wallet") == 1 && onScreen(page) &&
                   page->mapToScene({0, 0}).x() == 0 &&
                   testsupport::findItem(page, "wallet-transaction-t_comm") &&
                   !onScreen(item("wallet-loading"));
        }));
    }
    template <typename F>
    void withUser(F&& f) {
        // Changes the backend's user, not the app's copy. The page shows the change once it has
        // loaded the wallet again. The returned 0 is just there for withState and is not used.
        backend->withState([&](devbackend::State& s) {
            f(*s.userByToken(token));
            return 0;
        });
    }
    QQuickWindow* window() { return windowed.view(); }
    QQuickItem* item(const QString& name) {
        // Looked up afresh on each call, because tiles, pages and dialogs come and go. Keep a
        // pointer only where the item is known to stay.
        return testsupport::findShownItem(window()->contentItem(), name);
    }
    QString textOf(const QString& name) { return testsupport::textOf(item(name)); }
    QString textIn(const QString& holder, const QString& name) {
        QQuickItem* c = item(holder);
        QQuickItem* t = c ? testsupport::findItem(c, name) : nullptr;
        return t ? t->property("text").toString() : "<none>";
    }
    QString localeName() { return testsupport::localeNameOf(*composed); }
    void nextFrame() { EXPECT_TRUE(testsupport::nextFrame(window())); }
    // A failed assertion in here, as in the other helpers, leaves just the helper: the failure is
    // recorded and the test goes on with its next line.
    void click(const QString& name) {
        nextFrame();
        QQuickItem* target = item(name);
        ASSERT_TRUE(onScreen(target)) << name.toStdString();
        // A scroll that reveals the item may still be moving it: click where it came to rest.
        QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        // Done as soon as two frames in a row give the same centre. After 100 frames it clicks at
        // the last position seen, so an endless animation can't hang the test.
        for (int i = 0; i < 100; ++i) {
            nextFrame();
            const QPointF now = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
            if (now == centre) break;
            centre = now;
        }
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // Scrolls the dialog's body until the item is in its view, as a user would.
    void reveal(const QString& name) {
        nextFrame();  // the layout settles first
        QQuickItem* target = item(name);
        // A missing item is passed over here, and the click that normally follows reports it by
        // name.
        if (!target) return;
        // Climbs to the nearest scrolling ancestor. The check goes by class name and also matches
        // types derived from it. With no such ancestor nothing is scrolled.
        for (QQuickItem* at = target->parentItem(); at; at = at->parentItem()) {
            if (!at->inherits("QQuickFlickable")) continue;
            const QQuickItem* content = at->property("contentItem").value<QQuickItem*>();
            // Measured within the content, so the result doesn't depend on how far the view is
            // already scrolled.
            const double y = target->mapToItem(content, QPointF(0, 0)).y();
            // The farthest the view can scroll. It is kept at zero or more because std::clamp
            // needs its bounds in order, even when the content is shorter than the view.
            const double room = std::max(0.0, at->property("contentHeight").toDouble() - at->height());
            // Aims to put the item a third of the way down. With a view of 600 and content of
            // 1200, an item at 500 gives 300, one at 100 would give -100 and stays at 0, and one
            // at 1100 would give 900 and stops at 600.
            at->setProperty("contentY", std::clamp(y - at->height() / 3, 0.0, room));
            return;
        }
    }
    // Clicks the field into focus and types as a user does.
    void type(int field, const QString& text) {
        const QString name = QString("withdraw-field-%1").arg(field);
        reveal(name);
        click(name);
        // Keys go to the window and from there to whatever has focus, so typing before the field
        // has it would lose characters or put them elsewhere.
        ASSERT_TRUE(waitUntil([&] { return item(name) && item(name)->hasActiveFocus(); }))
            << name.toStdString();
        // Nothing is cleared first, so a second call for the same field adds to its text. The
        // conversion limits the input to Latin-1 characters.
        for (const QChar c : text) QTest::keyClick(window(), c.toLatin1());
    }
    // Stricter than onScreen: the item's lower edge must lie inside the window too, which tells a
    // sheet that has come up from one still partly below.
    bool inWindow(const QString& name) {
        QQuickItem* i = item(name);
        return onScreen(i) && i->mapToScene({0, i->height()}).y() <= window()->height();
    }
    void openDialog() {
        click("wallet-withdraw");
        // Too small a balance shows a toast instead of the dialog, so the toast's text explains a
        // failed wait.
        ASSERT_TRUE(waitUntil([&] { return inWindow("withdraw-currency"); })) << toast().toStdString();
        // Taps go where the fields come to rest once the sheet has slid in.
        ASSERT_TRUE(waitUntil([&] {
            // Climbs the visual tree and looks at each item's QObject parent until one is named
            // withdraw-dialog. That object's opened and slide values tell when the sheet is at
            // rest. If none is found yet, the wait goes on.
            for (QQuickItem* at = item("withdraw-currency"); at; at = at->parentItem()) {
                const QObject* sheet = at->parent();
                if (sheet && sheet->objectName() == "withdraw-dialog")
                    return sheet->property("opened").toBool() && sheet->property("slide").toDouble() == 0;
            }
            return false;
        })) << "the sheet never came to rest";
    }
    void fillAud() {
        // The position in the list is the field's number. Fields 1 and 2 are sent joined as the
        // account, and fields 6 and 7 joined as "TAS 7000". Field 3 is blank on purpose and is
        // left untouched.
        const char* values[] = {"Ada Holder",    "062000", "12345678", "",
                                "1 Secret Lane", "Hobart", "TAS",      "7000"};
        for (int i = 0; i < 8; ++i)
            if (values[i][0]) type(i, QString::fromUtf8(values[i]));
    }
    void savePicture(const QString& file) {
        // Lets a theme or page change made just before the call reach the screen before it is
        // grabbed.
        nextFrame();
        nextFrame();
        // Without the environment variable the pictures go below the temporary directory. Saving
        // is all that is checked: no picture is compared with an earlier one.
        const QString out =
            qEnvironmentVariable("KESTRUNE_BINARY_DIR", QDir::tempPath()) + "/test-output/wallet";
        QDir().mkpath(out);
        EXPECT_TRUE(window()->grabWindow().save(out + "/" + file)) << file.toStdString();
    }
    QString toast() { return composed->messenger()->text(); }
    // The state of each withdrawal dialog the page opens, from the next one on.
    void followDialogs() {
        // Call this before openDialog, or that dialog's signal is missed. The connection belongs
        // to this page's model, so a wallet page opened later has to be followed anew.
        auto* model = item("page-wallet")->findChild<app::WalletPageModel*>("wallet-page-model");
        ASSERT_TRUE(model);
        QObject::connect(model, &app::WalletPageModel::withdrawDialogRequested, model,
                         [this](app::WithdrawDialogModel* dialog) { dialogState = dialog; });
    }
    // Becomes null by itself when the dialog's state is destroyed, which is how tests see that
    // closing the sheet released it.
    QPointer<app::WithdrawDialogModel> dialogState;
    // The messages of all eight fields in order, joined by bars, so that a failed submit shows
    // which field held it back.
    std::string errors() {
        std::string out;
        for (int i = 0; i < 8; ++i) out += textOf(QString("withdraw-error-%1").arg(i)).toStdString() + "|";
        return out;
    }
};

}  // namespace

TEST_F(WalletPage, BalancesBreakdownFiltersAndTimes) {
    EXPECT_EQ(textOf("wallet-balance"), "A$700.00");
    EXPECT_EQ(textOf("wallet-currency"), "AUD");
    EXPECT_TRUE(textOf("wallet-id").startsWith("wal_"));
    ASSERT_TRUE(onScreen(item("wallet-breakdown")));
    EXPECT_EQ(textOf("wallet-breakdown-held"), "A$25.00");
    // Balance less held: 70000 - 2500 = 67500 cents.
    EXPECT_EQ(textOf("wallet-breakdown-available"), "A$675.00");

    EXPECT_EQ(textIn("wallet-transaction-t_comm", "wallet-transaction-amount"), "+A$12.50");
    // Seeded 90 minutes back and rounded down to the whole hour.
    EXPECT_EQ(textIn("wallet-transaction-t_comm", "wallet-transaction-time"), "1 hour ago");
    EXPECT_EQ(textIn("wallet-transaction-t_out", "wallet-transaction-amount"), "-A$400.00");
    EXPECT_EQ(textIn("wallet-transaction-t_out", "wallet-transaction-time"), "3 days ago");
    // Nothing at all reads "+" and red, as money out does (the light theme's colours).
    ASSERT_TRUE(composed->settingsStore()->setThemeMode(app::ThemeMode::light).ok());
    nextFrame();
    EXPECT_EQ(textIn("wallet-transaction-t_zero", "wallet-transaction-amount"), "+A$0.00");
    // A missing tile part gives an invalid colour, which equals none of the expected ones, so the
    // comparison fails without a crash.
    const auto amountColour = [&](const char* tile) {
        QQuickItem* amount = testsupport::findItem(item(tile), "wallet-transaction-amount");
        return amount ? amount->property("color").value<QColor>() : QColor();
    };
    EXPECT_EQ(amountColour("wallet-transaction-t_zero"), QColor("#F44336"));
    EXPECT_EQ(amountColour("wallet-transaction-t_out"), QColor("#F44336"));
    EXPECT_EQ(amountColour("wallet-transaction-t_comm"), QColor("#4CAF50"));
    EXPECT_EQ(textIn("wallet-transaction-t_cash", "wallet-transaction-title"), "Promo cashback");
    EXPECT_EQ(textIn("wallet-transaction-t_cash", "wallet-transaction-time"), "1 week ago");

    // Income and expense leave the zero amount out.
    click("wallet-filter-credit");
    // Filtering takes effect some time after the click. Once a tile that must go has gone, the
    // remaining checks can be made without waiting.
    ASSERT_TRUE(waitUntil([&] { return !item("wallet-transaction-t_out"); }));
    EXPECT_TRUE(item("wallet-transaction-t_comm"));
    EXPECT_FALSE(item("wallet-transaction-t_zero"));
    click("wallet-filter-debit");
    ASSERT_TRUE(waitUntil([&] { return !item("wallet-transaction-t_comm"); }));
    EXPECT_TRUE(item("wallet-transaction-t_out"));
    EXPECT_FALSE(item("wallet-transaction-t_zero"));
    click("wallet-filter-all");
    ASSERT_TRUE(waitUntil([&] { return item("wallet-transaction-t_zero") != nullptr; }));

    // Nothing held any more: no breakdown after a refresh.
    withUser([](devbackend::User& u) { u.heldBalance = 0; });
    // Counted before the click, so the wait below is met by a request made after it and not by an
    // earlier load.
    const std::size_t loads = requestsTo("GET /wallet");
    click("wallet-refresh");
    ASSERT_TRUE(waitUntil([&] { return requestsTo("GET /wallet") > loads; }));
    // A second wait, since a request seen by the backend doesn't mean that its answer has reached
    // the page.
    ASSERT_TRUE(waitUntil([&] { return !onScreen(item("wallet-breakdown")); }));
    EXPECT_EQ(textOf("wallet-balance"), "A$700.00");

    // A day on the virtual clock and a redraw: the times follow.
    time.advance(24h);
    click("wallet-filter-credit");
    ASSERT_TRUE(waitUntil(
        [&] { return textIn("wallet-transaction-t_comm", "wallet-transaction-time") == "Yesterday"; }));
}

TEST_F(WalletPage, ARefreshThatChangesOneTransactionRedrawsOnlyThatTile) {
    auto* model = item("page-wallet")->findChild<app::WalletPageModel*>("wallet-page-model");
    ASSERT_TRUE(model);
    app::kit::RowListModel* rows = model->transactions();
    // The spies are set up before the refresh, so they count just what it causes.
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(rows, &QAbstractItemModel::rowsRemoved);
    QQuickItem* untouched = item("wallet-transaction-t_out");
    // Entry 0 is t_comm, whose new 1500 cents read as +A$15.00.
    withUser([](devbackend::User& u) { u.walletTransactions[0]["amount"] = 1500; });
    click("wallet-refresh");
    ASSERT_TRUE(waitUntil(
        [&] { return textIn("wallet-transaction-t_comm", "wallet-transaction-amount") == "+A$15.00"; }));
    // One changed signal and no reset, insert or removal: the new answer is compared with the rows
    // already there rather than replacing them.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(resets.count() + inserts.count() + removals.count(), 0);
    // The same pointer as before the refresh means that the tile was kept, not rebuilt with equal
    // content.
    EXPECT_EQ(item("wallet-transaction-t_out"), untouched) << "the other tiles are kept";
}

TEST_F(WalletPage, DetailsShowTheTransactionsOwnStatus) {
    using Rows = std::vector<std::pair<QString, QString>>;
    // Opens a transaction's details and reads its rows as label and value. It leaves the details
    // open, so the caller must close them before clicking another tile.
    const auto detailRows = [&](const char* tile) {
        Rows rows;
        click(tile);
        EXPECT_TRUE(waitUntil([&] { return inWindow("transaction-detail-close"); })) << tile;
        // A std::function, because the lambda has to call itself by name to go down through the
        // nested items.
        std::function<void(QQuickItem*)> collect = [&](QQuickItem* at) {
            for (QQuickItem* child : at->childItems()) {
                if (child->objectName() == "transaction-detail-row")
                    rows.emplace_back(child->property("label").toString(),
                                      child->property("value").toString());
                collect(child);
            }
        };
        // The info card is read before the amount card, so the row numbers checked below run on
        // across both.
        for (const char* card : {"transaction-detail-info", "transaction-detail-amount"}) {
            EXPECT_TRUE(item(card)) << card;
            if (item(card)) collect(item(card));
        }
        return rows;
    };
    const Rows pending = detailRows("wallet-transaction-t_out");
    // Six rows with a status and five without: the Status row is left out, not shown empty.
    ASSERT_EQ(pending.size(), 6u);
    EXPECT_EQ(pending[0], std::make_pair(QString("Transaction ID"), QString("t_out")));
    EXPECT_EQ(pending[1].second, "Withdrawal");
    EXPECT_EQ(pending[2], std::make_pair(QString("Status"), QString("Pending")))
        << "never labelled completed";
    // The tile shows the same transaction as -A$400.00.
    EXPECT_EQ(pending[4].second, "A$400.00") << "no sign in the amount row";
    savePicture("wallet-detail-light.png");
    click("transaction-detail-close");
    // The next tile can be clicked once the details no longer cover the page.
    ASSERT_TRUE(waitUntil([&] { return !onScreen(item("transaction-detail-close")); }));

    // The backend gave no status: no row claims one.
    const Rows unknown = detailRows("wallet-transaction-t_comm");
    ASSERT_EQ(unknown.size(), 5u);
    EXPECT_EQ(unknown[0].second, "t_comm");
    for (const auto& row : unknown) EXPECT_NE(row.first, "Status") << row.second.toStdString();
}

TEST_F(WalletPage, TheMinimumIsCheckedBeforeTheDialogOpens) {
    // 675.00 available against a minimum of 675.01.
    backend->withState([](devbackend::State& s) {
        Json rule{{"default_commission_rates", {0.2}},
                  {"referral_requirements", {0}},
                  {"revenue_requirements", {0}},
                  {"min_withdraw_config", 67501},
                  {"rate_fee_config", {{"AUD", 1.0}}}};
        s.referralRule = rule;
        return 0;
    });
    // Changing the backend's rule doesn't tell the app. This loads the new rule before the click
    // that is checked against it.
    testsupport::run(composed->areas().wallet->loadReferralRules(true));
    click("wallet-withdraw");
    ASSERT_TRUE(waitUntil([&] { return toast() == "Minimum withdrawal balance: A$675.01"; }));
    EXPECT_FALSE(onScreen(item("withdraw-currency")));

    // Exactly the minimum opens it.
    withUser([](devbackend::User& u) { u.heldBalance = 2499; });
    testsupport::run(composed->areas().wallet->loadWallet());
    openDialog();
    EXPECT_EQ(textOf("withdraw-available"), "Available: A$675.01");
}

// No warning from opening the dialog to after it has gone: its bindings must
// not outlive the state they read while the sheet closes.
TEST_F(WalletPage, AWithdrawalTypedInIsSentOnceWithTheExactBodyAndNothingWarns) {
    followDialogs();
    // Starts before the dialog opens and lives to the end of the test, so warnings from opening,
    // switching theme, submitting and closing are all caught.
    WarningLog warnings;
    openDialog();
    ASSERT_TRUE(dialogState);
    EXPECT_EQ(textOf("withdraw-currency-label"), "AUD - Australian Dollar");
    EXPECT_EQ(textOf("withdraw-summary-amount"), "A$675.00");
    EXPECT_EQ(textOf("withdraw-summary-fee"), "- A$2.00");
    EXPECT_EQ(textOf("withdraw-summary-conversion"), "0%");
    // 675.00 less the 2.00 fee. The payout is in the wallet's own currency, so the conversion row
    // shows 0%.
    EXPECT_EQ(textOf("withdraw-summary-payout"), QString::fromUtf8("≈ 673.00 AUD"));
    savePicture("withdraw-dialog-light.png");
    // Switched while the dialog is open, so its colours have to follow without a warning.
    ASSERT_TRUE(composed->settingsStore()->setThemeMode(app::ThemeMode::dark).ok());
    savePicture("withdraw-dialog-dark.png");

    fillAud();
    reveal("withdraw-submit");
    click("withdraw-submit");
    ASSERT_TRUE(waitUntil([&] { return toast() == "Withdrawal request submitted successfully"; }))
        << errors();
    ASSERT_TRUE(waitUntil([&] { return !onScreen(item("withdraw-currency")); }));
    const auto sent = backend->requestsTo("PUT /wallet");
    ASSERT_EQ(sent.size(), 1u);
    // Compared as text, so the order of the keys counts as well. The body carries no amount: the
    // whole available balance is paid out.
    EXPECT_EQ(sent[0].body,
              R"({"name":"Ada Holder","account":"062000 12345678","address":"1 Secret Lane","city":"Hobart",)"
              R"("post":"TAS 7000","target_currency":"AUD"})");
    // Reloaded: the payout left the balance.
    ASSERT_TRUE(waitUntil([&] { return textOf("wallet-balance") == "A$25.00"; }));
    ASSERT_TRUE(waitUntil([&] { return !dialogState; })) << "the state goes with the sheet";
    // One more frame after the state has gone, so a binding that still reads it would warn before
    // the log is checked.
    nextFrame();
    EXPECT_TRUE(warnings.empty()) << warnings.text();
}

TEST_F(WalletPage, BadInputShowsItsMessageAndSendsNothing) {
    openDialog();
    fillAud();
    // fillAud has already typed "Hobart" and this adds 101 characters, which takes the city past
    // its limit of 100.
    type(5, QString(101, 'c'));
    reveal("withdraw-submit");
    click("withdraw-submit");
    ASSERT_TRUE(waitUntil(
        [&] { return textOf("withdraw-error-5") == "City name is too long (max 100 characters)"; }));
    // The error belongs to the city field alone, so the name field must stay without one.
    EXPECT_EQ(textOf("withdraw-error-0"), "");
    EXPECT_EQ(requestsTo("PUT /wallet"), 0u);
}

// Sent, but no readable answer: the money may have moved. The dialog says so,
// the wallet is read again, and nothing is sent a second time.
TEST_F(WalletPage, AWithdrawalWhoseAnswerIsLostSaysSoReloadsAndNeverResends) {
    struct Case {
        const char* name;
        Answer answer;
        // True where no answer ever comes, so the virtual clock has to be moved on before the app
        // gives up.
        bool pastTheLimit;
    };
    // The three ways to lose an answer: none arrives, the connection breaks, or the body is cut
    // off in the middle. The last has status 200, so a success code with an unreadable body must
    // not count as a success.
    const Case cases[] = {
        {"no answer within the time limit", Answer::hang(), true},
        {"dropped connection", Answer::drop(), false},
        {"garbled 200", Answer::text(R"({"code":0,"message":"Withdrawal sub)", 200), false},
    };
    const QString unconfirmed =
        "The withdrawal could not be confirmed and may still go through. "
        "Check your wallet before trying again.";
    // Once is enough for all cases, since each dialog is opened from the same wallet page and
    // model.
    followDialogs();
    // Requests add up over the cases, so each one expects exactly one more than the last.
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WarningLog warnings;
        backend->script("PUT /wallet", c.answer, "", 1);
        openDialog();
        fillAud();
        reveal("withdraw-submit");
        // Taken before the submit, so a later count proves that the lost answer itself led to a
        // new load.
        const std::size_t walletLoads = requestsTo("GET /wallet");
        click("withdraw-submit");
        ASSERT_TRUE(waitUntil([&] { return requestsTo("PUT /wallet") == sent + 1; })) << errors();
        ++sent;
        if (c.pastTheLimit) {
            // Taps while it runs send nothing either (the sheet may have moved the button).
            for (int tap = 0; tap < 2; ++tap) {
                reveal("withdraw-submit");
                click("withdraw-submit");
            }
            // The limit runs on the virtual clock, so the test has to move the time itself. It
            // stops as soon as the message shows.
            ASSERT_TRUE(
                time.advanceUntil([&] { return textOf("withdraw-message") == unconfirmed; }, 2min, 1s))
                << textOf("withdraw-message").toStdString();
        } else {
            ASSERT_TRUE(waitUntil([&] { return textOf("withdraw-message") == unconfirmed; }))
                << textOf("withdraw-message").toStdString();
        }
        ASSERT_TRUE(waitUntil([&] { return requestsTo("GET /wallet") > walletLoads; }))
            << "the wallet is read again";
        // Nothing left to send: the only way on is to close, over the wallet read anew.
        EXPECT_FALSE(onScreen(item("withdraw-submit")));
        reveal("withdraw-close");
        if (c.pastTheLimit) savePicture("withdraw-unconfirmed-dark.png");
        click("withdraw-close");
        ASSERT_TRUE(waitUntil([&] { return !onScreen(item("withdraw-currency")); }));
        // The old dialog's state has to be gone before the next case opens its own.
        ASSERT_TRUE(waitUntil([&] { return !dialogState; }));
        // Checked after closing, so a request sent again by the reload or by the close would show
        // up here too.
        EXPECT_EQ(requestsTo("PUT /wallet"), sent) << "never resent";
        EXPECT_TRUE(warnings.empty()) << warnings.text();
    }
}

TEST_F(WalletPage, ARefusalShowsItsMessageAndKeepsTheDialog) {
    // A refusal is a readable answer, unlike the lost ones above: it is known that no withdrawal
    // was made, so trying again is allowed.
    backend->script("PUT /wallet", Answer::envelope(422, "Account number is not valid for this bank"), "", 1);
    openDialog();
    fillAud();
    reveal("withdraw-submit");
    click("withdraw-submit");
    ASSERT_TRUE(
        waitUntil([&] { return textOf("withdraw-message") == "Account number is not valid for this bank"; }));
    // The submit button stays and has stopped loading, so the input can be corrected and sent
    // again. After a lost answer the button is gone instead.
    ASSERT_TRUE(onScreen(item("withdraw-submit")));
    EXPECT_FALSE(item("withdraw-submit")->property("loading").toBool());
    EXPECT_EQ(requestsTo("PUT /wallet"), 1u);
}

TEST_F(WalletPage, Screenshots) {
    // Dark comes last and stays set, which is why the Arabic pictures below carry "dark" in their
    // names.
    for (const app::ThemeMode mode : {app::ThemeMode::light, app::ThemeMode::dark}) {
        ASSERT_TRUE(composed->settingsStore()->setThemeMode(mode).ok());
        savePicture(QString("wallet-%1.png").arg(mode == app::ThemeMode::dark ? "dark" : "light"));
    }
    ASSERT_TRUE(composed->settingsStore()->setAppLanguage("ar").ok());
    // The language change takes effect some time after it is stored, so the page is reopened once
    // the app reports the new locale.
    ASSERT_TRUE(waitUntil([&] { return localeName() == "ar"; }));
    // Popped and pushed again, so the pictured page is built in Arabic from the start. openWallet
    // waits until the old page has left the tree.
    composed->router()->pop();
    openWallet();
    savePicture("wallet-dark-ar.png");
    openDialog();
    savePicture("withdraw-dialog-dark-ar.png");
}
