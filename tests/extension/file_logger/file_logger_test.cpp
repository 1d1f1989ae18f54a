/*
 * Checks the logger through its three outputs: the file in the container, the numbered relay
 * buffer and the system log, and then the message protocol that reads the relay. Each install()
 * stands for the start of a new process, so the relay numbering, the version line and the size
 * check begin afresh with it. Time is virtual, which makes the expected time stamps exact. With
 * version information the first successful line is preceded by a version line, so a test's own
 * lines start at relay number 1; without it they start at 0.
 */
#include "extension/file_logger/file_logger.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <barrier>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/json.h"
#include "base/log.h"
#include "extension/file_logger/log_pull.h"
#include "tests/support/wait.h"

namespace {

using extension::FileLogger;
using namespace std::chrono_literals;

// A missing file gives no lines, just as an empty one does.
std::vector<std::string> fileLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string fileText(const std::filesystem::path& file) {
    std::stringstream content;
    content << std::ifstream(file).rdbuf();
    return content.str();
}

// A fresh process's logger with its container in a temporary directory. The test
// runs with TZ=UTC, so virtual time starts the day at 00:00:00.000.
class FileLoggerTest : public ::testing::Test {
protected:
    void SetUp() override { installLogger(true); }
    // The installed environment holds a pointer to this fixture, so it is replaced before the
    // members are destroyed.
    void TearDown() override { FileLogger::install({}); }

    void installLogger(bool withVersion) {
        extension::FileLoggerEnvironment env;
        const std::filesystem::path root = container_;
        // The availability flag is read at each call, so a test can take the container away and
        // give it back without a new install.
        env.container = [root, this]() -> std::optional<std::filesystem::path> {
            if (!containerAvailable_) return std::nullopt;
            return root;
        };
        if (withVersion) {
            env.shortVersion = "1.4.2";
            env.bundleVersion = "87";
        }
        FileLogger::install(std::move(env));
    }

    std::filesystem::path logFile() const { return container_ / "debug.log"; }

    void writeFileOfSize(std::uintmax_t size) {
        std::filesystem::create_directories(container_);
        std::ofstream out(logFile(), std::ios::binary);
        // The final newline counts towards the size, hence size - 1 letters. It also makes the
        // logger's next line start on a line of its own. The size must be at least 1.
        out << std::string(size - 1, 'x') << '\n';
    }

