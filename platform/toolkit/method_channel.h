#pragma once
// Method calls over a named channel with the standard method codec.
//
//   MethodChannel core(&engine.appMessenger(), "com.dravick.kestrune/core");
//   MethodReply r = co_await core.invoke("getOstrelStatus");
//
//   host.setMethodCallHandler([](const MethodCall& call, MethodResult result) {
//       if (call.method == "checkOstrelPermission") return result.success(true);
//       result.notImplemented();
//   });
//
// A channel is a light handle: copying or dropping it leaves the installed
// handler in place. Once its messenger is gone, invokeMethod drops the call
// without a reply and invoke answers not implemented; a call of invoke still
// waiting when the messenger goes answers kCallCancelledCode.
#include <QCoro/QCoroTask>
#include <functional>
#include <string>

#include "base/timers.h"
#include "platform/toolkit/binary_messenger.h"
#include "platform/toolkit/standard_codec.h"

namespace platform::toolkit {

// The answer side of one method call: copyable, answered once (later answers are
// ignored). Keep a copy to answer later; dropping every copy unanswered answers
// not implemented.
class MethodResult {
public:
    explicit MethodResult(BinaryReply reply) : reply_(std::move(reply)) {}
    void success(EncodableValue value = {}) const;
    void error(std::string code, std::string message, EncodableValue details = {}) const;
    void notImplemented() const;
    void reply(const MethodReply& reply) const;
    bool answered() const { return reply_.answered(); }

private:
    BinaryReply reply_;
};

using MethodCallHandler = std::function<void(const MethodCall& call, MethodResult result)>;
using MethodReplyCallback = std::function<void(const MethodReply& reply)>;

// A call the other end leaves unanswered for this long answers kCallTimeoutCode.
inline constexpr base::Millis kDefaultCallLimit{30000};
inline constexpr const char* kCallTimeoutCode = "TIMEOUT";
// The error a task awaiting a call gets when the messenger goes away before the answer.
inline constexpr const char* kCallCancelledCode = "CANCELLED";

class MethodChannel {
public:
    MethodChannel(BinaryMessenger* messenger, std::string name);

    const std::string& name() const { return name_; }

    // Calls `method`; `onReply` (optional) runs on a later turn with the answer, or
    // with the error kCallTimeoutCode once `limit` passed without one (a later
    // answer is then dropped).
    void invokeMethod(const std::string& method, EncodableValue arguments = {},
                      MethodReplyCallback onReply = {}, base::Millis limit = kDefaultCallLimit) const;
    // The same as a task.
    QCoro::Task<MethodReply> invoke(std::string method, EncodableValue arguments = EncodableValue(),
                                    base::Millis limit = kDefaultCallLimit) const;

    // Installs (replacing any) or, with an empty handler, removes the call handler.
    // A handler that throws answers the error "error" with the exception's text.
    void setMethodCallHandler(MethodCallHandler handler) const;

private:
    QPointer<BinaryMessenger> messenger_;
    std::string name_;
};

}  // namespace platform::toolkit
