// The C entry points of the stand-in tunnel core.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/ostrel/core_config.h"
#include "platform/ostrel/core_thread.h"
#include "platform/ostrel/libostrel.h"

namespace platform::ostrel {
namespace {

// The numbers are what OstrelServiceState returns, with 0 kept for an unknown id, so they must not
// be renumbered. Moves go from Created to Started, then between Started and Paused; Closed can be
// reached from each of the others and is final.
enum class State : std::int32_t { Created = 1, Started = 2, Paused = 3, Closed = 4 };

// Records are closed but not erased, which lets ServiceStart and ServiceClose tell a closed id
// from an unknown one. The platform pointer is borrowed, not owned.
struct Service {
    std::string configText;  // fault counters of Start and Close are kept under it
    std::int32_t tunnelFd = -1;
    const PlatformInterface* platform = nullptr;
    bool needWifiState = false;
    std::map<std::string, FaultPlan> faults;
    State state = State::Created;
};

// The mutex is not recursive: giveText, recordError and fail lock it themselves, so entry points
// release it before calling them.
struct Core {
    std::mutex mutex;  // everything below; posts to the core thread happen under it
    std::set<char*> liveStrings;
    std::optional<std::string> lastError;
    std::int32_t memoryLimit = -1;
    // Keyed by the full text, so configurations that differ by one space are counted apart, while
    // services created from the same text share their counts.
    std::map<std::pair<std::string, std::string>, std::int64_t> callCounts;  // (config, operation)
    std::map<std::int64_t, Service> services;
    std::int64_t nextServiceId = 1;
    std::string basePath, workingPath, tempPath;
};

Core& core() {
    static Core instance;
    return instance;
}

// Allocates with malloc to match the free in FreeString, and copies the terminator too. The
// pointer is entered in liveStrings, without which FreeString would ignore it and the text would
// leak.
char* giveText(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) std::abort();
    std::memcpy(copy, text.c_str(), text.size() + 1);
    std::lock_guard lock(core().mutex);
    core().liveStrings.insert(copy);
    return copy;
}

// Keeps the error for LibostrelGetLastError.
void recordError(const std::string& message) {
    std::lock_guard lock(core().mutex);
    core().lastError = message;
}

// Records the error and hands it to the caller.
char* fail(const std::string& message) {
    recordError(message);
    return giveText(message);
}

// Counts the call; gives the injected failure's text when this call is to fail.
// Caller holds the core's mutex.
std::optional<std::string> injectedFault(const std::map<std::string, FaultPlan>& faults,
                                         const std::string& configText, const char* operationKey,
                                         const char* operationName) {
    // A new entry starts at zero, so the first call is 1, and calls count even when no fault is
    // planned. With the list [2, 4] for new_service, the third call passes and the fourth gives
    // "injected fault: NewService call 4".
    const std::int64_t call = ++core().callCounts[{configText, operationKey}];
    const auto plan = faults.find(operationKey);
    if (plan == faults.end() || !plan->second.fails(call)) return std::nullopt;
    return std::string("injected fault: ") + operationName + " call " + std::to_string(call);
}

void writeLog(const PlatformInterface* platform, const std::string& line) {
    if (platform && platform->writeLog) platform->writeLog(line.c_str());
}

std::string prefixed(std::int64_t id, const std::string& text) {
    return "INFO ostrel: service " + std::to_string(id) + " " + text;
}

std::optional<std::string> checkDirectory(const char* what, const char* path) {
    if (!path || !*path) return std::string(what) + " is missing";
    std::error_code ec;
    // The error_code form turns a failed lookup into a text instead of an exception that would
    // cross the C boundary.
    if (!std::filesystem::is_directory(path, ec))
        return std::string(what) + " \"" + path + "\" is not a directory";
    return std::nullopt;
}

// Does nothing when the id is unknown or the service is not in the expected state, so a repeated
// pause or a wake without a pause changes and logs nothing.
void switchSleep(std::int64_t serviceID, State from, State to, const char* text) {
    std::lock_guard lock(core().mutex);
    const auto it = core().services.find(serviceID);
    if (it == core().services.end() || it->second.state != from) return;
    it->second.state = to;
    const PlatformInterface* platform = it->second.platform;
    const std::string line = prefixed(serviceID, text);
    // The task holds copies, as it may run after the lock and the iterator are gone. Posting while
    // still locked keeps the log in the same order as the state changes.
    CoreThread::instance().post([platform, line] { writeLog(platform, line); });
}

}  // namespace
}  // namespace platform::ostrel

using namespace platform::ostrel;

