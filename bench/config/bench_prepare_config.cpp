// prepareTunnelConfig on generated configurations of 500, 5,000 and 50,000
// outbounds, each beside a plain parse and dump of the same text in the same
// run: the rewrite's cost over the JSON floor, and whether it grows linearly.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <ctime>

#include "app/vpn/config/prepare_tunnel_config.h"
#include "app/vpn/config/rule_set_helper.h"
#include "base/base64.h"
#include "base/json.h"
#include "tests/support/wait.h"

namespace {

std::string generatedConfig(int nodes) {
    base::Json outbounds = base::Json::array();
    base::Json members = base::Json::array();
    for (int i = 0; i < nodes; ++i) {
        const std::string tag = "node-" + std::to_string(i);
        outbounds.push_back(
            {{"type", "trojan"},
             {"tag", tag},
             {"server", "n" + std::to_string(i) + ".example.test"},
             {"server_port", 443},
             {"password", "p" + std::to_string(i)},
             {"tls", {{"enabled", true}, {"server_name", "n" + std::to_string(i) + ".example.test"}}}});
        members.push_back(tag);
    }
    outbounds.push_back({{"type", "urltest"}, {"tag", "auto"}, {"outbounds", members}});
    outbounds.push_back(
        {{"type", "selector"}, {"tag", "Proxy"}, {"outbounds", {"auto"}}, {"default", "auto"}});
    outbounds.push_back({{"type", "selector"},
                         {"tag", "DomesticSplit"},
                         {"outbounds", {"Proxy", "direct-out"}},
                         {"default", "Proxy"}});
    outbounds.push_back({{"type", "direct"}, {"tag", "direct-out"}});
    base::Json config = {
        {"inbounds",
         {{{"type", "tun"}, {"tag", "tun-in"}, {"address", {"172.19.0.1/30"}}, {"auto_route", true}}}},
        {"outbounds", outbounds},
        {"route",
         {{"rule_set",
           {{{"tag", "geosite-cn"},
             {"type", "remote"},
             {"format", "binary"},
             {"url", "https://rules.example.test/geosite-cn.srs"}}}},
          {"final", "Proxy"}}},
        {"experimental", {{"cache_file", {{"enabled", true}}}}}};
    return base::dumpJson(config);
}

// This thread's processor time in seconds: on a shared machine wall time
// mostly measures the neighbours.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The rewrite and its floor, one parse and dump of the same text, in turns in
// each iteration, so that both see the same machine. Both run on this thread
// and are timed by its processor time.
void BM_PrepareBesideParseAndDump(benchmark::State& state) {
    static QTemporaryDir dir;
    const std::string rulesDir = dir.path().toStdString();
    app::RuleSetHelper::Dependencies deps;
    deps.ruleSetDir = [rulesDir]() -> QCoro::Task<std::optional<std::string>> { co_return rulesDir; };
    deps.loadAsset = [](const std::string&) -> std::optional<std::string> {
        return std::string("SRS\x01rules");
    };
    app::RuleSetHelper::resetInstance(deps);
    const int nodes = int(state.range(0));
    const std::string text = generatedConfig(nodes);
    const std::string encoded = base::base64Encode(text);
    const std::string lastNode = "node-" + std::to_string(nodes - 1);
    double prepareS = 0, floorS = 0;
    for (auto _ : state) {
        double from = threadSeconds();
        {
            auto parsed = base::parseJson(text);
            std::string out = base::dumpJson(*parsed);
            benchmark::DoNotOptimize(out);
        }
        const double floor = threadSeconds() - from;
        from = threadSeconds();
        {
            std::string out = testsupport::run(app::prepareTunnelConfig(encoded, false, lastNode));
            benchmark::DoNotOptimize(out);
        }
        const double prepare = threadSeconds() - from;
        state.SetIterationTime(prepare);
        prepareS += prepare;
        floorS += floor;
    }
    const double n = double(state.iterations());
    state.counters["prepare_ms"] = prepareS * 1e3 / n;
    state.counters["floor_ms"] = floorS * 1e3 / n;
    state.counters["ratio"] = prepareS / floorS;
    state.counters["prepare_us_per_node"] = prepareS * 1e6 / n / nodes;
}
BENCHMARK(BM_PrepareBesideParseAndDump)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
