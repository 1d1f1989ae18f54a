/*
 * Drives AppRouter through go, push and pop and checks the page it ends on, the depth of its stack
 * and the signals it sends. Whether the user is signed in comes from a callback handed to the
 * router, so a test picks the session when it builds one. The table runs go() on a new router for
 * each row, while the later tests follow sequences on a single router. The currency prefix test at
 * the end needs no router.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/router_app.h"
#include "base/log.h"

namespace {

using app::AppRouter;

// The entry guard's question, answered as the session stands.
AppRouter::SignedIn session(bool signedIn) {
    // The flag is captured by value, so the closure outlives this call and gives the same answer
    // for the router's whole life.
    return [signedIn] { return signedIn; };
}

// The answer and the final page are separate columns because a refused go() can still move. Signed
// out, "/wallet" answers false yet lands on "/login"; signed in, "/nowhere" answers false and
// stays on "/".
struct GoCase {
    const char* location;
    bool signedIn;
    bool answer;         // what go() answers
    const char* endsOn;  // the page's path after the navigation
    bool fromPurchase;
    bool showLoginGuide;
};

class RouterGo : public ::testing::TestWithParam<GoCase> {};

TEST_P(RouterGo, EndsOnTheGuardedPageWithItsFlags) {
    const GoCase& c = GetParam();
    AppRouter router(session(c.signedIn));
    base::LogCapture quiet;
    EXPECT_EQ(router.go(QString::fromUtf8(c.location)), c.answer);
    const app::RouteEntry& top = router.top();
    // The route's path carries no query, so "/register?from=purchase" is expected as plain
    // "/register".
    EXPECT_EQ(top.route->path, c.endsOn);
    EXPECT_EQ(top.fromPurchase, c.fromPurchase);
    EXPECT_EQ(top.showLoginGuide, c.showLoginGuide);
    // go() leaves a single page on the stack, also when the guard sends it elsewhere or the path
    // is unknown.
    EXPECT_EQ(router.depth(), 1);
}

// Flags are compared after percent-decoding: "purch%61se" reads as "purchase" and counts, while
// "Purchase" does not. A flag also belongs to its page, so from=purchase on "/profile" sets
// nothing.
INSTANTIATE_TEST_SUITE_P(Table, RouterGo,
                         ::testing::Values(
                             // Signed out: every protected path ends on "/login".
                             GoCase{"/wallet", false, false, "/login", false, false},
                             GoCase{"/order", false, false, "/login", false, false},
                             GoCase{"/device", false, false, "/login", false, false},
                             GoCase{"/referral", false, false, "/login", false, false},
                             GoCase{"/user", false, false, "/login", false, false},
                             GoCase{"/notices?id=3", false, false, "/login", false, false},
                             GoCase{"/nowhere", false, false, "/login", false, false},
                             // Public paths open signed out; "/about" always lands on the dashboard.
                             GoCase{"/support", false, true, "/support", false, false},
                             GoCase{"/about", false, true, "/dashboard", false, false},
                             GoCase{"/shop", false, true, "/shop", false, false},
                             GoCase{"/", false, true, "/", false, false},
                             // Query flags: exact values only; other parameters are ignored.
                             GoCase{"/register?from=purchase", false, true, "/register", true, false},
                             GoCase{"/register?from=Purchase", false, true, "/register", false, false},
                             GoCase{"/register?from=purch%61se&x=1", false, true, "/register", true, false},
                             GoCase{"/register", false, true, "/register", false, false},
                             GoCase{"/profile?showLoginGuide=true", false, true, "/profile", false, true},
                             GoCase{"/profile?showLoginGuide=1", false, true, "/profile", false, false},
                             GoCase{"/profile?from=purchase", false, true, "/profile", false, false},
                             // Signed in: protected pages open; an unknown path stays where it was.
                             GoCase{"/wallet", true, true, "/wallet", false, false},
                             GoCase{"/notices", true, true, "/notices", false, false},
                             GoCase{"/nowhere", true, false, "/", false, false}));

// A router built without the callback must guard pages just as if the callback had answered false.
TEST(Router, NoSessionQuestionCountsAsSignedOut) {
    AppRouter router;
    EXPECT_FALSE(router.go("/wallet"));
    EXPECT_EQ(router.location(), "/login");
}

TEST(Router, PushStacksPopsAndGoReplacesTheStack) {
    AppRouter router(session(true));
    // Attached before the first navigation so that the signal list starts with it.
    QSignalSpy navigated(&router, &AppRouter::navigated);

    ASSERT_TRUE(router.go("/dashboard"));
    ASSERT_TRUE(router.push("/wallet"));
    ASSERT_TRUE(router.push("/support?tab=faq"));
    // The stack is now dashboard, wallet, support. The pop brings back wallet at depth 2, and go()
    // then drops both remaining pages for shop.
    EXPECT_EQ(router.depth(), 3);
    EXPECT_EQ(router.location(), "/support?tab=faq");
    ASSERT_TRUE(router.pop());
    EXPECT_EQ(router.location(), "/wallet");
    ASSERT_TRUE(router.go("/shop"));
    EXPECT_EQ(router.depth(), 1);
    EXPECT_EQ(router.currentName(), "shop");

    base::LogCapture quiet;
    EXPECT_FALSE(router.pop()) << "the last page stays";
    EXPECT_EQ(router.depth(), 1);

    // Two go, two push and one successful pop make five; the refused pop sends nothing. Asserted,
    // because call() indexes into the list.
    ASSERT_EQ(navigated.size(), 5);
    // Joins the signal's two arguments, the kind of move and the transition, into one string to
    // compare.
    auto call = [&](int i) {
        return navigated.at(i).at(0).toString() + " " + navigated.at(i).at(1).toString();
    };
    EXPECT_EQ(call(0), "go none");  // a shell page
    EXPECT_EQ(call(1), "push slide");
    EXPECT_EQ(call(2), "push slide");
    EXPECT_EQ(call(3), "pop slide");  // the page that left
    EXPECT_EQ(call(4), "go none");
}

TEST(Router, PushWhileSignedOutBlocksAndGoesToLogin) {
    AppRouter router(session(false));
    ASSERT_TRUE(router.go("/dashboard"));
    EXPECT_FALSE(router.push("/wallet"));
    // The refused push does not stack the login page on top of the dashboard: it replaces the
    // stack, so there is nothing to pop back to.
    EXPECT_EQ(router.depth(), 1);
    EXPECT_EQ(router.location(), "/login");
}

TEST(Router, EntriesCarryWhatTheNavigatorPresents) {
    AppRouter router(session(true));
    ASSERT_TRUE(router.go("/profile?showLoginGuide=true"));
    const QVariantMap top = router.topEntry();
    EXPECT_EQ(top.value("name").toString(), "profile");
    EXPECT_TRUE(top.value("inShell").toBool());
    EXPECT_TRUE(top.value("params").toMap().value("showLoginGuide").toBool());
    EXPECT_FALSE(top.value("placeholder").toString().isEmpty());
    ASSERT_TRUE(router.go("/login"));
    EXPECT_EQ(router.topEntry().value("transition").toString(), "fade");
    // An index past the end of the stack gives an empty map.
    EXPECT_TRUE(router.entryAt(5).isEmpty());
}

TEST(Router, EveryPageRouteSaysWhatItStandsFor) {
    for (const app::RouteDef& route : app::routeTable()) {
        // A redirect never shows a page of its own, as with "/about", so it needs no placeholder.
        if (!route.redirect.empty()) continue;
        EXPECT_FALSE(route.placeholder.empty()) << route.path;
    }
}

// The label is trimmed first. If nothing is left, or it merely repeats the currency code, the
// fallback is used as it stands: "  AUD\t" gives "A$". Any other label is kept with one space
// after it, so " 美元 " gives "美元 ".
TEST(CurrencyPrefix, LabelOrFallback) {
    struct Case {
        const char* label;
        const char* fallback;
        const char* code;
        const char* prefix;
    };
    const Case cases[] = {
        {"AUD", "A$", "AUD", "A$"},   {"  AUD\t", "A$", "AUD", "A$"}, {"", "A$", "AUD", "A$"},
        {"   ", "A$", "AUD", "A$"},   {"澳元", "A$", "AUD", "澳元 "}, {" 美元 ", "US$", "USD", "美元 "},
        {"USD", "US$", "USD", "US$"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::currencyPrefixFor(c.label, c.fallback, c.code), c.prefix) << c.label;
}

}  // namespace
