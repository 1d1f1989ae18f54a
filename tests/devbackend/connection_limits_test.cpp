// The backend against clients that connect and then say nothing, or too many at
// once: they are cut off and a normal client gets its answer all the same.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <vector>

#include "devbackend/connection_guard.h"
#include "devbackend/hosts.h"
#include "devbackend/server.h"
#include "kestrune/settings.h"

namespace {

using namespace std::chrono_literals;

struct Raw {
    int fd = -1;
    explicit Raw(int port) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            close(fd);
            fd = -1;
        }
    }
    ~Raw() {
        if (fd >= 0) close(fd);
    }
    // Waits (up to `limit`) for the server to close its end.
    bool closedWithin(std::chrono::milliseconds limit) const {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(limit.count())) <= 0) return false;
        char byte;
        return read(fd, &byte, 1) <= 0;
    }
};

struct ShortLimits {
    devbackend::ConnectionLimits saved = devbackend::defaultConnectionLimits();
    explicit ShortLimits(devbackend::ConnectionLimits limits) {
        devbackend::setDefaultConnectionLimits(limits);
    }
    ~ShortLimits() { devbackend::setDefaultConnectionLimits(saved); }
};

std::unique_ptr<httplib::SSLClient> client(int port) {
    const std::string host = devbackend::apiHost("dev");
    auto c = std::make_unique<httplib::SSLClient>(host, port);
    c->set_ca_cert_path(settings::kDevCaCertPath);
    c->enable_server_certificate_verification(true);
    c->set_hostname_addr_map({{host, "127.0.0.1"}});
    c->set_connection_timeout(5s);
    c->set_read_timeout(10s);
    return c;
}

TEST(DevbackendLimits, SilentAndSurplusConnectionsAreCutOffAndANormalClientIsAnswered) {
    devbackend::ConnectionLimits limits;
    limits.maxPerPeer = 4;
    // Long enough for the normal client's handshake on a loaded sanitizer build.
    limits.requestLimit = 2s;
    limits.checkEvery = 20ms;
    const ShortLimits shortened(limits);
    devbackend::Server server;
    ASSERT_TRUE(server.start());

    // A flood of connections that never start TLS, let alone send a request.
    std::vector<std::unique_ptr<Raw>> flood;
    for (int i = 0; i < 12; ++i) {
        flood.push_back(std::make_unique<Raw>(server.port()));
        ASSERT_GE(flood.back()->fd, 0);
    }
    for (auto& raw : flood) EXPECT_TRUE(raw->closedWithin(10s));

    auto c = client(server.port());
    auto res = c->Get("/v1/public/server");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
    server.stop();
}

TEST(DevbackendLimits, AnAnswerTakingLongerThanTheLimitIsNotCutOff) {
    devbackend::ConnectionLimits limits;
    limits.requestLimit = 200ms;
    limits.checkEvery = 20ms;
    const ShortLimits shortened(limits);
    devbackend::Server server;
    ASSERT_TRUE(server.start());
    server.script("GET /public/server", devbackend::Answer::envelope(0, "late").after(600ms), "", 1);
    auto c = client(server.port());
    auto res = c->Get("/v1/public/server");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("late"), std::string::npos);
    server.stop();
}

}  // namespace
