/*
 * Runs the tunnel's life from start to stop. startTunnel resolves the hand-off and starts a thread
 * that goes through prepareAndStart and startService; a successful attempt publishes its service
 * id, which sleep, wake and stopTunnel then use. The entry thread and the start thread share the
 * id, the platform interface and the wait object under mutex_. Whatever tears down or replaces a
 * start must call cancelStartTask first, because that call joins the thread and so settles these
 * fields.
 */
#include "extension/packet_tunnel_provider.h"

#include "extension/extension_error.h"
#include "extension/file_logger/file_logger.h"
#include "extension/file_logger/log_pull.h"
#include "extension/file_logger/system_log.h"
#include "extension/service_platform_interface.h"
#include "platform/ostrel/libostrel.h"
#include "platform/prefs/preference_store.h"

namespace extension {

namespace {

using platform::netext::Error;

void fileLog(const std::string& line) { FileLogger::log("I", line); }

Error cancelledError() { return extensionError("The start was cancelled"); }

}  // namespace

PacketTunnelProvider::PacketTunnelProvider(ProviderEnvironment environment)
    : environment_(std::move(environment)) {}

// The start thread uses this object, so it is joined before anything is taken apart. Fields are
// moved out under the lock and the core is called without it, since core callbacks may need other
// locks or take time.
PacketTunnelProvider::~PacketTunnelProvider() {
    cancelStartTask();
    std::int64_t id;
    std::shared_ptr<ServicePlatformInterface> platformInterface;
    {
        std::lock_guard lock(mutex_);
        id = std::exchange(serviceID_, 0);
        platformInterface = std::move(platformInterface_);
    }
    // The core must be done with the callback record before it goes.
    if (id != 0) takeCoreText(ServiceClose(id));
    if (platformInterface) {
        platformInterface->stopInterfaceMonitor();
        platformInterface->detachProvider();
    }
}

std::int64_t PacketTunnelProvider::serviceID() const {
    std::lock_guard lock(mutex_);
    return serviceID_;
}

// Example: "\x1B[36mDEBUG x" loses the two lead bytes, then "36m", and "DEBUG x" matches. Without
// an 'm' only the two lead bytes are dropped. The match is case-sensitive and only at the start.
bool PacketTunnelProvider::isVerboseEngineLine(std::string_view line) {
    if (line.starts_with("\x1B[")) {
        line.remove_prefix(2);
        if (const auto m = line.find('m'); m != std::string_view::npos) line.remove_prefix(m + 1);
    }
    return line.starts_with("DEBUG") || line.starts_with("TRACE");
}

void PacketTunnelProvider::startTunnel(base::Json options, StartCompletion completion) {
    systemLog("[PacketTunnelProvider] startTunnel called");
    // A start still running from before would race this one for the same fields.
    cancelStartTask();
    ClearServiceError();
    auto resolved = SystemExtensionHandoff::resolve(options, protocolConfiguration());
    // A rejected hand-off completes right here on the entry thread; no start thread is created and
    // the fields keep their values.
    if (!resolved.ok()) {
        systemLog("[PacketTunnelProvider] rejected system extension handoff: " + resolved.error->description);
        completion(resolved.error);
        return;
    }
    // A new wait object for each start, so that the cancellation of an earlier start does not
    // carry over to this one.
    std::shared_ptr<AttemptWaits> waits = environment_.attemptWaits();
    {
        std::lock_guard lock(mutex_);
        handoff_ = *resolved.value;
        startWaits_ = waits;
    }
    // The thread holds its own reference to the waits because cancelStartTask moves the member
    // out. The completion runs on this thread, so a join returns only after the completion has
    // returned.
    startTask_ = std::thread([this, handoff = *resolved.value, waits, completion = std::move(completion)] {
        completion(prepareAndStart(handoff, *waits));
    });
}

// Does the work that is needed once per start, before the attempts: folders, core setup and the
// callback object. The first error ends the start without a retry; only startService repeats its
// steps.
std::optional<Error> PacketTunnelProvider::prepareAndStart(
    const std::optional<SystemExtensionHandoff>& handoff, AttemptWaits& waits) {
    fileLog("Starting tunnel");
    const auto container = environment_.container ? environment_.container() : std::nullopt;
    if (!container) {
        fileLog("Error: Failed to get App Group container");
        return extensionError("Failed to get App Group container");
    }
    const std::filesystem::path& basePath = *container;
    const std::filesystem::path workingPath = basePath / "working";
    if (handoff) {
        fileLog("System extension mode: working dir " + workingPath.string());
        // The rule sets are put in place before Setup, which receives the same working path.
        const std::size_t count =
            SystemExtensionHandoff::seedBundledRuleSets(environment_.resourceDirectory, workingPath);
        fileLog("System extension mode: " + std::to_string(count) + " bundled rule-set(s) in place");
    }
    if (auto error = checkLibostrelError(
            Setup(basePath.c_str(), workingPath.c_str(), environment_.temporaryDirectory.c_str(), 0, 0),
            "libostrel Setup"))
        return error;
    if (auto error = checkLibostrelError(RedirectStderr((basePath / "stderr.log").c_str()),
                                         "libostrel RedirectStderr"))
        return error;
    if (!handoff) SetMemoryLimit(1);

    std::shared_ptr<ServicePlatformInterface> platformInterface;
    {
        // An interface left by a failed start is used again; stopTunnel clears the field, so the
        // start after a stop creates a new one. The local shared_ptr keeps the object alive
        // throughout startService.
        std::lock_guard lock(mutex_);
        if (!platformInterface_)
            platformInterface_ = ServicePlatformInterface::create(this, environment_.pathMonitors);
        platformInterface = platformInterface_;
    }
    return startService(handoff, *platformInterface, waits);
}

std::optional<Error> PacketTunnelProvider::startService(const std::optional<SystemExtensionHandoff>& handoff,
                                                        ServicePlatformInterface& platformInterface,
                                                        AttemptWaits& waits) {
    std::optional<std::string> config;
    // With a hand-off its own configuration is used and the preference store is not consulted. The
    // text is read once, so all attempts of a start work from the same configuration.
    if (handoff) {
        config = handoff->config;
    } else if (auto store = environment_.userDefaults ? environment_.userDefaults() : nullptr) {
        config = store->getText(kConfigKey);
    }
    if (!config) {
        fileLog("Error: No configuration found");
        return extensionError("No configuration found");
    }

    // One attempt; `id` keeps a service it created even when the attempt failed.
    const auto attempt = [&](std::int64_t& id) -> std::optional<Error> {
        char* optionsText = nullptr;
        if (auto error =
                checkLibostrelError(GetTunnelOptions(config->c_str(), 1, &optionsText), "GetTunnelOptions")) {
            takeCoreText(optionsText);
            return error;
        }
        const auto options = takeCoreText(optionsText);
        if (!options) return extensionError("GetTunnelOptions returned no options");
        // Each attempt applies the network settings again and gets its descriptor anew. A negative
        // result counts as a failed attempt and is retried like the others.
        const std::int32_t fd = platformInterface.setUpTunnel(*options);
        if (fd < 0) return extensionError("setUpTunnel returned " + std::to_string(fd));
        // The id goes out through the reference before ServiceStart runs, so the loop can close a
        // service that was created but did not start.
        id = NewService(config->c_str(), fd, platformInterface.record());
        if (id <= 0) {
            const auto last = takeCoreText(LibostrelGetLastError());
            return extensionError("NewService returned " + std::to_string(id) + ": " +
                                  last.value_or("unknown error"));
        }
        return checkLibostrelError(ServiceStart(id), "ServiceStart");
    };

    for (int k = 1; k <= kAttempts; ++k) {
        // Catches a cancellation that came while the previous steps were running; one that comes
        // during the pause is reported by wait() below.
        if (waits.cancelled()) return cancelledError();
        std::int64_t id = 0;
        auto failure = attempt(id);
        if (!failure) {
            {
                std::lock_guard lock(mutex_);
                // Published only after ServiceStart succeeded: until then sleep and wake see 0 and
                // do nothing. A stop that arrives meanwhile joins this thread first and then finds
                // the id to close.
                serviceID_ = id;
            }
            fileLog("Service started successfully after " + std::to_string(k) + " attempt(s)");
            if (ServiceNeedWIFIState(id)) fileLog("WiFi state requested but not available");
            storeStatus("STARTED");
            return std::nullopt;
        }
        // A service left open would keep our callback record and its tunnel
        // descriptor in use behind the next attempt.
        if (id > 0) takeCoreText(ServiceClose(id));
        if (k == kAttempts) {
            fileLog("All " + std::to_string(kAttempts) + " attempts failed");
            return failure;
        }
        // The pause grows with the attempt: 500 ms after the first, 1500 ms after the third, 4500
        // ms after the ninth. The tenth failure returns above, so the pauses add up to 22.5 s at
        // most.
        const auto wait = kWaitStep * k;
        fileLog("Attempt " + std::to_string(k) + "/" + std::to_string(kAttempts) +
                " failed: " + failure->description + ", retrying...");
        fileLog("Waiting " + std::to_string(wait.count()) + "ms before attempt " + std::to_string(k + 1) +
                "/" + std::to_string(kAttempts));
        if (!waits.wait(wait)) return cancelledError();
    }
    return std::nullopt;  // not reached: the last attempt returns above
}

// Cancels before joining, otherwise the join would sit through the remaining pauses and attempts.
// The join is done without mutex_, which the start thread takes itself; holding it here would
// deadlock. With no start running, or on a second call, it does nothing.
void PacketTunnelProvider::cancelStartTask() {
    std::shared_ptr<AttemptWaits> waits;
    {
        std::lock_guard lock(mutex_);
        waits = std::move(startWaits_);
    }
    if (waits) waits->cancel();
    if (startTask_.joinable()) startTask_.join();
}

void PacketTunnelProvider::stopTunnel(platform::netext::StopReason reason, Done completion) {
    fileLog("Stopping tunnel, reason: " + std::to_string(static_cast<int>(reason)));
    // Nothing may be closed under a start that is still running.
    cancelStartTask();
    std::int64_t id;
    std::shared_ptr<ServicePlatformInterface> platformInterface;
    bool withHandoff;
    {
        std::lock_guard lock(mutex_);
        // Taking the id and leaving 0 means a repeated stop closes nothing twice, and a later
        // sleep or wake finds no service.
        id = std::exchange(serviceID_, 0);
        platformInterface = std::move(platformInterface_);
        withHandoff = handoff_.has_value();
    }
    if (id != 0) {
        // A close error is only logged; the monitor, the provider link and the stored status are
        // still dealt with.
        if (auto error = checkLibostrelError(ServiceClose(id), "ServiceClose"))
            fileLog("Error closing service: " + error->description);
    }
    if (platformInterface) {
        platformInterface->stopInterfaceMonitor();
        platformInterface->detachProvider();
        platformInterface.reset();
    }
    // Must come before the exit below, after which nothing more can be stored.
    storeStatus("STOPPED");
    if (withHandoff) {
        fileLog("System extension mode: exiting the extension process with the session");
        environment_.exitProcess(0);
        // Reached only when the environment's exitProcess returns, as a replacement in a test can.
        // The completion is not called on this path.
        return;
    }
    completion();
}

void PacketTunnelProvider::sleep(Done completion) {
    if (const std::int64_t id = serviceID(); id != 0) ServicePause(id);
    completion();
}

void PacketTunnelProvider::wake() {
    if (const std::int64_t id = serviceID(); id != 0) ServiceWake(id);
}

void PacketTunnelProvider::handleAppMessage(std::string message, Reply reply) {
    if (reply) reply(appMessageReply(message));
}

// The store is opened anew for each write. When there is none the status is silently dropped, and
// starting or stopping goes on.
void PacketTunnelProvider::storeStatus(const char* status) {
    if (auto store = environment_.userDefaults ? environment_.userDefaults() : nullptr)
        store->setText(kStatusKey, status);
}

}  // namespace extension
