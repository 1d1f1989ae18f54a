// Sluiceway: the packet-tunnel extension process. netextd launches it for one
// tunnel run and leaves its link at descriptor 3.
#include <QCoreApplication>

#include "extension/file_logger/file_logger.h"
#include "extension/packet_tunnel_provider.h"
#include "kestrune/settings.h"
#include "platform/netext/provider_runtime.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    auto environment = extension::ProviderEnvironment::system();
    extension::FileLogger::install({environment.container, std::string(settings::kSysextDevShortVersion),
                                    std::string(settings::kSysextDevBundleVersion)});
    extension::PacketTunnelProvider provider(std::move(environment));
    platform::netext::ProviderRuntime runtime(provider,
                                              platform::netext::UniqueFd(platform::netext::kInheritedLinkFd));
    // Serves until netextd closes the link; a stop of a hand-off start ends the process before.
    return runtime.run();
}
