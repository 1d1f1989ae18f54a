// The rewrites of an encoded configuration that follow the user's choices, and
// the codec they share: what changes, what stays byte for byte, and which
// inputs pass through unchanged.
#include "app/vpn/config/selector_defaults.h"

#include <gtest/gtest.h>

#include "app/vpn/config/tunnel_config_codec.h"
#include "base/base64.h"

namespace {

using base::Json;

std::string encode(const std::string& jsonText) { return base::base64Encode(jsonText); }
std::string decodedText(const std::string& encoded) { return *base::base64Decode(encoded); }

const char* kConfig =
    R"({"log":{"level":"info"},"outbounds":[)"
    R"({"type":"selector","tag":"Proxy","outbounds":["auto","de-fra-01"],"default":"auto"},)"
    R"({"type":"selector","tag":"DomesticSplit","outbounds":["direct-out","Proxy"],"default":"direct-out"},)"
    R"({"type":"urltest","tag":"auto","outbounds":["de-fra-01"]},)"
    R"({"type":"trojan","tag":"de-fra-01","server":"127.0.0.1","server_port":443,"x":1.5}],)"
    R"("route":{"final":"Proxy"},"experimental":{"cache_file":{"enabled":true,"path":"cache.db"}}})";

TEST(SelectorDefaults, DefaultsFollowNodeChoiceAndRouteMode) {
    struct Case {
        const char* name;
        bool global;
        std::optional<std::string> choice;
        const char* proxyDefault;
        const char* splitDefault;
    };
    const Case cases[] = {
        {"no choice, smart", false, std::nullopt, "auto", "direct-out"},
        {"empty choice, global", true, "", "auto", "Proxy"},
        {"zone, global", true, "DE", "DE", "Proxy"},
        {"node, smart", false, "de-fra-01", "de-fra-01", "direct-out"},
    };
    for (const auto& c : cases) {
        const Json out =
            Json::parse(decodedText(app::rewriteSelectorDefaults(encode(kConfig), c.global, c.choice)));
        EXPECT_EQ(out["outbounds"][0]["default"], c.proxyDefault) << c.name;
        EXPECT_EQ(out["outbounds"][1]["default"], c.splitDefault) << c.name;
        // Everything else as it was, in its order; the retry's cache switch is not touched.
        Json expected = Json::parse(kConfig);
        expected["outbounds"][0]["default"] = c.proxyDefault;
        expected["outbounds"][1]["default"] = c.splitDefault;
        EXPECT_EQ(base::dumpJson(out), base::dumpJson(expected)) << c.name;
        EXPECT_EQ(out["experimental"]["cache_file"]["enabled"], true) << c.name;
    }
}

TEST(SelectorDefaults, OnlySelectorsOfThoseTagsChange) {
    const std::string config = encode(
        R"({"outbounds":[{"type":"urltest","tag":"Proxy","outbounds":["a"],"default":"a"},)"
        R"({"type":"selector","tag":"Other","outbounds":["a"],"default":"a"},{"tag":"DomesticSplit"}]})");
    EXPECT_EQ(decodedText(app::rewriteSelectorDefaults(config, true, "x")), decodedText(config));
    // A selector gets a default even when it had none.
    const Json out = Json::parse(decodedText(app::rewriteSelectorDefaults(
        encode(R"({"outbounds":[{"type":"selector","tag":"Proxy","outbounds":[]}]})"), false, std::nullopt)));
    EXPECT_EQ(out["outbounds"][0]["default"], "auto");
}

TEST(SelectorDefaults, UnfitInputPassesUnchanged) {
    const std::string inputs[] = {
        "not base64!",
        base::base64Encode("\xff\xfe{}"),
        encode("[1,2]"),
        encode("{\"outbounds\":"),
        encode(R"({"outbounds":{"tag":"Proxy"}})"),
        encode(R"({"outbounds":[{"type":"selector","tag":"Proxy"},7]})"),
    };
    for (const auto& in : inputs) {
        EXPECT_EQ(app::rewriteSelectorDefaults(in, true, "DE"), in) << in;
        EXPECT_EQ(app::disableExperimentalCacheFile(in), in) << in;
    }
}

TEST(SelectorDefaults, RetrySwitchesTheCacheFileOff) {
    const Json out = Json::parse(decodedText(app::disableExperimentalCacheFile(encode(kConfig))));
    Json expected = Json::parse(kConfig);
    expected["experimental"]["cache_file"]["enabled"] = false;
    EXPECT_EQ(base::dumpJson(out), base::dumpJson(expected));
    // Without the objects nothing is added.
    const std::string bare = encode(R"({"experimental":{"clash_api":{}}})");
    EXPECT_EQ(decodedText(app::disableExperimentalCacheFile(bare)), R"({"experimental":{"clash_api":{}}})");
    const std::string wrongKind = encode(R"({"experimental":{"cache_file":true}})");
    EXPECT_EQ(app::disableExperimentalCacheFile(wrongKind), wrongKind);
}

TEST(TunnelConfigCodec, FailuresNameTheirKind) {
    EXPECT_NE(app::decodeTunnelConfig("abc").error().find("not Base64"), std::string::npos);
    EXPECT_NE(app::decodeTunnelConfig(base::base64Encode("\xc0\xaf")).error().find("not UTF-8"),
              std::string::npos);
    EXPECT_NE(app::decodeTunnelConfig(encode("{")).error().find("FormatException: "), std::string::npos);
    EXPECT_NE(app::decodeTunnelConfig(encode("\"x\"")).error().find("not a JSON object"), std::string::npos);
    // Large integers and key order survive a round trip.
    const char* text = R"({"z":9007199254740993,"a":{"y":1,"b":[true,null]}})";
    EXPECT_EQ(decodedText(app::encodeTunnelConfig(app::decodeTunnelConfig(encode(text)).value())), text);
}

}  // namespace
