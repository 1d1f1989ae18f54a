#pragma once
// App's start: the sequence the engine's entry point runs. Only one core-channel
// call and the local storage are awaited before the app root is shown; the API
// start-up sequence runs on its own.
#include <QCoro/QCoroTask>
#include <functional>
#include <string>

#include "app/api/session/session_restore.h"

namespace platform::toolkit {
class BinaryMessenger;
}

namespace app {

struct AppMainHooks {
    // App's end of the channels.
    platform::toolkit::BinaryMessenger* messenger = nullptr;
    // The host's distribution channel (default: fetchDistributionChannel on `messenger`).
    std::function<QCoro::Task<std::string>()> fetchDistributionChannel;
    // The API service's session fields.
    SessionHolder* session = nullptr;
    StorageHooks storage;
    // Started, never awaited; it handles its own errors.
    std::function<void()> runStartupSequence;
    // Builds the app root and hands it to the engine.
    std::function<void()> runAppRoot;
};

// Fails, before the app root is shown, only when the preference store cannot be opened.
QCoro::Task<StepResult> runAppMain(AppMainHooks hooks);

}  // namespace app