    QTemporaryDir dir_;
    // This is built from dir_, so it has to be declared after it. The two nested directories do
    // not exist at first, which leaves their creation to the logger.
    std::filesystem::path container_ =
        std::filesystem::path(dir_.path().toStdString()) / "group" / "container";
    std::atomic<bool> containerAvailable_{true};
    base::LogCapture systemLog_{true};
    testsupport::VirtualTime time_;
};

TEST_F(FileLoggerTest, WritesTheFileRelayAndSystemLineForms) {
    time_.advance(1234ms);
    FileLogger::log("I", "Starting tunnel");
    // The clock now stands at 1,234 + 3,600,000 + 61,005 = 3,662,239 ms, which is 01:01:02.239.
    time_.advance(3'600'000ms + 61'005ms);
    FileLogger::log("E", "setUpTunnel: provider gone");

    const std::vector<std::string> expected = {
        "[00:00:01.234] [I] App version: 1.4.2 (87)",
        "[00:00:01.234] [I] Starting tunnel",
        "[01:01:02.239] [E] setUpTunnel: provider gone",
    };
    EXPECT_EQ(fileText(logFile()), expected[0] + "\n" + expected[1] + "\n" + expected[2] + "\n");
    EXPECT_EQ(FileLogger::relaySince(0).lines, expected);
    // Two calls give three lines because the version line has a number too.
    EXPECT_EQ(FileLogger::relaySince(0).next, 3);

    std::vector<std::string> system;
    // The system log form has a fixed tag in place of the time.
    for (const auto& r : systemLog_.records()) system.push_back(r.text);
    EXPECT_EQ(system, (std::vector<std::string>{"[Ostrel] [I] App version: 1.4.2 (87)",
                                                "[Ostrel] [I] Starting tunnel",
                                                "[Ostrel] [E] setUpTunnel: provider gone"}));
}

TEST_F(FileLoggerTest, WithoutVersionInformationThereIsNoVersionLine) {
    // This replaces the logger SetUp installed, before anything was logged with it.
    installLogger(false);
    FileLogger::log("I", "first");
    EXPECT_EQ(fileLines(logFile()), std::vector<std::string>{"[00:00:00.000] [I] first"});
}

TEST_F(FileLoggerTest, CleansTheText) {
    struct Case {
        std::string in, out;
    };
    // Colour codes and bracketed texts go, runs of blanks and line breaks become one space, and
    // the ends are trimmed. In "[0m text] tail" the colour code "[0m" is taken first, so the later
    // ']' has no partner and stays. In "a[[b]c" the bracketed text runs from the first '[' to the
    // first ']', so "[[b]" goes as a whole and "ac" is left.
    const std::vector<Case> cases = {
        {"[2024-05-01 10:00:00] [INFO]   tunnel    up  now", "tunnel up now"},
        {"\x1B[36m   \x1B[0m  ", ""},
        {"\x1B[36mINFO\x1B[0m router: started", "INFO router: started"},
        {"[38;5;208mwarn[0m text", "warn text"},
        {"[0042] outbound a [x] b [y]", "outbound a b"},
        {"line one\n\tline two\r\n", "line one line two"},
        {"keep [unclosed and ] this", "keep this"},
        {"open [bracket only", "open [bracket only"},
        {"", ""},
        // The forms are tried in order at each '[': a colour code ends before a later ']'.
        {"[0m text] tail", "text] tail"},
        {"[38;5;m] a", "a"},
        {"[12345] a [1234]b", "a b"},
        {"a[[b]c a[]b [m]", "ac ab"},
        {"\x1B[1;31mred\x1B[m \x1B[;Kx", "red x"},
        {"\x1B[12 end", "\x1B[12 end"},
        {"\x1B[5] end", "\x1B end"},
        // A bracketed text never spans a line break; an unclosed '[' stays.
        {"x [open\n] y", "x [open ] y"},
        {"x [a\rb] [c] y", "x [a b] y"},
        {"x [a\u2028b] [c\u2029d] y", "x [a\u2028b] [c\u2029d] y"},
        {"[a]\r\n[b]\t\v\f x \r\n", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileLogger::clean(c.in), c.out) << c.in;

    // A text that cleans to nothing is still logged, as a line ending in the blank after its
    // level. Cursor 1 skips the version line.
    FileLogger::log("I", "\x1B[31m  ");
    EXPECT_EQ(FileLogger::relaySince(1).lines, std::vector<std::string>{"[00:00:00.000] [I] "});
}

// A whole configuration value can land in one line; the cleaning must neither
// run out of stack nor take quadratic time on it.
TEST_F(FileLoggerTest, CleansMillionCharacterLines) {
    constexpr std::size_t n = 1'000'000;
    // A million '[' without a ']' is the hard case: searching to the end from each of them would
    // take about 500 billion steps.
    const std::string letters(n, 'a'), brackets(n, '[');
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"[" + letters, "[" + letters},
        {brackets, brackets},
        {"[" + letters + "] tail", "tail"},
        {std::string(n, ' ') + "x" + std::string(n, '\n'), "x"},
    };
    // EXPECT_TRUE on the comparison keeps a failure from printing strings of a million characters;
    // the first 20 are enough to tell the cases apart.
    for (const auto& c : cases) EXPECT_TRUE(FileLogger::clean(c.in) == c.out) << c.in.substr(0, 20);

    // The bracket is never closed, so the whole message has to come through unchanged.
    const std::string message = "dns_server: \"[" + letters + "\" is not an IP address";
    FileLogger::log("E", message);
    EXPECT_TRUE(FileLogger::relaySince(1).lines.at(0) == "[00:00:00.000] [E] " + message);
}

TEST_F(FileLoggerTest, WithoutContainerOnlyTheRawSystemLineIsWrittenAndTheNextCallTriesAgain) {
    containerAvailable_ = false;
    FileLogger::log("I", "raw  [x]  text");
    EXPECT_TRUE(systemLog_.contains("[FileLogger] Failed to get App Group container"));
    EXPECT_TRUE(systemLog_.contains("[FileLogger] Failed to get log file path"));
    // The double blanks and the "[x]" are still there: without a container the text reaches the
    // system log uncleaned.
    EXPECT_TRUE(systemLog_.contains("[Ostrel] [I] raw  [x]  text"));
    // Neither the version line nor the message took a relay number.
    EXPECT_EQ(FileLogger::relaySince(0).next, 0);
    EXPECT_FALSE(std::filesystem::exists(logFile()));

    containerAvailable_ = true;
    // The version line was not used up by the failed call and comes with the first one that
    // reaches the file.
    FileLogger::log("I", "later");
    EXPECT_EQ(fileLines(logFile()), (std::vector<std::string>{"[00:00:00.000] [I] App version: 1.4.2 (87)",
                                                              "[00:00:00.000] [I] later"}));
}

TEST_F(FileLoggerTest, EmptiesTheFileOnlyWhenAboveOneMebibyte) {
    // One byte above the limit empties the file; exactly the limit keeps it.
    for (const std::uintmax_t size : {FileLogger::kMaxFileSize + 1, FileLogger::kMaxFileSize}) {
        SCOPED_TRACE(size);
        // The size is checked at the first use only, so each pass needs a logger that has not been
        // used.
        installLogger(true);
        writeFileOfSize(size);
        FileLogger::log("I", "after");
        const std::string tail = "[00:00:00.000] [I] App version: 1.4.2 (87)\n[00:00:00.000] [I] after\n";
        if (size > FileLogger::kMaxFileSize) {
            EXPECT_EQ(fileText(logFile()), tail);
        } else {
            EXPECT_EQ(std::filesystem::file_size(logFile()), size + tail.size());
            // The last of the old content stands directly before the new lines, so they were
            // appended.
            EXPECT_TRUE(fileText(logFile()).ends_with("x\n" + tail));
        }
    }
    // Only the first use of a process checks the size.
    writeFileOfSize(FileLogger::kMaxFileSize + 10);
    FileLogger::log("I", "same process");
    // The file is above the limit again, yet it grows by just this one line, with no second
    // version line.
    EXPECT_EQ(std::filesystem::file_size(logFile()),
              FileLogger::kMaxFileSize + 10 + std::string("[00:00:00.000] [I] same process\n").size());
}

TEST_F(FileLoggerTest, ConcurrentFirstCallsEmptyAnOversizedFileOnce) {
    writeFileOfSize(FileLogger::kMaxFileSize + 1);
    constexpr int kThreads = 8, kLines = 40;
    // The barrier lets all eight threads go at once, so that their first calls compete for
    // emptying the file and writing the version line.
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&start, t] {
            start.arrive_and_wait();
            for (int i = 0; i < kLines; ++i)
                FileLogger::log("I", "thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    for (auto& t : threads) t.join();

    const auto lines = fileLines(logFile());
    // One version line and 8 * 40 messages make 321. A second emptying would lose lines already
    // written.
    ASSERT_EQ(lines.size(), 1u + kThreads * kLines);  // nothing was emptied away
    EXPECT_EQ(lines.front(), "[00:00:00.000] [I] App version: 1.4.2 (87)");
    auto relay = FileLogger::relaySince(0);
    EXPECT_EQ(relay.next, 1 + kThreads * kLines);
    EXPECT_EQ(relay.lines.front(), lines.front());
    // Both sides are sorted because the threads may reach the file and the relay in different
    // orders; only the version line has a fixed place, checked before the sort.
    std::sort(relay.lines.begin(), relay.lines.end());
    auto sorted = lines;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(relay.lines, sorted);
}

TEST_F(FileLoggerTest, AFileRemovedLaterLosesLinesOnlyInTheFile) {
    FileLogger::log("I", "one");
    // The logger has used the file by now. The next call does not create it again, while the relay
    // and the system log still get the line.
    std::filesystem::remove(logFile());
    FileLogger::log("I", "two");
    EXPECT_FALSE(std::filesystem::exists(logFile()));
    EXPECT_EQ(FileLogger::relaySince(0).lines.back(), "[00:00:00.000] [I] two");
    EXPECT_TRUE(systemLog_.contains("[Ostrel] [I] two"));
}

TEST_F(FileLoggerTest, TheRelayBufferKeepsTheNewest3000Lines) {
    // Without a version line, message n<i> has relay number i, so the cursors below can be read as
    // message numbers.
    installLogger(false);
    for (int i = 0; i < 3500; ++i) FileLogger::log("I", "n" + std::to_string(i));
    struct Case {
        std::int64_t cursor;
        std::size_t count;
        std::string first;
    };
    // After 3500 lines the buffer holds numbers 500 to 3499. A cursor from 500 to 3500 gives the
    // 3500 - cursor lines from there on, so 3400 gives 100 and 3500 none. A cursor outside that
    // range, such as 499, -1 or 4000, gives the whole buffer.
    for (const auto& c : std::vector<Case>{{100, 3000, "n500"},
                                           {4000, 3000, "n500"},
                                           {-1, 3000, "n500"},
                                           {499, 3000, "n500"},
                                           {500, 3000, "n500"},
                                           {3400, 100, "n3400"},
                                           {3499, 1, "n3499"},
                                           {3500, 0, ""}}) {
        SCOPED_TRACE(c.cursor);
        const auto slice = FileLogger::relaySince(c.cursor);
        EXPECT_EQ(slice.next, 3500);
        ASSERT_EQ(slice.lines.size(), c.count);
        if (c.count) {
            EXPECT_EQ(slice.lines.front(), "[00:00:00.000] [I] " + c.first);
            EXPECT_EQ(slice.lines.back(), "[00:00:00.000] [I] n3499");
        }
    }
    EXPECT_EQ(fileLines(logFile()).size(), 3500u);  // the file keeps everything
}

TEST_F(FileLoggerTest, AnswersLogPulls) {
    FileLogger::log("I", "a \"quoted\" line");
    FileLogger::log("I", "second");
    const std::string v = "[00:00:00.000] [I] App version: 1.4.2 (87)";
    // This is the line as it stands inside JSON, where each quote carries a backslash.
    const std::string a = "[00:00:00.000] [I] a \\\"quoted\\\" line";
    const std::string b = "[00:00:00.000] [I] second";
    struct Case {
        std::string message, reply;
    };
    // The relay holds three lines. Cursor 3 equals the next number and gives none, while 9 lies
    // beyond it and gives all three, as a negative one does. A single sign before the digits is
    // accepted.
    const std::vector<Case> cases = {
        {"log:0", R"({"next":3,"lines":[")" + v + "\",\"" + a + "\",\"" + b + "\"]}"},
        {"log:+2", R"({"next":3,"lines":[")" + b + "\"]}"},
        {"log:3", R"({"next":3,"lines":[]})"},
        {"log:-5", R"({"next":3,"lines":[")" + v + "\",\"" + a + "\",\"" + b + "\"]}"},
        {"log:-0", R"({"next":3,"lines":[")" + v + "\",\"" + a + "\",\"" + b + "\"]}"},
        {"log:9", R"({"next":3,"lines":[")" + v + "\",\"" + a + "\",\"" + b + "\"]}"},
    };
    for (const auto& c : cases) EXPECT_EQ(extension::appMessageReply(c.message), c.reply) << c.message;
}

