// The wire forms: frames as they arrive in pieces, broken streams, and the
// JSON of profiles and network settings, which come from other processes.
#include <gtest/gtest.h>

#include "platform/netext/error.h"
#include "platform/netext/frame_codec.h"
#include "platform/netext/network_settings.h"
#include "platform/netext/profile.h"

namespace {

using namespace platform::netext;
using base::Json;

TEST(NetextFrames, MessagesSurviveAnySplitOfTheStream) {
    const std::string stream =
        encodeFrame(Json{{"a", 1}}) + encodeFrame(Json{{"b", "ü"}}) + encodeFrame(Json::array());
    // Each frame is a four-byte length followed by the JSON. Pieces of 1 and 3 bytes cut the first
    // length apart, and a piece of 1 also splits the two bytes of "ü". The whole stream in one
    // piece delivers three frames at once, which is why next() is called until it gives nothing.
    for (std::size_t piece : {std::size_t(1), std::size_t(3), std::size_t(7), stream.size()}) {
        FrameDecoder decoder;
        std::vector<Json> got;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            decoder.feed(stream.data() + at, std::min(piece, stream.size() - at));
            while (auto m = decoder.next()) got.push_back(*m);
        }
        ASSERT_FALSE(decoder.failed());
        EXPECT_EQ(got, (std::vector<Json>{Json{{"a", 1}}, Json{{"b", "ü"}}, Json::array()})) << piece;
    }
}

TEST(NetextFrames, BrokenStreamsFailForGood) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The first case announces 0x7fffffff bytes and must fail on the length alone, with no body
    // present. The second announces 3 bytes and delivers {x}. The explicit sizes 4 and 7 are
    // needed because a string built from a plain literal would end at the first zero byte.
    const Case cases[] = {
        {"oversized", std::string("\x7f\xff\xff\xff", 4)},
        {"not json", std::string("\0\0\0\3{x}", 7)},
    };
    for (const auto& c : cases) {
        FrameDecoder decoder;
        decoder.feed(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(decoder.next()) << c.name;
        EXPECT_TRUE(decoder.failed()) << c.name;
        // A sound frame after the failure must stay undecoded: once a stream is broken, nothing
        // tells where the next frame begins.
        const std::string good = encodeFrame(Json::object());
        decoder.feed(good.data(), good.size());
        EXPECT_FALSE(decoder.next()) << c.name;
    }
}

TEST(NetextJson, ProfilesRoundTripAndMalformedOnesAreRefused) {
    Profile p{"id-1", "Kestrune", true,
              TunnelProviderProtocol{"b.id", "Kestrune", Json{{"config", "x"}, {"n", 3}}}};
    EXPECT_EQ(profileFromJson(toJson(p)), p);
    Profile bare{"id-2", "", false, std::nullopt};
    EXPECT_EQ(profileFromJson(toJson(bare)), bare);
    // All of these are valid JSON, so parseJson gives a value to dereference; it is the wrong type
    // of a member, or of the whole, that must be refused.
    for (const char* text : {R"([])", R"({"enabled":"yes"})", R"({"protocol":[]})",
                             R"({"protocol":{"providerConfiguration":"text"}})"}) {
        EXPECT_FALSE(profileFromJson(*base::parseJson(text))) << text;
    }
    EXPECT_FALSE(errorFromJson(Json{{"domain", "d"}, {"code", "1"}}));
    EXPECT_EQ(errorFromJson(toJson(Error{"d", -1, "text"})), (Error{"d", -1, "text"}));
}

TEST(NetextJson, NetworkSettingsRoundTripAndMalformedOnesAreRefused) {
    TunnelNetworkSettings s;
    s.tunnelRemoteAddress = "127.0.0.1";
    s.mtu = 1500;
    s.ipv4 = IPv4Settings{{"172.19.0.1"},
                          {"255.255.255.252"},
                          {{"0.0.0.0", "0.0.0.0"}},
                          {{"17.0.0.0", "255.0.0.0"}, {"224.0.0.0", "240.0.0.0"}}};
    s.ipv6 = IPv6Settings{{"fdfe::1"}, {126}, {{"::", 0}}, {{"ff00::", 8}}};
    s.dns = DnsSettings{{"172.19.0.2"}, {""}, true};
    s.proxy = ProxySettings{true, ProxyServer{"127.0.0.1", 8080}, true, ProxyServer{"127.0.0.1", 8080}};
    EXPECT_EQ(networkSettingsFromJson(toJson(s)), s);
    // Settings with nothing set must come back equal too, so absent parts have to stay absent and
    // not turn into empty ones.
    EXPECT_EQ(networkSettingsFromJson(toJson(TunnelNetworkSettings{})), TunnelNetworkSettings{});
    // The last two texts have members of the right type but leave one out: a route without its
    // prefix length and a proxy server without its port.
    for (const char* text : {R"("x")", R"({"mtu":"1400"})", R"({"ipv4":[]})", R"({"ipv4":{"addresses":[1]}})",
                             R"({"ipv6":{"includedRoutes":[{"destinationAddress":"::"}]}})",
                             R"({"proxy":{"httpServer":{"address":"h"}}})"}) {
        EXPECT_FALSE(networkSettingsFromJson(*base::parseJson(text))) << text;
    }
}

}  // namespace
