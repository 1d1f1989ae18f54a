// What only the real stand-in does: processes, the folder on disk, the tunnel
// descriptor, sleep and wake, a netextd that dies, and the peer check.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "platform/netext/frame_codec.h"
#include "platform/netext/peer_check.h"
#include "platform/netext/service_paths.h"
#include "platform/netext/unix_socket.h"
#include "tests/platform/netext/harness.h"
#include "tests/support/wait.h"

namespace {

using namespace platform::netext;
using namespace netexttest;
using base::Json;
using testsupport::run;
using testsupport::waitUntil;

class NetextdTest : public ::testing::Test {
protected:
    // Saves a profile, starts it and returns only once the host reports Connected, so callers may
    // act on a running tunnel. The id comes from the saved result, and every later call needs that
    // one. The harness's provider configuration matters here: the double journals only when its
    // configuration names a journal.
    std::string startTunnel(NetextdClient& host, Json options = Json{{"config", "c"}}) {
        auto saved = run(host.saveProfile(extensionProfile(harness.providerConfiguration())));
        EXPECT_TRUE(saved.ok());
        EXPECT_FALSE(run(host.startTunnel(saved.value->id, std::move(options))));
        EXPECT_TRUE(waitUntil([&] { return host.status(saved.value->id) == VpnStatus::Connected; }));
        return saved.value->id;
    }
    // Uses lstat, so a symbolic link would be judged by itself and not by its target. The mask
    // drops the file type bits. A path that cannot be read leaves the zeroed struct and gives 0.
    mode_t modeOf(const std::string& path) const {
        struct stat st {};
        ::lstat(path.c_str(), &st);
        return st.st_mode & 0777;
    }

    // Declared before the harness, so virtual time is in place when the harness is built and is
    // still there while it is torn down.
    testsupport::VirtualTime time;
    NetextdHarness harness;
};

TEST_F(NetextdTest, RecordsTheAppliedSettingsAndHandsOverALiveDescriptor) {
    auto host = harness.makeClient();
    const std::string id = startTunnel(*host);
    auto settings = run(host->appliedNetworkSettings(id));
    ASSERT_TRUE(settings.ok());
    ASSERT_TRUE(*settings.value);
    const auto& applied = settings.value->value();
    EXPECT_EQ(applied.tunnelRemoteAddress, "127.0.0.1");
    EXPECT_EQ(applied.mtu, 1400);
    ASSERT_TRUE(applied.ipv4);
    EXPECT_EQ(applied.ipv4->addresses, std::vector<std::string>{"172.19.0.1"});
    EXPECT_EQ(applied.ipv4->includedRoutes, (std::vector<IPv4Route>{{"0.0.0.0", "0.0.0.0"}}));
    // The double wrote a byte into the descriptor it was given: it reached netextd's end.
    std::ifstream in(harness.folder() + "/../journal.jsonl");
    // The checks sit inside the loop and run only for a "settings" entry. Without this flag a
    // missing or empty journal would pass unnoticed.
    bool sawSettings = false;
    for (std::string line; std::getline(in, line);) {
        auto e = base::parseJson(line);
        if (!e || (*e)["entry"] != "settings") continue;
        sawSettings = true;
        EXPECT_TRUE((*e)["error"].is_null());
        EXPECT_EQ((*e)["descriptor"], true);
    }
    EXPECT_TRUE(sawSettings);
}

TEST_F(NetextdTest, SleepAndWakeReachTheRunningProvider) {
    auto host = harness.makeClient();
    startTunnel(*host);
    ASSERT_FALSE(run(host->systemSleep()));
    ASSERT_FALSE(run(host->systemWake()));
    // The provider's wake has no completion to call, so the finished call does not show that the
    // entry has been written. The journal itself has to be polled.
    ASSERT_TRUE(waitUntil([&] { return hasEntry(harness.journal(), "wake"); }));
    auto journal = harness.journal();
    // The count covers start, sleep and wake. The double also writes a "settings" line, which is
    // not counted here; the settings test reads the file itself for it.
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[1]["entry"], "sleep");
    EXPECT_EQ(journal[2]["entry"], "wake");
}

TEST_F(NetextdTest, ExtensionEndingItselfAtStopIsACleanStop) {
    auto host = harness.makeClient();
    // With exitOnStop the double notes the stop and ends with status 0 without calling the
    // completion. The service therefore sees a process vanish in answer to its own stop request,
    // which must not count as a failure.
    const std::string id = startTunnel(*host, Json{{"config", "c"}, {"exitOnStop", true}});
    host->stopTunnel(id);
    ASSERT_TRUE(waitUntil([&] { return host->status(id) == VpnStatus::Disconnected; }));
    // The outer value is the result of the call, the inner optional is the disconnect error; it is
    // the inner one that must be empty.
    EXPECT_FALSE(*run(host->fetchLastDisconnectError(id)).value);
}

TEST_F(NetextdTest, KeepsItsFilesOwnerOnly) {
    auto host = harness.makeClient();
    ASSERT_TRUE(run(host->saveProfile(extensionProfile(Json::object()))).ok());
    EXPECT_EQ(modeOf(harness.folder()), 0700u);
    EXPECT_EQ(modeOf(profilesPath(harness.folder())), 0600u);
    // Only the group and other bits are checked for the socket; the owner's bits are left open.
    EXPECT_EQ(modeOf(socketPath(harness.folder())) & 077, 0u);
}