extern "C" {

char* Setup(const char* basePath, const char* workingPath, const char* tempPath, int32_t, int32_t) {
    if (auto error = checkDirectory("base path", basePath)) return fail(*error);
    if (auto error = checkDirectory("temporary path", tempPath)) return fail(*error);
    if (!workingPath || !*workingPath) return fail("working path is missing");
    std::error_code ec;
    std::filesystem::create_directories(workingPath, ec);
    if (ec)
        return fail(std::string("cannot create working directory \"") + workingPath + "\": " + ec.message());
    std::lock_guard lock(core().mutex);
    core().basePath = basePath;
    core().workingPath = workingPath;
    core().tempPath = tempPath;
    return nullptr;
}

char* RedirectStderr(const char* path) {
    if (!path || !*path) return fail("standard error path is missing");
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::string("cannot open \"") + path + "\": " + std::strerror(errno));
    // dup2 makes descriptor 2 refer to the file, so the original can be closed; the duplicate does
    // not inherit O_CLOEXEC.
    const bool moved = ::dup2(fd, STDERR_FILENO) >= 0;
    // close may overwrite errno, so the reason for a dup2 failure is kept first.
    const int savedErrno = errno;
    ::close(fd);
    if (!moved) return fail(std::string("cannot redirect standard error: ") + std::strerror(savedErrno));
    return nullptr;
}

void SetMemoryLimit(int32_t enabled) {
    std::lock_guard lock(core().mutex);
    core().memoryLimit = enabled;
}

void ClearServiceError(void) {
    std::lock_guard lock(core().mutex);
    core().lastError.reset();
}

char* GetTunnelOptions(const char* configContent, int32_t format, char** options) {
    // Once there is a place for the result it is cleared before the other checks, so a later
    // refusal leaves null there instead of a stale pointer.
    if (!options) return fail("no place for the tunnel options");
    *options = nullptr;
    if (format != 1) return fail("unknown tunnel options format " + std::to_string(format));
    if (!configContent) return fail("configuration is missing");
    const std::string text(configContent);
    const auto parsed = parseCoreConfig(text);
    if (!parsed.config) return fail(parsed.error);
    std::optional<std::string> fault;
    {
        std::lock_guard lock(core().mutex);
        // Counted after parsing, so a refused configuration uses up no call number, and before the
        // tun check, so a configuration without a tun inbound does.
        fault = injectedFault(parsed.config->faults, text, "get_tunnel_options", "GetTunnelOptions");
    }
    if (fault) return fail(*fault);
    if (!parsed.config->tun) return fail("configuration has no tun inbound");
    *options = giveText(tunnelOptionsJson(*parsed.config->tun));
    return nullptr;
}

int64_t NewService(const char* configContent, int32_t tunnelFd, const PlatformInterface* platform) {
    if (!configContent) return (recordError("configuration is missing"), 0);
    const std::string text(configContent);
    const auto parsed = parseCoreConfig(text);
    if (!parsed.config) return (recordError(parsed.error), 0);
    std::string error;
    {
        std::lock_guard lock(core().mutex);
        if (auto fault = injectedFault(parsed.config->faults, text, "new_service", "NewService")) {
            error = *fault;
        } else if (!parsed.config->tun) {
            error = "configuration has no tun inbound";
        } else if (tunnelFd < 0) {
            error = "invalid tunnel descriptor " + std::to_string(tunnelFd);
        } else if (!platform) {
            error = "platform interface is missing";
        } else {
            // Ids start at 1 and are not reused, not even after OstrelResetTestState, so an old id
            // cannot reach a newer service.
            const std::int64_t id = core().nextServiceId++;
            core().services[id] = Service{
                text,          tunnelFd, platform, parsed.config->needWifiState, parsed.config->faults,
                State::Created};
            return id;
        }
    }
    recordError(error);
    return 0;
}

char* LibostrelGetLastError(void) {
    std::optional<std::string> error;
    {
        std::lock_guard lock(core().mutex);
        error = core().lastError;
    }
    return error ? giveText(*error) : nullptr;
}

char* ServiceStart(int64_t serviceID) {
    std::string error;
    {
        std::lock_guard lock(core().mutex);
        const auto it = core().services.find(serviceID);
        if (it == core().services.end()) {
            error = "unknown service " + std::to_string(serviceID);
        } else if (it->second.state != State::Created) {
            error = "service " + std::to_string(serviceID) +
                    (it->second.state == State::Closed ? " is closed" : " is already started");
        } else {
            Service& service = it->second;
            // A planned failure leaves the state at Created, so the same id can be started again.
            // An unknown id or a wrong state is refused earlier and uses up no call number.
            if (auto fault =
                    injectedFault(service.faults, service.configText, "service_start", "ServiceStart")) {
                error = *fault;
            } else {
                service.state = State::Started;
                const PlatformInterface* platform = service.platform;
                const std::int32_t fd = service.tunnelFd;
                // The platform pointer needs no null test here since NewService refuses a null
                // one, but the function pointers in it may be null. One task holds all three
                // steps, so no other task gets between the log lines and the monitor start.
                CoreThread::instance().post([serviceID, platform, fd] {
                    writeLog(platform, "DEBUG ostrel: service " + std::to_string(serviceID) +
                                           " takes tunnel descriptor " + std::to_string(fd));
                    writeLog(platform, prefixed(serviceID, "started"));
                    if (platform->startInterfaceMonitor) platform->startInterfaceMonitor(serviceID);
                });
                return nullptr;
            }
        }
    }
    return fail(error);
}

