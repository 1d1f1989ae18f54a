// The withdrawal dialog's submit against the development backend: the exact
// body sent once, a slow backend with repeated taps, a refusal's message, and an
// answer that never came back.
#include "app/screens/wallet/page/withdraw_dialog_model.h"
#include "base/log.h"
#include "tests/app/api/bootstrap/startup_fixture.h"

namespace startuptest {
namespace {

using base::Json;

const app::AppLocalizationsEn kEn;
// Amounts are in hundredths: the summary test shows 50000 as A$500.00 and the fee of 200 as
// A$2.00. A rate is the share that is left after conversion, so 0.97 for HKD reads as a fee of 3%.
// EUR is absent from both the rates and the supported list, and the summary test depends on that.
const Json kPayout{{"min_withdraw_config", 50000},
                   {"withdrawal_fee_config", 200},
                   {"rate_fee_config", {{"HKD", 0.97}, {"AUD", 1.0}, {"CNY", 0.96}}},
                   {"supported_currencies", {"HKD", "AUD", "CNY"}}};

class WithdrawDialogTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        nm().setBaseUrl(apiUrl("dev"));
        token = newSession();
        // The backend's account gets the same 60000 that dialog() passes by default, so the model
        // and the server agree and the balance is above the minimum of 50000.
        backend->withState([this](devbackend::State& s) {
            s.userByToken(token)->balance = 60000;
            return 0;
        });
    }
    // The callbacks capture the fixture, so a model made here must not outlive the test.
    // Submissions go to the real backend with the session's token, while the recheck does nothing
    // but count itself.
    std::unique_ptr<app::WithdrawDialogModel> dialog(std::int64_t balance = 60000) {
        app::WithdrawDialogModel::Submit submit = [this](app::WithdrawalSubmission s) {
            return app::sendWithdrawal(token, std::move(s));
        };
        // The co_return is what makes this lambda a coroutine, one that finishes without waiting
        // for anything.
        app::WithdrawDialogModel::Recheck recheck = [this]() -> QCoro::Task<void> {
            ++rechecks;
            co_return;
        };
        return std::make_unique<app::WithdrawDialogModel>(balance, kPayout, kEn, submit, recheck);
    }
    // The position is the model's input index: name, three account parts, address, city and two
    // postal parts. AUD asks for no third account part, so index 3 stays empty; state and postcode
    // are indexes 6 and 7.
    static void fillAud(app::WithdrawDialogModel& d) {
        const char* values[] = {"Ada Holder",    "062000", "12345678", "",
                                "1 Secret Lane", "Hobart", "TAS",      "7000"};
        for (int i = 0; i < 8; ++i) d.setInput(i, QString::fromUtf8(values[i]));
    }
    std::string token;
    int rechecks = 0;
};

TEST_F(WithdrawDialogTest, SummaryAndFirstChoice) {
    // A balance exactly at the configured minimum.
    auto d = dialog(50000);
    EXPECT_EQ(d->selectedCode(), "AUD");
    EXPECT_EQ(d->amountText(), "A$500.00");
    EXPECT_EQ(d->feeText(), "- A$2.00");
    d->selectCurrency(static_cast<int>(d->currencyLabels().indexOf("HKD - Hong Kong Dollar")));
    EXPECT_EQ(d->conversionText(), "3%");
    // The fee comes off before the rate is applied: (50000 - 200) * 0.97 = 48306, shown as 483.06.
    EXPECT_EQ(d->payoutText(), "≈ 483.06 AUD");
    d->selectCurrency(static_cast<int>(d->currencyLabels().indexOf("EUR - Euro (SEPA)")));
    EXPECT_FALSE(d->supported()) << "the form gives way to the notice";
    EXPECT_FALSE(d->summaryShown()) << "no rate: no summary, nothing breaks";
}

