/*
 * Starts netextd as a child process and waits, without blocking the event loop, until it exits,
 * fails to start or exceeds the limit. These outcomes race to resolve one Promise, where the first
 * value counts, and only a normal exit with code 0 gives nullopt. The process object is not tied
 * to the wait: its own signal handlers delete it.
 */
#include "platform/netext/service_launcher.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "base/log.h"
#include "base/timers.h"
#include "platform/netext/promise.h"
#include "platform/netext/service_paths.h"

namespace platform::netext {

namespace {
// netextd answers within milliseconds; the limit only keeps a wedged start from hanging the host.
constexpr base::Millis kLaunchLimit{10000};
enum Launch { kStarted, kFailed, kTimedOut };
}  // namespace

QCoro::Task<std::optional<Error>> launchService(ServiceLaunch launch) {
    const QString program = QString::fromStdString(launch.netextdExecutable);
    if (!QFileInfo(program).isExecutable())
        co_return serviceError(kConnectionFailed, "netextd is missing: " + launch.netextdExecutable);

    auto* process = new QProcess();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed in every build, so values inherited from the host's environment do not reach
    // netextd; test builds then set their own.
    env.remove(kFolderEnv);
    env.remove(kProviderEnv);
    if (testHooksEnabled()) {
        env.insert(kFolderEnv, QString::fromStdString(launch.folder));
        if (!launch.providerExecutable.empty())
            env.insert(kProviderEnv, QString::fromStdString(launch.providerExecutable));
    }
    process->setProcessEnvironment(env);
    process->setStandardInputFile(QProcess::nullDevice());
    const QString log = QString::fromStdString(logPath(launch.folder));
    process->setStandardOutputFile(log, QIODevice::Append);
    process->setStandardErrorFile(log, QIODevice::Append);

    Promise<Launch> done;
    QObject::connect(process, &QProcess::finished, process,
                     [done, process](int code, QProcess::ExitStatus status) {
                         // The exit code means nothing after a crash, so the exit status is tested
                         // as well.
                         done.resolve(status == QProcess::NormalExit && code == 0 ? kStarted : kFailed);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [done, process](QProcess::ProcessError error) {
                         // After FailedToStart no finished signal comes, so this handler must
                         // resolve and delete. A crash is reported here too, but finished follows
                         // it and does both.
                         if (error != QProcess::FailedToStart) return;
                         done.resolve(kFailed);
                         process->deleteLater();
                     });
    base::logInfo("netext", "starting netextd");
    process->start(program, {});

    base::TimerHandle limit =
        base::Timers::instance().singleShot(kLaunchLimit, nullptr, [done] { done.resolve(kTimedOut); });
    const Launch outcome = co_await done;
    if (outcome == kTimedOut) {
        // The resolve that finished then makes is ignored, since the promise already holds
        // kTimedOut.
        process->kill();  // finished follows and deletes it
        co_return serviceError(kConnectionFailed, "netextd did not start in time");
    }
    if (outcome == kFailed) co_return serviceError(kConnectionFailed, "netextd failed to start");
    co_return std::nullopt;
}

}  // namespace platform::netext