TEST_F(NetextdTest, UnknownProviderDoesNotStart) {
    auto host = harness.makeClient();
    Profile p = extensionProfile(Json::object());
    // The identifier differs from the embedded extension's, so the start call itself must return
    // the error and the status must never leave Disconnected.
    p.protocol->providerBundleIdentifier = "com.example.other";
    auto saved = run(host->saveProfile(p));
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(run(host->startTunnel(saved.value->id, Json::object()))->code, kProviderUnknown);
    EXPECT_EQ(host->status(saved.value->id), VpnStatus::Disconnected);
}

TEST_F(NetextdTest, ADeadServiceEndsCallsAndTunnelsAndIsStartedAgainOnDemand) {
    auto host = harness.makeClient();
    const std::string id = startTunnel(*host);
    // The pid is kept to tell the two services apart later. SIGKILL cannot be caught, so this
    // service gets no chance to announce its end and the client has to conclude it from the lost
    // service.
    const pid_t first = host->servicePid();
    ASSERT_GT(first, 0);
    ::kill(first, SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return host->status(id) == VpnStatus::Disconnected; }));

    // This call finds no service and has to bring up a new one. The single profile in the answer
    // shows that saved profiles outlive the process, while the tunnel stays down and is not
    // resumed.
    auto all = run(host->loadAllProfiles());
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all.value->size(), 1u);
    EXPECT_NE(host->servicePid(), first);
    EXPECT_EQ(host->status(id), VpnStatus::Disconnected);
}

TEST_F(NetextdTest, TwoHostsStartingTogetherShareOneService) {
    auto a = harness.makeClient();
    auto b = harness.makeClient();
    // Both calls are made before either result is awaited, so neither client can count on a
    // service the other has finished starting. Equal pids show that they ended up with the same
    // process.
    auto first = a->loadAllProfiles();
    auto second = b->loadAllProfiles();
    EXPECT_TRUE(run(std::move(first)).ok());
    EXPECT_TRUE(run(std::move(second)).ok());
    EXPECT_EQ(a->servicePid(), b->servicePid());
}

TEST(NetextPeerCheck, OnlyTheOwnUserIsAllowed) {
    const uid_t own = ::geteuid();
    EXPECT_TRUE(peerAllowed(PeerCredentials{42, own, 0}, own));
    EXPECT_FALSE(peerAllowed(PeerCredentials{42, own + 1, 0}, own));
    // The refused user must differ from the allowed one even when the tests themselves run as
    // 65534; in that case the allowed uid becomes 0.
    EXPECT_FALSE(peerAllowed(PeerCredentials{42, 65534, 0}, own == 65534 ? 0 : own));
    // Credentials that could not be read count as a refusal, not as a match.
    EXPECT_FALSE(peerAllowed(std::nullopt, own));
    // Both ends belong to this process, so the peer's credentials must be its own uid and pid.
    UniqueFd a, b;
    ASSERT_TRUE(socketPair(a, b, nullptr));
    auto creds = peerCredentials(a.get());
    ASSERT_TRUE(creds);
    EXPECT_EQ(creds->uid, own);
    EXPECT_EQ(creds->pid, ::getpid());
}

// With root, a real process of another user connects; the folder is opened for
// the test so that only the peer check stands in its way.
TEST_F(NetextdTest, AConnectionFromAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    auto host = harness.makeClient();
    ASSERT_TRUE(run(host->loadAllProfiles()).ok());
    const std::string socket = socketPath(harness.folder());
    const std::string parent = harness.folder() + "/..";
    ::chmod(parent.c_str(), 0711);
    ::chmod(harness.folder().c_str(), 0711);
    ::chmod(socket.c_str(), 0666);

    // Encoded before the fork, which leaves the child little more to do than system calls.
    const std::string request = encodeFrame(Json{{"id", 1}, {"op", "loadAll"}});
    const pid_t child = ::fork();
    // The exit status tells the parent what happened: 10 when the user could not be changed, 11
    // when the connect failed, 12 when an answer arrived, and 0 when the link ended without one.
    // _exit keeps the child from running the test program's own cleanup.
    if (child == 0) {
        // The group goes first: once the uid is no longer root, setgid would be denied.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(10);
        UniqueFd fd = connectUnix(socket, nullptr);
        if (!fd.valid()) _exit(11);
        [[maybe_unused]] auto sent =
            sendSome(fd.get(), request.data(), request.size(), -1);  // no SIGPIPE when refused first
        char byte;
        _exit(::read(fd.get(), &byte, 1) <= 0 ? 0 : 12);  // closed (or reset) without an answer
    }
    // The service is a process of its own, so blocking here does not keep it from dealing with the
    // child.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(harness.folder().c_str(), 0700);
    ::chmod(parent.c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream log(logPath(harness.folder()));
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("refused a connection from uid 65534"), std::string::npos);
    // The service still serves its own user.
    EXPECT_TRUE(run(host->loadAllProfiles()).ok());
}

}  // namespace
