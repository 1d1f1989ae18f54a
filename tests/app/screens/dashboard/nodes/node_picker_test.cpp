// The node picker's rows and choices over the account, the catalogue of the
// app root and a scripted prober; the latency chip's rules.
#include <QSignalSpy>

#include "app/screens/dashboard/nodes/country_groups.h"
#include "app/screens/dashboard/nodes/node_picker_model.h"
#include "app/screens/dashboard/nodes/probe_progress.h"
#include "tests/app/screens/dashboard/nodes/nodes_fixture.h"

using app::ApplyConfigOptions;
using app::LatencySymbol;
using app::NodePickerModel;
using app::ProbeProgress;
using nodestest::Json;

namespace {

TEST(CountryOrder, CountriesSortByTheirLocalizedNamesInCodeUnitOrder) {
    const std::map<std::string, std::vector<Json>> groups = {{"DE", {}}, {"US", {}}, {"JP", {}}};
    EXPECT_EQ(app::sortedCountries(groups, "en"), (std::vector<std::string>{"DE", "JP", "US"}));
    // German: Österreich, Schweiz, Vereinigte Staaten; "Ö" sorts after every ASCII letter.
    const std::map<std::string, std::vector<Json>> alpine = {{"AT", {}}, {"CH", {}}, {"US", {}}};
    EXPECT_EQ(app::sortedCountries(alpine, "en"), (std::vector<std::string>{"AT", "CH", "US"}));
    EXPECT_EQ(app::sortedCountries(alpine, "de"), (std::vector<std::string>{"CH", "US", "AT"}));
    EXPECT_TRUE(app::compareByRegionName("CH", "AT", "de"));
    EXPECT_EQ(app::regionLocaleTagOf("zh_SG"), "zh-SG");
}

TEST(LatencyChip, ShowsTheMeasuredTimeAndTurnsRedAboveTwoSeconds) {
    struct Case {
        const char* name;
        std::optional<ProbeProgress> progress;
        LatencySymbol symbol;
        std::string color;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"no entry", std::nullopt, LatencySymbol::Spinner, "outline", ""},
        {"none answered yet", ProbeProgress{3, 1, std::nullopt}, LatencySymbol::Spinner, "outline", ""},
        {"all failed", ProbeProgress{2, 2, std::nullopt}, LatencySymbol::NoSignal, "#F44336", ""},
        {"first answer while others run", ProbeProgress{3, 1, 153}, LatencySymbol::FullSignal, "#4CAF50",
         "153 ms"},
        {"at the threshold", ProbeProgress{1, 1, 2000}, LatencySymbol::FullSignal, "#4CAF50", "2000 ms"},
        {"above the threshold", ProbeProgress{1, 1, 2001}, LatencySymbol::WeakSignal, "#F44336", "2001 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const app::LatencyChipLook look = app::latencyChipLook(c.progress);
        EXPECT_EQ(look.symbol, c.symbol);
        EXPECT_EQ(look.color, c.color);
        EXPECT_EQ(look.text, c.text);
    }
}

TEST(LatencyChip, ProgressKeepsTheSmallestAnswer) {
    ProbeProgress p{3, 0, std::nullopt};
    p.report(std::nullopt);
    EXPECT_EQ(p.bestLatencyMs, std::nullopt);
    p.report(300);
    p.report(120);
    EXPECT_EQ(p.doneCount, 3);
    EXPECT_EQ(p.bestLatencyMs, 120);
}

// Counts the copies of a report's capture that are made and destroyed.
struct CaptureCount {
    std::shared_ptr<std::pair<int, int>> counts = std::make_shared<std::pair<int, int>>(1, 0);
    CaptureCount() = default;
    CaptureCount(const CaptureCount& other) : counts(other.counts) { ++counts->first; }
    ~CaptureCount() { ++counts->second; }
};

TEST(ServerProbeList, TheTcpTestReportsEveryServerAndDestroysEachCopyOfTheReportOnce) {
    // No prober installed: the real TCP test runs; servers without a host are answered at once.
    std::vector<Json> servers = {Json{{"id", "1"}, {"country", "US"}}, Json{{"id", "2"}, {"country", "DE"}}};
    std::shared_ptr<std::pair<int, int>> counts;
    std::vector<std::string> reported;
    {
        CaptureCount capture;
        counts = capture.counts;
        app::ServerProbeReport report = [capture, &reported](const Json& server,
                                                             std::optional<int> latencyMs) {
            EXPECT_EQ(latencyMs, std::nullopt);
            reported.push_back(server.value("id", ""));
        };
        testsupport::run(
            app::probeServerList(std::move(servers), app::CancelToken::create(), std::move(report)));
    }
    EXPECT_EQ(reported, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(counts->first, counts->second);
}

struct Picker : nodestest::NodesFixture {
    std::unique_ptr<NodePickerModel> picker;
    std::vector<ApplyConfigOptions> applied;
    int closes = 0;

    static QCoro::Task<void> done() { co_return; }

    void SetUp() override {
        nodestest::NodesFixture::SetUp();
        if (HasFatalFailure()) return;
        nodes->servers = {server("1", "US"), server("2", "DE"), server("3", "DE"), server("4", "JP"),
                          server("5", "DE"), server("6", "JP"), server("7", "")};
    }
    void TearDown() override {
        picker.reset();
        nodestest::NodesFixture::TearDown();
    }
    NodePickerModel& open() {
        picker = std::make_unique<NodePickerModel>(
            services(), page.data(), nullptr,
            [this](ApplyConfigOptions o) {
                applied.push_back(std::move(o));
                return done();
            },
            [this] { ++closes; });
        picker->build();
        return *picker;
    }
    std::vector<std::string> countries() {
        std::vector<std::string> out;
        for (const auto& row : picker->rows()) out.push_back(row.country);
        return out;
    }
    const NodePickerModel::Row& row(const std::string& country) {
        for (const auto& r : picker->rows())
            if (r.country == country) return r;
        throw std::runtime_error("no row " + country);
    }
    app::LatencyChipLook chip(const std::string& country) {
        return app::latencyChipLook(picker->progressOf(country));
    }
};

TEST_F(Picker, RowsGroupSortAndCountWithTheOffset) {
    open();
    EXPECT_TRUE(picker->available());
    EXPECT_EQ(countries(), (std::vector<std::string>{"DE", "JP", "US"}));
    EXPECT_EQ(row("DE").name, "Germany");
    EXPECT_EQ(row("DE").flag, "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");
    EXPECT_EQ(row("DE").subtitle, "53 servers available");
    EXPECT_EQ(row("US").subtitle, "51 servers available");
    EXPECT_EQ(picker->autoTitle().toStdString(), "Smart Selection");
    EXPECT_TRUE(picker->autoSelected());

    nodes->offset = 0;
    emit nodes->changed();  // a redraw reads the account again
    EXPECT_EQ(row("US").subtitle, "1 server available");

    app::DashboardServices withoutAccount = services();
    withoutAccount.nodeAccount = nullptr;
    NodePickerModel lonely(withoutAccount, page.data(), nullptr, {}, {});
    lonely.build();
    EXPECT_FALSE(lonely.available());
    EXPECT_TRUE(lonely.rows().empty());
}

TEST_F(Picker, EachCountryShowsItsBestAnswerAsItArrives) {
    open();
    EXPECT_FALSE(picker->testStarted());  // after the frame
    ASSERT_TRUE(testsupport::waitUntil([&] { return picker->testStarted(); }));
    ASSERT_EQ(prober.runs.size(), 1u);
    EXPECT_EQ(prober.runs[0]->servers.size(), 7u);  // the country-less one is probed too
    EXPECT_EQ(picker->countryProgress().size(), 3u);
    EXPECT_EQ(picker->progressOf("DE")->totalCount, 3);
    EXPECT_EQ(chip("DE").symbol, LatencySymbol::Spinner);

    // An answer redraws its own country's row and no other.
    QSignalSpy redrawn(picker->countryList(), &QAbstractItemModel::dataChanged);
    prober.answer("2", 153);
    ASSERT_EQ(redrawn.size(), 1);
    const auto first = redrawn[0][0].value<QModelIndex>();
    EXPECT_EQ(first, redrawn[0][1].value<QModelIndex>());
    EXPECT_EQ(picker->rows().at(static_cast<std::size_t>(first.row())).country, "DE");
    EXPECT_EQ(chip("DE").text, "153 ms");
    EXPECT_EQ(chip("DE").color, "#4CAF50");
    prober.answer("4", std::nullopt);
    EXPECT_EQ(chip("JP").symbol, LatencySymbol::Spinner);
    prober.answer("6", std::nullopt);
    EXPECT_EQ(chip("JP").symbol, LatencySymbol::NoSignal);
    EXPECT_EQ(chip("JP").text, "");
    prober.answer("1", 2500);
    EXPECT_EQ(chip("US").symbol, LatencySymbol::WeakSignal);
    EXPECT_EQ(chip("US").text, "2500 ms");
    prober.answer("7", 10);  // no group: ignored
    prober.answer("3", 90);
    EXPECT_EQ(picker->progressOf("DE")->bestLatencyMs, 90);

    // A redraw does not test again; going away cancels the reports.
    emit nodes->changed();
    settle();
    EXPECT_EQ(prober.runs.size(), 1u);
    picker->dispose();
    EXPECT_TRUE(prober.runs[0]->token->isCancelled());
    picker->onCountryProbeResult(server("5", "DE"), 5);
    EXPECT_EQ(picker->progressOf("DE")->doneCount, 2);
}

TEST_F(Picker, AnEmptyListStartsTheTestAtTheFirstBuildWithServers) {
    const auto servers = nodes->servers;
    nodes->servers.clear();
    open();
    settle();
    EXPECT_TRUE(picker->rows().empty());
    EXPECT_FALSE(picker->testStarted());
    nodes->servers = servers;
    emit nodes->changed();
    ASSERT_TRUE(testsupport::waitUntil([&] { return picker->testStarted(); }));
    EXPECT_EQ(prober.runs.size(), 1u);
}

TEST_F(Picker, ChoosingACountryRecordsItClosesAndApplies) {
    open();
    testsupport::run(picker->chooseCountryNow("JP"));
    EXPECT_EQ(nodes->label, "JP");
    EXPECT_FALSE(nodes->autoNode);
    EXPECT_EQ(membership->selectedZone(), std::optional<std::string>("JP"));
    EXPECT_EQ(closes, 1);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].zone, std::optional<std::string>("JP"));
    EXPECT_FALSE(applied[0].fresh);
    EXPECT_FALSE(applied[0].keepNode);
    EXPECT_TRUE(applied[0].restart);
    EXPECT_TRUE(row("JP").selected);

