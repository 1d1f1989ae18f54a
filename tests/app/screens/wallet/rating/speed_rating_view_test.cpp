// The speed rating sheet as the profile opens it, in the real QML against the
// development backend: the stars given before, a tap that sends and closes with
// the thank-you, a failed load and a failed send (both logged, the send keeping
// the sheet open with the chosen stars), and the service answers of the rating
// calls.
#include <QQmlComponent>
#include <QQmlEngine>
#include <memory>

#include "app/api/review/app_rating.h"
#include "base/log.h"
#include "tests/app/screens/account/account_forms_fixture.h"

namespace accountviewtest {
namespace {

class SpeedRatingView : public AccountViewFixture {
protected:
    void signedInWithStars(std::optional<int> stars) {
        backendUser("rater0001", "", "secret1");
        ASSERT_EQ(signIn("rater0001", "secret1")["code"], 0);
        if (stars)
            backend->withState([&](devbackend::State& s) {
                s.userByToken(*service().sessionToken())->stars = *stars;
                return 0;
            });
    }
    void openSheet() {
        router()->go("/dashboard");
        ASSERT_TRUE(waitUntil([&] { return shown("page-dashboard"); }));
        composed->speedRatingOpener()(composed->root()->navigator());
        // Slid in: the stars are where a user taps them.
        ASSERT_TRUE(
            waitUntil([&] { return shown("speed-rating-star-1") && popupAtRest("speed-rating-star-1"); }));
        settle();
    }
    bool filled(int star) {
        QQuickItem* item = this->item(QString("speed-rating-star-%1").arg(star));
        return item && item->property("filled").toBool();
    }
    int filledStars() {
        int n = 0;
        for (int k = 1; k <= 5; ++k) n += filled(k) ? 1 : 0;
        return n;
    }
};

TEST_F(SpeedRatingView, ShowsTheStarsSoFarAndATapSendsAndCloses) {
    signedInWithStars(4);
    openSheet();
    EXPECT_EQ(filledStars(), 4);
    savePicture("speed-rating-light.png");
    setTheme(app::ThemeMode::dark);
    savePicture("speed-rating-dark.png");
    setLanguage("ar");
    savePicture("speed-rating-ar.png");
    setLanguage("en");

    click("speed-rating-star-3");
    ASSERT_TRUE(waitUntil([&] { return toast() == "Thanks for your rating!"; })) << toast().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !item("speed-rating-title"); }));
    const auto sent = backend->requestsTo("POST /review");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(base::parseJson(sent[0].body).value(), (base::Json{{"stars", 3}}));
}

// The profile's rows under the sheet take taps of their own: a star's tap
// must not reach them too (there it opened the logout question).
TEST_F(SpeedRatingView, AStarsTapReachesNothingUnderTheSheet) {
    signedInWithStars(std::nullopt);
    openSheet();
    QQuickItem* navigator = composed->root()->navigator();
    QQmlComponent component(qmlEngine(navigator));
    component.setData("import QtQuick\nItem { property int taps: 0; TapHandler { onTapped: parent.taps++ } }",
                      QUrl());
    std::unique_ptr<QObject> made(component.create());
    auto* under = qobject_cast<QQuickItem*>(made.get());
    ASSERT_TRUE(under) << component.errorString().toStdString();
    under->setParentItem(navigator);
    under->setSize(navigator->size());
    under->setZ(1000);
    settle();

    click("speed-rating-star-5");
    ASSERT_TRUE(waitUntil([&] { return toast() == "Thanks for your rating!"; })) << toast().toStdString();
    EXPECT_EQ(under->property("taps").toInt(), 0);
    EXPECT_EQ(backend->requestsTo("POST /review").size(), 1u);
}

TEST_F(SpeedRatingView, AFailedLoadAndAFailedSendAreLoggedAndKeepTheSheetUsable) {
    base::LogCapture log;
    signedInWithStars(std::nullopt);
    backend->script("GET /review", devbackend::Answer::envelope(503, "Ratings are resting"), "", 1);
    openSheet();
    ASSERT_TRUE(waitUntil([&] { return log.contains("Error loading rating: Ratings are resting"); }));
    EXPECT_EQ(filledStars(), 0);
    backend->script("POST /review", devbackend::Answer::envelope(500, "Ratings are closed"), "", 1);
    click("speed-rating-star-2");
    ASSERT_TRUE(waitUntil([&] { return toast() == "Failed to submit rating. Please try again."; }))
        << toast().toStdString();
    EXPECT_TRUE(shown("speed-rating-title"));
    EXPECT_EQ(filledStars(), 2);
    EXPECT_FALSE(shown("speed-rating-progress"));
    // Sent once: a failed rating is not repeated by the request core.
    EXPECT_EQ(backend->requestsTo("POST /review").size(), 1u);
    EXPECT_TRUE(log.contains("Error submitting rating: Ratings are closed"));
}

TEST_F(SpeedRatingView, RatingCallsAnswerAsTheirRulesSay) {
    // Signed out: no request at all.
    EXPECT_FALSE(finish(app::loadAppRating(service(), false)));
    EXPECT_FALSE(finish(app::submitAppRating(service(), false, 3)));
    base::Json answer = finish(app::getAppRating(service()));
    EXPECT_EQ(answer,
              (base::Json{
                  {"code", 401}, {"status", "error"}, {"message", "Not authenticated"}, {"data", nullptr}}));
    EXPECT_TRUE(backend->requestsTo("GET /review").empty());

    signedInWithStars(std::nullopt);
    EXPECT_EQ(finish(app::loadAppRating(service(), true)), std::nullopt);
    backend->script("GET /review", devbackend::Answer::envelope(0, "ok", base::Json{{"stars", 4.0}}), "", 1);
    EXPECT_EQ(finish(app::loadAppRating(service(), true)), std::optional<std::int64_t>(4));
    backend->script("POST /review", devbackend::Answer::envelope(429, ""), "", 1);
    answer = finish(app::sendAppRating(service(), 5));
    EXPECT_EQ(answer["code"], 429);
    EXPECT_EQ(answer["message"], "Failed to submit rating");
    answer = finish(app::sendAppRating(service(), 5));
    EXPECT_EQ(answer["status"], "success");
    EXPECT_EQ(answer["message"], "Rating submitted successfully");
    EXPECT_EQ(answer["data"]["stars"], 5);
}

}  // namespace
}  // namespace accountviewtest
