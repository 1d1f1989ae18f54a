/*
 * Checks that values which a separate process has reported as written can still be read after that
 * process is killed with SIGKILL. The test forks, runs the writer program with its stdout on a
 * pipe, and collects the reported numbers from there. It then kills and reaps the writer, opens
 * the same store file and compares. The last number reported is the least that the store must
 * hold.
 */
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "platform/prefs/preference_store.h"
#include "temp_root.h"

using platform::PreferenceStore;

namespace {

class KilledWriterTest : public prefstest::TempRoot {};

// Reads the writer's committed numbers until at least `enough` arrived (real-time limit per read).
std::int64_t readCommitted(int fd, std::int64_t enough) {
    // A read can end inside a number, so the unfinished tail waits here: "12\n1" yields 12 and
    // keeps "1" for the next read.
    std::string pending;
    std::int64_t last = -1;
    while (last < enough) {
        pollfd p{fd, POLLIN, 0};
        // A silent writer ends the loop after ten seconds; the caller then gets the last complete
        // number, or -1 if none came.
        if (::poll(&p, 1, 10'000) <= 0) break;
        char buffer[4096];
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t newline;
        while ((newline = pending.find('\n')) != std::string::npos) {
            last = std::stoll(pending.substr(0, newline));
            pending.erase(0, newline + 1);
        }
    }
    return last;
}

TEST_F(KilledWriterTest, EveryCommittedValueSurvivesSigkillInCallOrder) {
    std::string file = (root() / "killed.sqlite").string();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const char* argv[] = {PREFS_WRITER_PATH, file.c_str(), nullptr};
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execv(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The parent's write end has to be closed before this, or an exited writer would never show as
    // end of file.
    std::int64_t committed = readCommitted(fds[0], 300);
    // Killed while it keeps writing, most likely inside a transaction.
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(fds[0]);
    ASSERT_GE(committed, 300) << "the writer did not report its writes";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto opened = PreferenceStore::open(file);
    ASSERT_TRUE(opened.ok()) << opened.error();
    auto& store = *opened.value();
    for (std::int64_t i = 0; i <= committed; ++i) {
        ASSERT_EQ(store.getInteger("n." + std::to_string(i)), i) << i;
        ASSERT_EQ(store.getText("t." + std::to_string(i)), "value " + std::to_string(i)) << i;
    }
    // Writes landed in call order: the kept numbers have no gap, whatever came after the last report.
    auto keys = store.keys("n.").value();
    std::set<std::int64_t> numbers;
    for (const auto& key : keys) numbers.insert(std::stoll(key.substr(2)));
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(*numbers.begin(), 0);
    // Distinct numbers from 0 without a gap number highest + 1; 0, 1, 3 would give 4 against 3.
    EXPECT_EQ(static_cast<std::size_t>(*numbers.rbegin() + 1), numbers.size());
    EXPECT_GE(*numbers.rbegin(), committed);
    // The highest number is left out: its text is written after its integer, and the kill can fall
    // between the two.
    for (std::int64_t i = 0; i < *numbers.rbegin(); ++i)
        EXPECT_TRUE(store.contains("t." + std::to_string(i))) << i;
}

}  // namespace
