// Network settings from the core's tunnel options, and setUpTunnel's failures.
#include "extension/tunnel_settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "extension/file_logger/file_logger.h"
#include "extension/service_platform_interface.h"
#include "platform/netext/fake_provider_system.h"

namespace {

using base::Json;
using namespace platform::netext;
using extension::parseAddressEntry;

// Follows the core's tunnel options to the system's network settings in stages: address entries
// are parsed, prefixes become masks, whole option objects become settings with their log line, and
// a scan looks for the tunnel's descriptor. The last test joins the stages in setUpTunnel, runs it
// against systems with and without a descriptor, and reads the outcome from the file log. In the
// early stages a bad entry is just left out; setUpTunnel is where a failure turns into -1.
TEST(TunnelSettings, AddressEntries) {
    struct Case {
        const char* text;
        // The highest prefix allowed, itself included: 32 for IPv4 and 128 for IPv6. The caller
        // supplies it.
        int maxPrefix;
        std::optional<std::pair<std::string, int>> expected;
    };
    const std::vector<Case> cases = {
        {"172.19.0.1/30", 32, std::pair<std::string, int>{"172.19.0.1", 30}},
        {"0.0.0.0/0", 32, std::pair<std::string, int>{"0.0.0.0", 0}},
        {"//10.0.0.0//8", 32, std::pair<std::string, int>{"10.0.0.0", 8}},
        {"10.0.0.0/+8", 32, std::pair<std::string, int>{"10.0.0.0", 8}},
        {"fdfe::1/128", 128, std::pair<std::string, int>{"fdfe::1", 128}},
        {"172.19.0.1", 32, std::nullopt},
        {"172.19.0.1/x", 32, std::nullopt},
        {"172.19.0.1/24x", 32, std::nullopt},
        {"172.19.0.1/24/1", 32, std::nullopt},
        {"/24", 32, std::nullopt},
        // Out of range: no negative or oversized shift, no route for everything.
        {"10.0.0.0/33", 32, std::nullopt},
        {"0.0.0.0/-8", 32, std::nullopt},
        {"fdfe::1/129", 128, std::nullopt},
        {"fdfe::1/-1", 128, std::nullopt},
        {"10.0.0.0/99999999999", 32, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto entry = parseAddressEntry(c.text, c.maxPrefix);
        ASSERT_EQ(entry.has_value(), c.expected.has_value());
        if (entry) {
            EXPECT_EQ(entry->address, c.expected->first);
            EXPECT_EQ(entry->prefixLength, c.expected->second);
        }
    }
}

// A prefix of n sets the top n bits: 30 leaves the last two clear, so the last octet is 11111100,
// or 252. The ends 0 and 32 are included because shifting a 32-bit value by 32 is undefined in
// C++, which makes prefix 0 a special case for a mask made by shifting.
TEST(TunnelSettings, Ipv4Masks) {
    const std::vector<std::pair<int, std::string>> cases = {{0, "0.0.0.0"},          {1, "128.0.0.0"},
                                                            {8, "255.0.0.0"},        {24, "255.255.255.0"},
                                                            {30, "255.255.255.252"}, {32, "255.255.255.255"}};
    for (const auto& [prefix, mask] : cases) EXPECT_EQ(extension::ipv4Mask(prefix), mask) << prefix;
}

TEST(TunnelSettings, OptionsToSettings) {
    struct Case {
        Json options;
        TunnelNetworkSettings expected;
        std::string line;
    };
    const IPv4Settings v4{{"172.19.0.1"},
                          {"255.255.255.252"},
                          {{"0.0.0.0", "0.0.0.0"}},
                          {{"17.0.0.0", "255.0.0.0"}, {"224.0.0.0", "240.0.0.0"}}};
    const ProxyServer proxy{"127.0.0.1", 7890};
    const std::vector<Case> cases = {
        {Json::object(), {"127.0.0.1", 1500, {}, {}, {}, {}}, "(mtu=1500, v4=false, v6=false, dns=[])"},
        {Json{{"mtu", "1400"}},
         {"127.0.0.1", 1500, {}, {}, {}, {}},
         "(mtu=1500, v4=false, v6=false, dns=[])"},
        {Json{{"autoRoute", true}, {"inet4Address", {"172.19.0.1/30"}}},
         {"127.0.0.1", 1500, v4, {}, {}, {}},
         "(mtu=1500, v4=true, v6=false, dns=[])"},
        // Invalid entries leave no addresses: no IPv4 settings despite autoRoute.
        {Json{{"autoRoute", true}, {"inet4Address", {"172.19.0.1", "172.19.0.1/x", 7, "10.0.0.1/33"}}},
         {"127.0.0.1", 1500, {}, {}, {}, {}},
         "(mtu=1500, v4=false, v6=false, dns=[])"},
        // A route with a negative prefix is skipped, not taken as a route for everything.
        {Json{{"autoRoute", true},
              {"mtu", 9000},
              {"inet4Address", {"172.19.0.1/30"}},
              {"inet4RouteAddress", {"0.0.0.0/-8", "10.0.0.0/8"}},
              {"inet6Address", {"fdfe::1/126"}},
              {"inet6RouteAddress", {"::/129", "2000::/3"}},
              {"dnsServerAddress", "172.19.0.2"}},
         {"127.0.0.1",
          9000,
          IPv4Settings{v4.addresses, v4.subnetMasks, {{"10.0.0.0", "255.0.0.0"}}, v4.excludedRoutes},
          IPv6Settings{{"fdfe::1"}, {126}, {{"2000::", 3}}, {{"ff00::", 8}}},
          DnsSettings{{"172.19.0.2"}, {""}, true},
          {}},
         R"((mtu=9000, v4=true, v6=true, dns=["172.19.0.2"]))"},
        {Json{{"autoRoute", true}, {"dnsServerAddress", ""}, {"inet6Address", {"fdfe::1/126"}}},
         {"127.0.0.1", 1500, {}, IPv6Settings{{"fdfe::1"}, {126}, {{"::", 0}}, {{"ff00::", 8}}}, {}, {}},
         "(mtu=1500, v4=false, v6=true, dns=[])"},
        // Without autoRoute only the MTU and the proxy count.
        {Json{{"httpProxyEnabled", true},
              {"httpProxyServer", "127.0.0.1"},
              {"httpProxyServerPort", 7890},
              {"inet4Address", {"172.19.0.1/30"}},
              {"dnsServerAddress", "172.19.0.2"}},
         {"127.0.0.1", 1500, {}, {}, {}, ProxySettings{true, proxy, true, proxy}},
         "(mtu=1500, v4=false, v6=false, dns=[])"},
        {Json{{"httpProxyEnabled", true}},
         {"127.0.0.1", 1500, {}, {}, {}, ProxySettings{true, ProxyServer{"", 0}, true, ProxyServer{"", 0}}},
         "(mtu=1500, v4=false, v6=false, dns=[])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(base::dumpJson(c.options));
        const auto settings = extension::networkSettingsFromOptions(c.options);
        EXPECT_EQ(settings, c.expected);
        // The line is made from the settings, not from the options, so it shows what is really
        // applied: v4=false when every IPv4 address was invalid.
        EXPECT_EQ(extension::applyingSettingsLine(settings),
                  "setUpTunnel: applying network settings " + c.line);
    }
}

TEST(TunnelSettings, DescriptorScanTakesTheFirstTunnel) {
    // Stands in for asking a descriptor for its interface name. Descriptor 4 has a name but not a
    // tunnel's, 6 and 9 both qualify, and the rest have none, so the scan must pass over 4 and
    // stop at 6.
    const auto probe = [](int fd) -> std::optional<std::string> {
        if (fd == 4) return "en0";
        if (fd == 6 || fd == 9) return "utun" + std::to_string(fd);
        return std::nullopt;
    };
    EXPECT_EQ(extension::findTunnelFileDescriptor(probe), 6);
    EXPECT_EQ(extension::findTunnelFileDescriptor([](int) { return std::optional<std::string>(); }), -1);
    // This machine has no tunnel control sockets.
    EXPECT_EQ(extension::findTunnelFileDescriptor(), -1);
}

// A system that applies settings but never gives a descriptor.
class NoDescriptorSystem final : public ProviderSystem {
public:
    TunnelProviderProtocol protocolConfiguration() const override { return {}; }
    void setTunnelNetworkSettings(std::optional<TunnelNetworkSettings>,
                                  SettingsCompletion completion) override {
        // Reports success on the calling thread, so setUpTunnel gets past the settings and on to
        // the descriptor.
        completion(std::nullopt);
    }
    // Sends setUpTunnel to its fallback, the scan, which finds nothing on this machine either.
    int tunnelFileDescriptor() const override { return -1; }
    void cancelTunnelWithError(std::optional<Error>) override {}
};

// Overrides just enough to be a concrete provider. The test below never starts it: it serves only
// to hold the attached system for setUpTunnel.
class BareSettingsProvider final : public TunnelProvider {
public:
    void startTunnel(Json, StartCompletion completion) override { completion(std::nullopt); }
    void stopTunnel(StopReason, Done completion) override { completion(); }
};

TEST(TunnelSettings, SetUpTunnelFailuresGiveMinusOneAndOneLine) {
    QTemporaryDir dir;
    const std::filesystem::path container = dir.path().toStdString();
    extension::FileLogger::install(
        {[container] { return std::optional(container); }, std::nullopt, std::nullopt});
    // Reads the log again from the beginning on each call, so lastLine() also sees lines written
    // after this point.
    const auto lines = [] { return extension::FileLogger::relaySince(0).lines; };
    const auto lastLine = [&] { return lines().empty() ? std::string() : lines().back(); };

    // Both objects are declared before `spi`, which is given a plain pointer to the provider, so
    // they are destroyed after it.
    NoDescriptorSystem system;
    BareSettingsProvider provider;
    provider.attach(&system);
    auto spi = extension::ServicePlatformInterface::create(&provider, nullptr);

    struct Case {
        std::string options;
        std::string line;
    };
    // Each case ends at a different step: an array parses but is not an object, a cut-off text
    // does not parse, and {} is accepted with default settings and then fails for lack of a
    // descriptor.
    const std::vector<Case> cases = {
        {"[1, 2]", "[I] setUpTunnel: json root not object"},
        {"{\"mtu\": ", "[I] setUpTunnel: json parse failed: "},
        {"{}", "[I] setUpTunnel: no tunnel fd via KVC or scan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        EXPECT_EQ(spi->setUpTunnel(c.options), -1);
        // A search and not a comparison, because other text surrounds the message, such as the
        // parser's own words after "json parse failed: ".
        EXPECT_NE(lastLine().find(c.line), std::string::npos) << lastLine();
    }

    // With the fake system the descriptor comes from the tunnel itself.
    FakeProviderSystem fake;
    // The same `spi` now reaches the new system through the provider, so a system can be exchanged
    // without creating the interface again.
    provider.attach(&fake);
    const int fd = spi->setUpTunnel("{}");
    EXPECT_GE(fd, 0);
    EXPECT_EQ(fd, fake.tunnelFileDescriptor());

    // The provider object still exists, but after this call the interface must not go through it
    // any more: even the {} that has just worked gives -1.
    spi->detachProvider();
    const std::size_t before = lines().size();
    EXPECT_EQ(spi->setUpTunnel("{}"), -1);
    // Exactly one new line: the call ends at the missing provider, before it could log that it
    // applies settings. This failure is logged as [E], the ones in the table as [I].
    ASSERT_EQ(lines().size(), before + 1);
    EXPECT_NE(lastLine().find("[E] setUpTunnel: provider gone"), std::string::npos) << lastLine();
}

}  // namespace
