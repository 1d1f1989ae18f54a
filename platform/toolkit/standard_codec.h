#pragma once
// The standard message codec and the standard method codec on top of it.
//
// Message layout: one value, written as a type byte followed by its payload.
//
//   type  kind           payload
//   0     null           -
//   1     true           -
//   2     false          -
//   3     int32          4 bytes, little-endian
//   4     int64          8 bytes, little-endian
//   6     double         padding to a multiple of 8, then 8 bytes IEEE 754, little-endian
//   7     UTF-8 text     size, then that many bytes
//   8     byte list      size, then that many bytes
//   9     int32 list     size, padding to a multiple of 4, then size * 4 bytes
//   10    int64 list     size, padding to a multiple of 8, then size * 8 bytes
//   11    double list    size, padding to a multiple of 8, then size * 8 bytes
//   12    list           size, then size values
//   13    map            size, then size pairs of key value, value value
//
// A size is one byte when below 254; 254 is followed by a 2-byte and 255 by a
// 4-byte little-endian size. Padding bytes are zero and counted from the first
// byte of the message, so numeric payloads stay aligned when the buffer is.
// Type 5 (an integer as hexadecimal text) and 14 (float lists) are not used and
// decode as errors. A message holds exactly one value; an empty message is null.
//
// Method call: the method name as a text value, then the arguments value.
// Reply envelope: 0 then the result value (success); 1 then the error code
// (text), the message (text or null) and the details (any value), optionally
// followed by a stack trace (text or null) that is dropped; an empty reply means
// the method is not implemented.
//
// Decoding never throws: malformed bytes give an error value.
#include <span>
#include <string>

#include "base/result.h"
#include "platform/toolkit/encodable_value.h"

namespace platform::toolkit {

// Nesting of lists and maps allowed when decoding, so that hostile input
// cannot exhaust the stack.
inline constexpr int kMaxDecodeDepth = 256;

// Error code of a reply whose bytes could not be decoded.
inline constexpr const char* kDecodeErrorCode = "decode_error";

Bytes encodeMessage(const EncodableValue& value);
base::Result<EncodableValue> decodeMessage(std::span<const std::uint8_t> bytes);

struct MethodCall {
    std::string method;
    EncodableValue arguments;
};

struct MethodError {
    std::string code;
    std::string message;
    EncodableValue details;
    friend bool operator==(const MethodError&, const MethodError&) = default;
};

// What a method call answered: a value, an error, or not implemented.
class MethodReply {
public:
    enum class Kind { Success, Error, NotImplemented };

    static MethodReply success(EncodableValue value = {});
    static MethodReply failure(std::string code, std::string message, EncodableValue details = {});
    static MethodReply failure(MethodError error);
    static MethodReply notImplemented();

    Kind kind() const { return kind_; }
    bool isSuccess() const { return kind_ == Kind::Success; }
    bool isError() const { return kind_ == Kind::Error; }
    bool isNotImplemented() const { return kind_ == Kind::NotImplemented; }
    // The result value (null unless a success).
    const EncodableValue& value() const { return value_; }
    // The error (empty unless an error).
    const MethodError& error() const { return error_; }

    std::string debugString() const;

private:
    Kind kind_ = Kind::NotImplemented;
    EncodableValue value_;
    MethodError error_;
};

Bytes encodeMethodCall(const MethodCall& call);
base::Result<MethodCall> decodeMethodCall(std::span<const std::uint8_t> bytes);

// Success and error become envelopes, not implemented the empty reply.
Bytes encodeReply(const MethodReply& reply);
// A reply that cannot be decoded becomes the error kDecodeErrorCode with the reason.
MethodReply decodeReply(std::span<const std::uint8_t> bytes);

}  // namespace platform::toolkit
