// netextd's socket against clients that misbehave: malformed requests, a flood
// of idle connections from one process. The service runs in this process so the
// idle limit runs on virtual time.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cerrno>
#include <optional>
#include <vector>

#include "platform/netext/frame_codec.h"
#include "platform/netext/netextd/netext_daemon.h"
#include "platform/netext/unix_socket.h"
#include "tests/support/wait.h"

namespace {

using namespace platform::netext;
using base::Json;
using testsupport::waitUntil;

// One raw client connection; reads run the event loop so the service can answer.
class RawClient {
public:
    explicit RawClient(const std::string& path) : fd_(connectUnix(path, nullptr)) {
        setNonBlocking(fd_.get(), true);
    }

    bool valid() const { return fd_.valid(); }
    void send(const Json& message) {
        const std::string bytes = encodeFrame(message);
        ASSERT_EQ(sendSome(fd_.get(), bytes.data(), bytes.size(), -1), static_cast<ssize_t>(bytes.size()));
    }
    // The next message, or none when the service closed the connection (or the wait ran out).
    std::optional<Json> next() {
        std::optional<Json> got;
        waitUntil([&] {
            pump();
            got = decoder_.next();
            return got.has_value() || closed_;
        });
        return got;
    }
    // Whether the service has closed its end, after letting it run.
    bool closedByService() {
        waitUntil(
            [&] {
                pump();
                return closed_;
            },
            std::chrono::milliseconds(2000));
        return closed_;
    }
    bool closedNow() {
        pump();
        return closed_;
    }

private:
    void pump() {
        char buffer[4096];
        std::vector<UniqueFd> fds;
        for (;;) {
            const ssize_t n = receiveSome(fd_.get(), buffer, sizeof buffer, fds);
            if (n > 0) {
                decoder_.feed(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) closed_ = true;
            return;
        }
    }

    UniqueFd fd_;
    FrameDecoder decoder_;
    bool closed_ = false;
};

class NetextdSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.path().toStdString() + "/service.socket";
        UniqueFd listenFd = listenUnix(path, nullptr);
        ASSERT_TRUE(listenFd.valid());
        daemon = std::make_unique<NetextDaemon>(dir.path().toStdString(), std::move(listenFd));
    }

    testsupport::VirtualTime time;
    QTemporaryDir dir;
    std::string path;
    std::unique_ptr<NetextDaemon> daemon;
};

TEST_F(NetextdSocketTest, EveryMalformedRequestGetsAnErrorFrameAndTheLinkStaysUsable) {
    struct Case {
        const char* name;
        Json frame;
        Json echoedId;
    };
    const std::vector<Case> cases = {
        {"an array", Json::array({1, "loadAll"}), nullptr},
        {"a string", Json("loadAll"), nullptr},
        {"a number", Json(7), nullptr},
        {"no id", Json{{"op", "loadAll"}}, nullptr},
        {"a text id", Json{{"id", "1"}, {"op", "loadAll"}}, "1"},
        {"a fractional id", Json{{"id", 1.5}, {"op", "loadAll"}}, 1.5},
        {"a null id", Json{{"id", nullptr}, {"op", "loadAll"}}, nullptr},
    };
    RawClient client(path);
    ASSERT_TRUE(client.valid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client.send(c.frame);
        auto reply = client.next();
        ASSERT_TRUE(reply);
        EXPECT_EQ((*reply)["reply"], c.echoedId);
        ASSERT_TRUE((*reply)["error"].is_object());
        EXPECT_FALSE((*reply)["error"].empty());
    }
    client.send(Json{{"id", 9}, {"op", "loadAll"}});
    auto answered = client.next();
    ASSERT_TRUE(answered);
    EXPECT_EQ((*answered)["reply"], 9);
    EXPECT_TRUE((*answered)["error"].is_null());
    EXPECT_TRUE((*answered)["profiles"].is_array());
}

TEST_F(NetextdSocketTest, AFloodOfIdleLinksIsCappedAndDroppedThenANormalConnectWorks) {
    // One link that asks something stays; idle ones beyond the cap are refused at once.
    RawClient working(path);
    working.send(Json{{"id", 1}, {"op", "loadAll"}});
    ASSERT_TRUE(working.next());

    std::vector<std::unique_ptr<RawClient>> idle;
    for (std::size_t i = 0; i + 1 < NetextDaemon::kMaxLinksPerPeer; ++i)
        idle.push_back(std::make_unique<RawClient>(path));
    RawClient beyond(path);
    EXPECT_TRUE(beyond.closedByService());
    for (auto& link : idle) EXPECT_FALSE(link->closedNow());

    // The limit for a first request passes: the idle links go, the working one stays.
    time.advance(NetextDaemon::kFirstRequestLimit + base::Millis(1));
    for (auto& link : idle) EXPECT_TRUE(link->closedByService());
    EXPECT_FALSE(working.closedNow());
    working.send(Json{{"id", 2}, {"op", "loadAll"}});
    auto again = working.next();
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)["reply"], 2);

    idle.clear();
    RawClient fresh(path);
    fresh.send(Json{{"id", 3}, {"op", "loadAll"}});
    auto answer = fresh.next();
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["reply"], 3);
    EXPECT_TRUE((*answer)["error"].is_null());
}

}  // namespace