TEST_F(WithdrawDialogTest, ASubmitSendsTheExactBodyOnceAndNothingIsLogged) {
    base::LogCapture log;
    auto d = dialog();
    bool accepted = false;
    QObject::connect(d.get(), &app::WithdrawDialogModel::accepted, [&] { accepted = true; });
    fillAud(*d);
    d->submit();
    EXPECT_TRUE(d->submitting());
    // The first call has already set submitting, so these two taps must be dropped while the
    // request is under way.
    d->submit();
    d->submit();
    ASSERT_TRUE(testsupport::waitUntil([&] { return accepted; }));
    EXPECT_FALSE(d->submitting());
    const auto sent = backend->requestsTo("PUT /wallet");
    ASSERT_EQ(sent.size(), 1u);
    // The body is compared as text, so key order counts too. The account parts are joined by one
    // space, with none trailing for the empty third part, and the two postal parts become "TAS
    // 7000".
    EXPECT_EQ(sent[0].body,
              R"({"name":"Ada Holder","account":"062000 12345678","address":"1 Secret Lane","city":"Hobart",)"
              R"("post":"TAS 7000","target_currency":"AUD"})");
    for (const char* secret : {"Ada Holder", "12345678", "Secret Lane", "TAS 7000"})
        EXPECT_FALSE(log.contains(secret));
}

TEST_F(WithdrawDialogTest, BadInputIsRefusedWithItsMessageAndNothingIsSent) {
    auto d = dialog();
    fillAud(*d);
    // One character over the limit of 100, together with a city of blanks only, so that both
    // errors must be reported from one submit.
    d->setInput(0, QString(101, 'n'));
    d->setInput(5, "   ");
    testsupport::run(d->submitAndWait());
    EXPECT_EQ(d->fieldErrors()[0].toStdString(), "Name is too long (max 100 characters)");
    EXPECT_EQ(d->fieldErrors()[5].toStdString(), "Enter city");
    EXPECT_FALSE(d->submitting());
    EXPECT_EQ(requestsTo("PUT /wallet"), 0u);

    // Switching the currency keeps the name and empties the rest.
    d->selectCurrency(static_cast<int>(d->currencyLabels().indexOf("CNY - Chinese Yuan")));
    // The name survives even though it was refused as too long.
    EXPECT_EQ(d->inputs()[0].size(), 101);
    EXPECT_TRUE(d->inputs()[1].isEmpty());
    EXPECT_EQ(d->nameHint().toStdString(), "Enter name (pinyin)");
}

TEST_F(WithdrawDialogTest, ARefusalShowsTheBackendsMessageAndKeepsTheDialog) {
    // The refusal is scripted for a single request; later ones would get the backend's normal
    // answer.
    backend->script("PUT /wallet", Answer::envelope(422, "Account number is not valid for this bank"), "", 1);
    auto d = dialog();
    bool accepted = false;
    QObject::connect(d.get(), &app::WithdrawDialogModel::accepted, [&] { accepted = true; });
    fillAud(*d);
    testsupport::run(d->submitAndWait());
    EXPECT_FALSE(accepted);
    EXPECT_EQ(d->submitMessage().toStdString(), "Account number is not valid for this bank");
    EXPECT_FALSE(d->submitting()) << "another try is allowed";
    // A refusal is a definite answer, so there is nothing to find out by a recheck.
    EXPECT_EQ(rechecks, 0);
}

TEST_F(WithdrawDialogTest, AnAnswerThatNeverCameIsCheckedBeforeAnotherTry) {
    backend->script("PUT /wallet", Answer::hang(), "", 1);
    auto d = dialog();
    fillAud(*d);
    base::Shared<void> running(d->submitAndWait());
    // The request must have reached the backend before the clock moves, so that what goes missing
    // is the answer and not the request.
    ASSERT_TRUE(testsupport::waitUntil([&] { return requestsTo("PUT /wallet") == 1; }));
    d->submit();
    // The test's clock moves in steps of one second, so the wait for the answer has to give up
    // within two simulated minutes.
    ASSERT_TRUE(
        time_.advanceUntil([&] { return running.done(); }, std::chrono::minutes(2), std::chrono::seconds(1)));
    EXPECT_EQ(rechecks, 1);
    EXPECT_FALSE(d->submitMessage().isEmpty());
    EXPECT_EQ(requestsTo("PUT /wallet"), 1u) << "never resent";
}

}  // namespace
}  // namespace startuptest