TEST_F(FileLoggerTest, EchoesEveryOtherMessageIncludingBadCursors) {
    FileLogger::log("I", "something");
    // The explicit lengths keep the zero byte inside its message. 9223372036854775808 is one more
    // than a signed 64-bit integer holds, so it is no cursor, and bytes that are not valid UTF-8
    // have to come back unchanged.
    for (const std::string& message : std::vector<std::string>{
             "log:", "log:abc", "hello", "LOG:1", "log: 1", "log:1 ", "log:+", "log:-", "log:+-1", "log:--1",
             "log:1.5", "log:0x10", "log:99999999999999999999", "log:-99999999999999999999",
             "log:9223372036854775808", std::string("log:1\0", 6), std::string("log:\xff\xfe", 6),
             std::string("\xc3\x28log:1", 7), ""}) {
        EXPECT_EQ(extension::appMessageReply(message), message) << message;
        EXPECT_FALSE(extension::logPullCursor(message));
    }
    EXPECT_EQ(extension::logPullCursor("log:9223372036854775807"), INT64_MAX);
    EXPECT_EQ(extension::logPullCursor("log:-9223372036854775808"), INT64_MIN);
    // Extreme cursors that fit fall outside the buffer and give every line.
    const auto all = extension::appMessageReply("log:9223372036854775807");
    // The two lines are the version line and "something".
    EXPECT_EQ(base::parseJson(all).value()["lines"].size(), 2u);
    EXPECT_EQ(base::parseJson(extension::appMessageReply("log:-9223372036854775808")).value()["lines"].size(),
              2u);
}

}  // namespace
