// The development backend as its own process. The first line of standard output
// is the port it listens on.
//   devbackend [--port N] [--address A] [--control-token TOKEN] [--bulk-entries N]
// --bulk-entries is for the list benchmark: the list routes answer N generated entries.
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "devbackend/connection_guard.h"
#include "devbackend/server.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

int usage() {
    std::cerr << "usage: devbackend [--port N] [--address A] [--control-token TOKEN] [--bulk-entries N]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    devbackend::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        if (arg == "--port")
            options.port = std::atoi(argv[++i]);
        else if (arg == "--address")
            options.address = argv[++i];
        else if (arg == "--control-token")
            options.controlToken = argv[++i];
        else if (arg == "--bulk-entries")
            options.bulkEntries = std::atoi(argv[++i]);
        else
            return usage();
    }
    if (!options.controlToken.empty() && options.controlToken.size() < 16) {
        std::cerr << "devbackend: the control token needs at least 16 characters\n";
        return 2;
    }
    if (options.bulkEntries > 0) {
        // The guard counts a connection idle from the end of its handler, while a long
        // list's answer of megabytes can still be on its way to a busy client.
        devbackend::ConnectionLimits limits = devbackend::defaultConnectionLimits();
        limits.requestLimit = std::chrono::minutes(5);
        devbackend::setDefaultConnectionLimits(limits);
    }
    devbackend::Server server(options);
    server.setMailbox([](const std::string& address, const std::string& code) {
        std::cout << "mail to " << address << ": your verification code is " << code << std::endl;
    });
    if (!server.start()) return 1;
    std::cout << server.port() << std::endl;

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop) pause();
    server.stop();
    return 0;
}
