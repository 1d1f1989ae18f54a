// prepareTunnelConfig on a generated configuration of 5,000 outbounds, beside a
// plain parse and dump of the same text in the same run: the rewrite's cost over
// the JSON floor.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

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

const std::string& configText() {
    static const std::string text = generatedConfig(5000);
    return text;
}

void BM_PrepareTunnelConfig(benchmark::State& state) {
    static QTemporaryDir dir;
    const std::string rulesDir = dir.path().toStdString();
    app::RuleSetHelper::Dependencies deps;
    deps.ruleSetDir = [rulesDir]() -> QCoro::Task<std::optional<std::string>> { co_return rulesDir; };
    deps.loadAsset = [](const std::string&) -> std::optional<std::string> {
        return std::string("SRS\x01rules");
    };
    app::RuleSetHelper::resetInstance(deps);
    const std::string encoded = base::base64Encode(configText());
    for (auto _ : state) {
        std::string out =
            testsupport::run(app::prepareTunnelConfig(encoded, false, std::string("node-4999")));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_PrepareTunnelConfig)->Unit(benchmark::kMillisecond);

void BM_PlainParseAndDump(benchmark::State& state) {
    for (auto _ : state) {
        auto parsed = base::parseJson(configText());
        std::string out = base::dumpJson(*parsed);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_PlainParseAndDump)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