    // The current country again still closes and applies.
    testsupport::run(picker->chooseCountryNow("JP"));
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(applied.size(), 2u);

    testsupport::run(picker->chooseAutomaticNow());
    EXPECT_TRUE(nodes->autoNode);
    EXPECT_EQ(nodes->label, "Auto");
    EXPECT_EQ(membership->selectedZone(), std::nullopt);
    ASSERT_EQ(applied.size(), 3u);
    EXPECT_EQ(applied[2].zone, std::nullopt);
    EXPECT_TRUE(picker->autoSelected());

    // With the automatic choice on, no country is marked even when the label names one.
    nodes->label = "JP";
    picker->build();
    EXPECT_FALSE(row("JP").selected);
}

TEST_F(Picker, ACountryTheQuotaDoesNotAllowIsDimmedAndKeepsTheChoice) {
    nodes->overQuota = true;
    nodes->allowedCountries = {"US", "DE"};
    open();
    EXPECT_TRUE(row("JP").restricted);
    EXPECT_FALSE(row("DE").restricted);
    testsupport::run(picker->chooseCountryNow("JP"));
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(nodes->autoNode);
    EXPECT_EQ(nodes->label, "All");

    nodes->allowedCountries.clear();
    picker->build();
    for (const auto& r : picker->rows()) EXPECT_FALSE(r.restricted) << r.country;
}

}  // namespace
