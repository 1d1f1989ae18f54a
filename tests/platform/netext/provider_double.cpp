// A stand-in for the tunnel extension: speaks the provider side of the netext
// protocol through the real ProviderRuntime and writes what the system asked of
// it, one JSON line per entry, into the file named by the provider
// configuration's "journal". Start options script it: "failStart" (text) fails
// the start, "exitOnStop" ends the process at stop without answering.
// Messages: "cancel:<text>" cancels with that error, "crash" exits at once,
// "silent" gives no reply, anything else is answered with "echo:" and itself.
#include <fcntl.h>
#include <unistd.h>

#include "base/json.h"
#include "platform/netext/provider_runtime.h"

using namespace platform::netext;
using base::Json;

namespace {

class DoubleProvider : public TunnelProvider {
public:
    void startTunnel(Json options, StartCompletion completion) override {
        const Json configuration = protocolConfiguration().providerConfiguration;
        if (configuration.is_object()) journal_ = base::JsonReader(configuration).text("journal");
        note(Json{{"entry", "start"}, {"options", options}, {"providerConfiguration", configuration}});
        base::JsonReader r(options);
        exitOnStop_ = r.boolean("exitOnStop");
        if (r.has("failStart")) {
            completion(Error{"double", 1, r.text("failStart")});
            return;
        }
        TunnelNetworkSettings settings;
        settings.tunnelRemoteAddress = "127.0.0.1";
        settings.mtu = 1400;
        settings.ipv4 = IPv4Settings{{"172.19.0.1"}, {"255.255.255.252"}, {{"0.0.0.0", "0.0.0.0"}}, {}};
        auto error = applyTunnelNetworkSettings(settings);
        note(Json{{"entry", "settings"}, {"error", toJson(error)}, {"descriptor", descriptorWorks()}});
        completion(error);
    }

    void stopTunnel(StopReason reason, Done completion) override {
        note(Json{{"entry", "stop"}, {"reason", static_cast<int>(reason)}});
        if (exitOnStop_) _exit(0);
        completion();
    }

    void sleep(Done completion) override {
        note(Json{{"entry", "sleep"}});
        completion();
    }

    void wake() override { note(Json{{"entry", "wake"}}); }

    void handleAppMessage(std::string message, Reply reply) override {
        if (message.rfind("cancel:", 0) == 0) {
            cancelTunnelWithError(Error{"double", 2, message.substr(7)});
            reply(std::nullopt);
        } else if (message == "crash") {
            _exit(3);
        } else if (message == "silent") {
            reply(std::nullopt);
        } else {
            reply("echo:" + message);
        }
    }

private:
    // The descriptor is a live socket whose other end netextd holds.
    bool descriptorWorks() const {
        const int fd = tunnelFileDescriptor();
        return fd >= 0 && ::write(fd, "x", 1) == 1;
    }

    void note(const Json& entry) const {
        if (journal_.empty()) return;
        const std::string line = base::dumpJson(entry) + "\n";
        const int fd = ::open(journal_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return;
        [[maybe_unused]] auto n = ::write(fd, line.data(), line.size());
        ::close(fd);
    }

    std::string journal_;
    bool exitOnStop_ = false;
};

}  // namespace

int main() {
    DoubleProvider provider;
    ProviderRuntime runtime(provider, UniqueFd(kInheritedLinkFd));
    return runtime.run();
}
