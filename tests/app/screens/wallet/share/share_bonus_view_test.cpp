// The share-bonus sheet as the shop opens it, in the real QML against the
// development backend, with a fake URL launcher and share sheet: the exact
// channel URLs, the claim after an open, no claim when the channel cannot be
// opened or the share is dismissed, and a signed-out user without a code.
#include <QQmlEngine>

#include "app/foundation/share_return.h"
#include "app/screens/wallet/wallet_data.h"
#include "platform/system/share_sheet.h"
#include "platform/system/url_launcher.h"
#include "tests/app/screens/account/account_forms_fixture.h"

namespace accountviewtest {
namespace {

class ShareBonusView : public AccountViewFixture {
protected:
    void SetUp() override {
        AccountViewFixture::SetUp();
        platform::setUrlLauncher(launcher);
        platform::setShareSheet(shares);
        app::setReturningFromShare(false);
    }
    void TearDown() override {
        platform::setUrlLauncher(nullptr);
        platform::setShareSheet(nullptr);
        AccountViewFixture::TearDown();
    }
    // Signed in; the user's referral code.
    std::string signedIn() {
        backendUser("sharer0001", "", "secret1");
        EXPECT_EQ(signIn("sharer0001", "secret1")["code"], 0);
        EXPECT_TRUE(waitUntil([&] { return composed->apiProvider()->user().has_value(); }));
        return backend->withState(
            [&](devbackend::State& s) { return s.userByToken(*service().sessionToken())->referralCode; });
    }
    void openSheet(const base::Json& bonus = base::Json{{"name", "share_bonus"}, {"days", 3}}) {
        router()->go("/dashboard");
        ASSERT_TRUE(waitUntil([&] { return shown("page-dashboard"); }));
        composed->shareBonusOpener()(composed->root()->navigator(), bonus);
        atRest();
    }
    // The sheet has slid in: its tiles and button are where a user taps them.
    void atRest() {
        ASSERT_TRUE(
            waitUntil([&] { return shown("share-bonus-share") && popupAtRest("share-bonus-share"); }));
        settle();
    }
    void shareThroughSystem(platform::ShareOutcome outcome) {
        signedIn();
        shares->outcome = outcome;
        openSheet();
        click("share-bonus-share");
        ASSERT_TRUE(closed());
        ASSERT_TRUE(waitUntil([&] { return shares->texts.size() == 1; }));
        EXPECT_EQ(shares->texts[0].rfind("Use my referral code ", 0), 0u);
    }
    std::size_t claims() { return backend->requestsTo("POST /bonus").size(); }
    // Gone, not just closing: a closing sheet keeps its names until it is destroyed.
    bool closed() {
        return waitUntil([&] { return !item("share-bonus-title"); });
    }

