// The Kestrune program itself, started as a user would start it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "platform/netext/netextd_client.h"
#include "tests/support/wait.h"

namespace {

TEST(KestruneProgram, StartsOffscreenWithAppAndTheSystemVpnService) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QProcess kestrune;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", data.path());
    kestrune.setProcessEnvironment(env);
    kestrune.setProcessChannelMode(QProcess::MergedChannels);
    QString output;
    QObject::connect(&kestrune, &QProcess::readyRead,
                     [&] { output += QString::fromUtf8(kestrune.readAll()); });
    kestrune.start(KESTRUNE_EXECUTABLE, {});
    ASSERT_TRUE(kestrune.waitForStarted());

    // App ran to its root, and the bridge asked netextd (started on demand) for the profiles.
    const bool started = testsupport::waitUntil(
        [&] {
            return output.contains("storage ready") &&
                   output.contains("No existing service configuration found at startup");
        },
        std::chrono::seconds(30));
    const bool alive = kestrune.state() == QProcess::Running;
    kestrune.kill();
    kestrune.waitForFinished();

    // netextd outlives the host on purpose; end the one this test caused.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    platform::netext::NetextdClient service;
    testsupport::run(service.loadAllProfiles());
    if (service.servicePid() > 0) ::kill(service.servicePid(), SIGTERM);

    EXPECT_TRUE(started) << output.toStdString();
    EXPECT_TRUE(alive) << output.toStdString();
    EXPECT_TRUE(output.contains("tunnel packaging: system extension")) << output.toStdString();
}

}  // namespace