char* ServiceClose(int64_t serviceID) {
    std::string error;
    const PlatformInterface* platform = nullptr;
    bool monitorRunning = false;
    {
        // A unique_lock rather than a lock_guard, as the early return must unlock before fail
        // takes the same mutex.
        std::unique_lock lock(core().mutex);
        const auto it = core().services.find(serviceID);
        if (it == core().services.end()) {
            error = "unknown service " + std::to_string(serviceID);
        } else if (it->second.state == State::Closed) {
            error = "service " + std::to_string(serviceID) + " is already closed";
        }
        if (!error.empty()) {
            lock.unlock();
            return fail(error);
        }
        Service& service = it->second;
        if (auto fault = injectedFault(service.faults, service.configText, "service_close", "ServiceClose"))
            error = *fault;
        // Even an injected failure closes the service: the caller drops the record
        // afterwards, so no callback may reach it again.
        monitorRunning = service.state != State::Created;
        // Must come after monitorRunning is read, or a service that never started would look as if
        // its monitor ran. From here on pause, wake and interface updates find it Closed and post
        // nothing.
        service.state = State::Closed;
        platform = service.platform;
    }
    // Called with the mutex released: the platform callbacks run inside this wait and would
    // deadlock if they called an entry point that locks it. A service that was never started gets
    // no callback and no log line.
    CoreThread::instance().postAndWait([serviceID, platform, monitorRunning] {
        if (!monitorRunning) return;
        if (platform->stopInterfaceMonitor) platform->stopInterfaceMonitor(serviceID);
        writeLog(platform, prefixed(serviceID, "closed"));
    });
    return error.empty() ? nullptr : fail(error);
}

void ServicePause(int64_t serviceID) { switchSleep(serviceID, State::Started, State::Paused, "paused"); }

void ServiceWake(int64_t serviceID) { switchSleep(serviceID, State::Paused, State::Started, "woke"); }

bool ServiceNeedWIFIState(int64_t serviceID) {
    std::lock_guard lock(core().mutex);
    const auto it = core().services.find(serviceID);
    return it != core().services.end() && it->second.state != State::Closed && it->second.needWifiState;
}

void LibostrelUpdateDefaultInterface(int64_t serviceID, const char* interfaceName, int32_t interfaceIndex,
                                     bool isExpensive, bool isConstrained) {
    const std::string name = interfaceName ? interfaceName : "";
    std::string line;
    if (name.empty() && interfaceIndex == -1) {
        line = "INFO ostrel: no usable network";
    } else {
        // For example "en0", 4, true, false becomes "INFO ostrel: default interface en0 index 4
        // expensive true constrained false".
        line = "INFO ostrel: default interface " + name + " index " + std::to_string(interfaceIndex) +
               " expensive " + (isExpensive ? "true" : "false") + " constrained " +
               (isConstrained ? "true" : "false");
    }
    std::lock_guard lock(core().mutex);
    const auto it = core().services.find(serviceID);
    if (it == core().services.end()) return;
    // Updates before the start or after the close are dropped; a paused service still logs them.
    if (it->second.state != State::Started && it->second.state != State::Paused) return;
    const PlatformInterface* platform = it->second.platform;
    CoreThread::instance().post([platform, line] { writeLog(platform, line); });
}

void FreeString(char* text) {
    if (!text) return;
    {
        std::lock_guard lock(core().mutex);
        // Erased before the free: once freed, malloc may hand the same address to another thread,
        // whose entry would then be the one removed.
        if (core().liveStrings.erase(text) == 0) return;  // not ours, or given back twice
    }
    std::free(text);
}

int64_t OstrelLiveStringCount(void) {
    std::lock_guard lock(core().mutex);
    return static_cast<int64_t>(core().liveStrings.size());
}

int32_t OstrelMemoryLimit(void) {
    std::lock_guard lock(core().mutex);
    return core().memoryLimit;
}

int32_t OstrelServiceState(int64_t serviceID) {
    std::lock_guard lock(core().mutex);
    const auto it = core().services.find(serviceID);
    return it == core().services.end() ? 0 : static_cast<int32_t>(it->second.state);
}

// Services, their ids, texts not yet given back and the stored paths are left alone, so open
// services survive a reset.
void OstrelResetTestState(void) {
    std::lock_guard lock(core().mutex);
    core().callCounts.clear();
    core().lastError.reset();
    core().memoryLimit = -1;
}

}  // extern "C"
