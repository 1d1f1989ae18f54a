#pragma once
// A scriptable host for App's tests, on the host's end of a messenger pair:
// answers the core channel as a test sets it up, emits status events, serves a
// temporary container with "debug.log" and "working/rules", and records every
// core call with its arguments.
//
//   platform::toolkit::Engine engine(Engine::Mode::Headless);
//   testsupport::FakeHost host(engine.messenger());
//   host.fail("startOstrel", "START_ERROR", "denied");
//   host.setStatus("STARTED");   // sent now when App listens, and at every listen
//
// Until a test says otherwise it answers like a host with no tunnel running:
// both permission checks, startOstrel and stopOstrel true, getOstrelStatus the
// current status ("STOPPED" while none was set), getLogFilePath and getRuleSetDir
// the temporary paths, getDistributionChannel "appstore"; any other method is not
// implemented.
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/event_channel.h"
#include "platform/toolkit/method_channel.h"

namespace testsupport {

class FakeHost {
public:
    using EncodableValue = platform::toolkit::EncodableValue;
    using MethodCall = platform::toolkit::MethodCall;
    using MethodResult = platform::toolkit::MethodResult;
    // Answers one call, at once or later by keeping `result`.
    using Responder = std::function<void(const MethodCall& call, MethodResult result)>;

    static constexpr const char* kCoreChannel = "com.dravick.kestrune/core";
    static constexpr const char* kStatusChannel = "com.dravick.kestrune/status";

    explicit FakeHost(platform::toolkit::BinaryMessenger& hostEnd);
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // What `method` answers from now on.
    void answer(const std::string& method, EncodableValue value);
    void fail(const std::string& method, std::string code, std::string message, EncodableValue details = {});
    void notImplemented(const std::string& method);
    void respond(const std::string& method, Responder responder);

    // Sets the current status; a listener gets {"type": "status", "data": text} now and at each listen.
    void setStatus(std::string text);
    // Forgets the status: a listen then gets no event, getOstrelStatus answers "STOPPED".
    void clearStatus();
    // Sends an error event to the listener.
    void sendStatusError(std::string code, std::string message);
    bool listening() const { return sink_.active(); }
    int listenCount() const { return listens_; }
    int cancelCount() const { return cancels_; }

    // The temporary container and its files (the log file exists, empty at first).
    std::string containerDir() const;
    std::string logFilePath() const;
    std::string ruleSetDir() const;
    void appendLog(std::string_view text);

    // Every core call in arrival order.
    const std::vector<MethodCall>& calls() const { return calls_; }
    std::vector<MethodCall> callsTo(const std::string& method) const;
    std::size_t callCount(const std::string& method) const { return callsTo(method).size(); }
    void clearCalls() { calls_.clear(); }

private:
    void sendStatus();

    platform::toolkit::MethodChannel core_;
    platform::toolkit::EventChannel status_;
    QTemporaryDir dir_;
    std::map<std::string, Responder> responders_;
    std::vector<MethodCall> calls_;
    std::optional<std::string> currentStatus_;
    platform::toolkit::EventSink sink_;
    int listens_ = 0;
    int cancels_ = 0;
};

}  // namespace testsupport
