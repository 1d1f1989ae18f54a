// The URL launcher hands on web and share-channel addresses only, and the desktop launcher runs
// its opener with the URL as one argument: nothing a shell would read in it is
// read.
#include "platform/system/url_launcher.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "base/async.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;

// Runs a task to its end from plain test code by turning the event loop until the result is there,
// then returns a copy of it.
template <typename T>
T finish(QCoro::Task<T> task) {
    base::Shared<T> shared(std::move(task));
    EXPECT_TRUE(testsupport::waitUntil([&] { return shared.done(); }));
    return *shared.peek();
}

TEST(UrlLauncher, OnlyWebAndShareAddressesAreLaunchable) {
    struct Case {
        const char* url;
        bool launchable;
    };
    // The scheme is compared without regard to case, and a web address needs a host. A raw space
    // or newline is refused, while the encoded %20 passes.
    const Case cases[] = {
        {"https://wa.me/?text=Hello%20there%3A%20x", true},
        {"http://example.org/a?b=c", true},
        {"HTTPS://T.ME/share/url?url=x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"whatsapp://send?text=x", true},
        {"tg://msg?text=x", true},
        {"data:text/html,x", false},
        {"smb://host/share", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"https://example.org/$(reboot)\n", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::isLaunchableUrl(c.url), c.launchable) << c.url;
}

TEST(UrlLauncher, DesktopLauncherPassesTheUrlAsOneArgument) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath("opener.sh");
    const QString out = dir.filePath("args.txt");
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QTextStream(&file) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out << "'\n";
    }
    // Done after the scope above has closed the script, because Linux refuses to execute a file
    // that is still open for writing.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    platform::DesktopUrlLauncher launcher(script.toStdString());
    // Holds a semicolon, ampersands, a tilde, a command substitution and quotes, each of which a
    // shell would act on. They must reach the opener unchanged.
    const std::string url = "https://example.org/share?text=a;rm%20-rf%20~&title=$(id)&x='y'";
    EXPECT_TRUE(finish(launcher.canLaunch(url)));
    ASSERT_TRUE(finish(launcher.launch(url)));
    // The launch can report success before the script has written. The shell creates the output
    // file empty before printf fills it, so existence alone isn't enough to wait for.
    ASSERT_TRUE(testsupport::waitUntil([&] { return QFile::exists(out) && QFile(out).size() > 0; }, 10s));
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(), "1|" + url + "|");

    EXPECT_FALSE(finish(launcher.launch("file:///etc/passwd")));
    // The address is fine here; it is the opener that can't be found, and canLaunch has to report
    // that too.
    EXPECT_FALSE(
        finish(platform::DesktopUrlLauncher("no-such-opener-here").canLaunch("https://example.org")));
}

TEST(UrlLauncher, RecordingLauncherWritesDownLaunchableUrlsAndRunsNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString record = dir.filePath("opened.txt");
    platform::RecordingUrlLauncher launcher(record.toStdString());
    EXPECT_TRUE(finish(launcher.canLaunch("https://t.me/share/url?url=x")));
    EXPECT_FALSE(finish(launcher.canLaunch("file:///etc/passwd")));
    EXPECT_TRUE(finish(launcher.launch("https://t.me/share/url?url=x")));
    // Written as it stands, the newline would put a second entry in the record, so the whole URL
    // is refused and leaves no line.
    EXPECT_FALSE(finish(launcher.launch("https://example.org/a\nfile:///etc/passwd")));
    EXPECT_TRUE(finish(launcher.launch("whatsapp://send?text=y")));
    QFile written(record);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Asking canLaunch leaves no trace: the t.me address was passed to both calls but appears
    // once, and the refused URLs are absent.
    EXPECT_EQ(written.readAll().toStdString(), "https://t.me/share/url?url=x\nwhatsapp://send?text=y\n");

    // Nowhere to write: nothing was opened.
    EXPECT_FALSE(finish(platform::RecordingUrlLauncher(dir.filePath("no/such/folder/x").toStdString())
                            .launch("https://example.org")));
}

}  // namespace