    std::shared_ptr<platform::FakeUrlLauncher> launcher = std::make_shared<platform::FakeUrlLauncher>();
    std::shared_ptr<platform::FakeShareSheet> shares = std::make_shared<platform::FakeShareSheet>();
};

TEST_F(ShareBonusView, ChannelsOpenTheirExactUrlsAndTheBonusIsClaimedAfterwards) {
    const std::string code = signedIn();
    // With a short domain the message names both links.
    composed->areas().wallet->referral().shortDomains = {"kst.test"};
    openSheet();
    EXPECT_TRUE(shown("share-bonus-check-0"));  // the system share is chosen at first
    saveLooks("share-bonus");

    click("share-bonus-option-1");
    click("share-bonus-share");
    ASSERT_TRUE(waitUntil([&] { return toast() == "Bonus claimed successfully!"; }))
        << "toast \"" << toast().toStdString() << "\", opened " << launcher->opened.size() << ", claims "
        << claims();
    ASSERT_TRUE(closed());
    EXPECT_TRUE(app::returningFromShare());
    ASSERT_EQ(launcher->opened.size(), 1u);
    EXPECT_EQ(launcher->opened[0],
              "https://wa.me/?text=Use%20my%20referral%20code%20" + code +
                  "%3A%20download%20directly%20from%20https%3A%2F%2Fkst.test%2F27272727%2F" + code +
                  "%20or%20check%20official%20website%20https%3A%2F%2Fwww.kestrune.test%2Fr%2F" + code);
    const auto sent = backend->requestsTo("POST /bonus");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(base::parseJson(sent[0].body).value()["name"], "share_bonus");
}

TEST_F(ShareBonusView, TelegramCarriesTheLinkAsItsUrlAndANamelessRecordClaimsTheShareBonus) {
    const std::string code = signedIn();
    composed->areas().wallet->referral().shortDomains = {"kst.test"};
    openSheet(base::Json{{"days", 3}});
    click("share-bonus-option-2");
    click("share-bonus-share");
    ASSERT_TRUE(waitUntil([&] { return claims() == 1; }));
    ASSERT_EQ(launcher->opened.size(), 1u);
    EXPECT_EQ(launcher->opened[0].rfind("https://t.me/share/url?url=https%3A%2F%2Fkst.test%2F27272727%2F" +
                                            code + "&text=Use%20my%20referral%20code%20",
                                        0),
              0u)
        << launcher->opened[0];
    EXPECT_EQ(base::parseJson(backend->requestsTo("POST /bonus")[0].body).value()["name"], "share_bonus");
}

// Nothing in script holds the sheet: the garbage collector must not take it while it is open.
TEST_F(ShareBonusView, AnOpenSheetOutlivesAGarbageCollection) {
    openSheet();
    QPointer<QObject> sheet = popupHolding("share-bonus-share");
    qmlEngine(composed->root()->navigator())->collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    EXPECT_TRUE(sheet);
    EXPECT_TRUE(shown("share-bonus-share"));
}

// The shop's share card, through its details dialog, opens this sheet for its record.
TEST_F(ShareBonusView, TheShopsShareCardOpensTheSheet) {
    signedIn();
    router()->go("/shop");
    // The share bonus comes first once both loads have drawn the list.
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* share = item("shop-bonus-share_bonus");
        QQuickItem* welcome = item("shop-bonus-welcome_bonus");
        return onScreen(share) && welcome && share->mapToScene({0, 0}).y() < welcome->mapToScene({0, 0}).y();
    }));
    settle();
    click("shop-bonus-share_bonus");
    ASSERT_TRUE(waitUntil(
        [&] { return shown("shop-share-details-share") && popupAtRest("shop-share-details-share"); }));
    settle();
    click("shop-share-details-share");
    atRest();
    QObject* controller = popupHolding("share-bonus-share")->findChild<QObject*>("share-bonus-controller");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->property("bonus").toMap().value("name").toString(), "share_bonus");
    EXPECT_EQ(claims(), 0u) << "opening the sheet claims nothing";
}

TEST_F(ShareBonusView, AChannelThatCannotOpenClaimsNothing) {
    signedIn();
    launcher->canOpen = false;
    openSheet();
    click("share-bonus-option-1");
    click("share-bonus-share");
    ASSERT_TRUE(waitUntil([&] { return toast() == "Could not open WhatsApp"; })) << toast().toStdString();
    EXPECT_TRUE(launcher->opened.empty());
    EXPECT_EQ(claims(), 0u);
}

// The system share claims unless the user dismissed it or it could not be shown.
TEST_F(ShareBonusView, ADismissedSystemShareClaimsNothing) {
    shareThroughSystem(platform::ShareOutcome::dismissed);
    EXPECT_EQ(claims(), 0u);
}
TEST_F(ShareBonusView, ASystemShareThatCannotShowSaysSo) {
    shareThroughSystem(platform::ShareOutcome::failed);
    ASSERT_TRUE(waitUntil([&] { return toast() == "Could not open System"; })) << toast().toStdString();
    EXPECT_EQ(claims(), 0u);
}
TEST_F(ShareBonusView, ASystemShareThatCannotTellCountsAsShared) {
    shareThroughSystem(platform::ShareOutcome::unknown);
    ASSERT_TRUE(waitUntil([&] { return claims() == 1; }));
}

TEST_F(ShareBonusView, WithoutAReferralCodeNothingIsShared) {
    openSheet();
    click("share-bonus-option-1");
    click("share-bonus-share");
    ASSERT_TRUE(waitUntil([&] { return toast() == "Could not load your referral code. Please try again."; }))
        << toast().toStdString();
    ASSERT_TRUE(closed());
    EXPECT_TRUE(launcher->asked.empty());
    EXPECT_FALSE(app::returningFromShare());
    EXPECT_EQ(claims(), 0u);
}

}  // namespace
}  // namespace accountviewtest
