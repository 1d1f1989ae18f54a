/*
 * Runs the application's start as one coroutine: it learns the distribution channel, then opens
 * the store and restores the session, then calls the two hooks that start the rest.
 */
#include "app/entry/app_main.h"

#include "app/foundation/distribution_channel.h"
#include "app/foundation/startup_trace.h"
#include "base/log.h"

namespace app {

QCoro::Task<StepResult> runAppMain(AppMainHooks hooks) {
    resetStartupTrace();
    std::string channel;
    if (hooks.fetchDistributionChannel) {
        channel = co_await hooks.fetchDistributionChannel();
    } else {
        channel = co_await fetchDistributionChannel(hooks.messenger);
    }
    // Any other answer, an empty one included, sets direct distribution to false.
    setDirectDistribution(channel == "direct");
    StepResult storage = co_await openStorageAndRestoreSession(hooks.session, hooks.storage);
    // A failure here ends the start before either hook runs.
    if (!storage) {
        base::logError("main", "Cannot open the preference store: " + storage.error());
        co_return storage;
    }
    markStartup("storage ready");
    if (hooks.runStartupSequence) hooks.runStartupSequence();
    if (hooks.runAppRoot) hooks.runAppRoot();
    co_return StepResult(std::monostate{});
}

}  // namespace app
