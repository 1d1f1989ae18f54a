/*
 * Translates values, method calls and replies to bytes and back. Writer appends to a buffer and
 * Reader walks a span; both recurse through lists and maps, and their rules for type bytes, sizes
 * and padding must stay mirror images. A call is two values back to back, while a reply starts
 * with an envelope byte, or is empty when not implemented. Decoding checks each length against the
 * bytes left and reports the first fault as a failed result or, for replies, as an error reply.
 */
#include "platform/toolkit/standard_codec.h"

#include <bit>
#include <cstring>

namespace platform::toolkit {

namespace {

// The byte in front of every value. These numbers are the wire format, so both ends must agree on
// them; 5 is not assigned and decodes as an unknown type.
enum Type : std::uint8_t {
    kNull = 0,
    kTrue = 1,
    kFalse = 2,
    kInt32 = 3,
    kInt64 = 4,
    kDouble = 6,
    kString = 7,
    kByteList = 8,
    kInt32List = 9,
    kInt64List = 10,
    kDoubleList = 11,
    kList = 12,
    kMap = 13,
};

static_assert(std::endian::native == std::endian::little, "the codec copies numbers in host order");

// Padding is counted from the start of the buffer, so the buffer must begin where the message
// begins. In a success reply holding a double, the envelope is byte 0, the type byte 1, padding
// fills bytes 2 to 7 and the number takes 8 to 15.
class Writer {
public:
    explicit Writer(Bytes& out) : out_(out) {}

    void byte(std::uint8_t b) { out_.push_back(b); }
    void raw(const void* data, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        out_.insert(out_.end(), p, p + n);
    }
    template <typename T>
    void number(T v) {
        raw(&v, sizeof v);
    }
    // Short sizes take one byte; 254 and 255 announce a 16-bit or 32-bit size. So 253 is written
    // as FD, 300 as FE 2C 01 and 70000 as FF 70 11 01 00.
    void size(std::size_t n) {
        if (n < 254) {
            byte(static_cast<std::uint8_t>(n));
        } else if (n <= 0xFFFF) {
            byte(254);
            number(static_cast<std::uint16_t>(n));
        } else {
            byte(255);
            number(static_cast<std::uint32_t>(n));
        }
    }
    void align(std::size_t to) {
        while (out_.size() % to) byte(0);
    }
    // The padding follows the count and is written for an empty list too, because Reader skips it
    // before looking at the count. An empty 64-bit list at the start of a message thus takes 8
    // bytes: type, count and six zeros.
    template <typename T>
    void numbers(std::uint8_t type, const std::vector<T>& list) {
        byte(type);
        size(list.size());
        align(sizeof(T));
        if (!list.empty()) raw(list.data(), list.size() * sizeof(T));
    }

    // The alternative held by the variant selects the write overload; lists and maps come back
    // here for each element, so every element carries its own type byte.
    void value(const EncodableValue& v) {
        std::visit([this](const auto& x) { write(x); }, v.variant());
    }

private:
    void write(std::monostate) { byte(kNull); }
    void write(bool b) { byte(b ? kTrue : kFalse); }
    void write(std::int32_t i) {
        byte(kInt32);
        number(i);
    }
    // Single integers are not padded, unlike doubles and number lists; Reader relies on the same
    // distinction.
    void write(std::int64_t i) {
        byte(kInt64);
        number(i);
    }
    void write(double d) {
        byte(kDouble);
        align(8);
        number(d);
    }
    // The size counts bytes, not characters, and no terminator is written.
    void write(const std::string& s) {
        byte(kString);
        size(s.size());
        raw(s.data(), s.size());
    }
    void write(const Bytes& b) {
        byte(kByteList);
        size(b.size());
        raw(b.data(), b.size());
    }
    void write(const std::vector<std::int32_t>& l) { numbers(kInt32List, l); }
    void write(const std::vector<std::int64_t>& l) { numbers(kInt64List, l); }
    void write(const std::vector<double>& l) { numbers(kDoubleList, l); }
    void write(const EncodableList& l) {
        byte(kList);
        size(l.size());
        for (const auto& item : l) value(item);
    }
    // Entries are written as key then value, in the map's own iteration order.
    void write(const EncodableMap& m) {
        byte(kMap);
        size(m.size());
        for (const auto& [key, item] : m) {
            value(key);
            value(item);
        }
    }

    Bytes& out_;
};

// Reads values; the first fault is kept in error_ and every read after it fails.
class Reader {
public:
    // Keeps only a view, so the bytes must outlive the reader.
    explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}

    bool atEnd() const { return pos_ == in_.size(); }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    std::size_t position() const { return pos_; }

    bool byte(std::uint8_t& out) {
        if (!need(1)) return false;
        out = in_[pos_++];
        return true;
    }

    // Reads one value with everything nested in it. On false, the output must not be used and
    // error() tells why.
    bool value(EncodableValue& out, int depth = 0) {
        std::uint8_t type = 0;
        // Remembered because byte() moves on, and the message for an unknown type names the place
        // of the type byte itself.
        std::size_t at = pos_;
        if (!byte(type)) return false;
        switch (type) {
            case kNull:
                out = EncodableValue();
                return true;
            case kTrue:
                out = true;
                return true;
            case kFalse:
                out = false;
                return true;
            case kInt32:
                return scalar<std::int32_t>(out);
            case kInt64:
                return scalar<std::int64_t>(out);
            case kDouble:
                return align(8) && scalar<double>(out);
            case kString: {
                std::string s;
                if (!blob(s)) return false;
                out = std::move(s);
                return true;
            }
            case kByteList: {
                Bytes b;
                if (!blob(b)) return false;
                out = std::move(b);
                return true;
            }
            case kInt32List:
                return numbers<std::int32_t>(out);
            case kInt64List:
                return numbers<std::int64_t>(out);
            case kDoubleList:
                return numbers<double>(out);
            case kList:
            // Bounds the recursion, so a deeply nested message cannot exhaust the stack. The
            // outermost container has depth 0, so exactly kMaxDecodeDepth levels of containers are
            // accepted; plain values inside the innermost one are still read.
            case kMap:
                if (depth >= kMaxDecodeDepth)
                    return fail("nesting deeper than " + std::to_string(kMaxDecodeDepth));
                return type == kList ? list(out, depth) : map(out, depth);
            default:
                return fail("unknown type " + std::to_string(type) + " at byte " + std::to_string(at));
        }
    }

private:
    // Always returns false, so callers can report and leave in one statement. Later faults do not
    // overwrite the first.
    bool fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return false;
    }
    bool need(std::size_t n) {
        if (failed()) return false;
        // Subtracting is sound because pos_ never passes the end; adding a huge n to pos_ could
        // wrap round and pass the check.
        if (in_.size() - pos_ < n) return fail("truncated at byte " + std::to_string(pos_));
        return true;
    }
    template <typename T>
    bool number(T& out) {
        if (!need(sizeof(T))) return false;
        // Copied rather than read through a cast pointer, as integers may start at any byte
        // offset.
        std::memcpy(&out, in_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    template <typename T>
    bool scalar(EncodableValue& out) {
        T v{};
        if (!number(v)) return false;
        out = v;
        return true;
    }
    bool align(std::size_t to) {
        // The outer remainder turns a full step into none: for 8, position 13 gives a pad of 3,
        // and position 16 gives 0 instead of 8. The skipped bytes are not checked for zero.
        std::size_t pad = (to - pos_ % to) % to;
        if (!need(pad)) return false;
        pos_ += pad;
        return true;
    }
    // Accepts a longer form than needed, such as 254 followed by a 16-bit 5, which reads as 5.
    bool size(std::size_t& out) {
        std::uint8_t first = 0;
        if (!byte(first)) return false;
        if (first < 254) {
            out = first;
        } else if (first == 254) {
            std::uint16_t n = 0;
            if (!number(n)) return false;
            out = n;
        } else {
            std::uint32_t n = 0;
            if (!number(n)) return false;
            out = n;
        }
        return true;
    }
    template <typename Blob>
    bool blob(Blob& out) {
        std::size_t n = 0;
        // The length is checked before assign, so a false one cannot cause a large allocation.
        if (!size(n) || !need(n)) return false;
        const auto* p = in_.data() + pos_;
        out.assign(p, p + n);
        pos_ += n;
        return true;
    }
    template <typename T>
    bool numbers(EncodableValue& out) {
        std::size_t n = 0;
        if (!size(n) || !align(sizeof(T))) return false;
        // Divides instead of multiplying, so a large count cannot overflow. With 20 bytes left,
        // 64-bit numbers allow a count of 2, and 3 fails before the vector is allocated.
        if ((in_.size() - pos_) / sizeof(T) < n) return fail("truncated at byte " + std::to_string(pos_));
        std::vector<T> list(n);
        if (n) std::memcpy(list.data(), in_.data() + pos_, n * sizeof(T));
        pos_ += n * sizeof(T);
        out = std::move(list);
        return true;
    }
    bool list(EncodableValue& out, int depth) {
        std::size_t n = 0;
        if (!size(n)) return false;
        // Every item takes at least one byte: a count beyond the rest is a lie,
        // and must not reserve memory for it.
        if (n > in_.size() - pos_) return fail("list of " + std::to_string(n) + " items exceeds the message");
        EncodableList items;
        items.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            EncodableValue item;
            if (!value(item, depth + 1)) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    bool map(EncodableValue& out, int depth) {
        std::size_t n = 0;
        if (!size(n)) return false;
        // A key and its value take at least one byte each, so 7 remaining bytes allow at most 3
        // entries.
        if (n > (in_.size() - pos_) / 2)
            return fail("map of " + std::to_string(n) + " entries exceeds the message");
        EncodableMap entries;
        for (std::size_t i = 0; i < n; ++i) {
            EncodableValue key, item;
            if (!value(key, depth + 1) || !value(item, depth + 1)) return false;
            // When a key occurs twice, the later entry wins. Keys may be of any type, not just
            // text.
            entries.insert_or_assign(std::move(key), std::move(item));
        }
        out = std::move(entries);
        return true;
    }

    std::span<const std::uint8_t> in_;
    // Next byte to read; it moves only after need() or an equal check has passed, so it stays
    // within in_.
    std::size_t pos_ = 0;
    std::string error_;
};

// Meant for use right after a read returned false, when the reader's error is set.
template <typename T>
base::Result<T> failure(const Reader& reader) {
    return base::Result<T>::failure(reader.error());
}

}  // namespace

Bytes encodeMessage(const EncodableValue& value) {
    Bytes out;
    Writer(out).value(value);
    return out;
}

base::Result<EncodableValue> decodeMessage(std::span<const std::uint8_t> bytes) {
    // An empty message counts as null, although encodeMessage writes null as one type byte.
    if (bytes.empty()) return EncodableValue();
    Reader reader(bytes);
    EncodableValue value;
    if (!reader.value(value)) return failure<EncodableValue>(reader);
    if (!reader.atEnd())
        return base::Result<EncodableValue>::failure("trailing bytes after byte " +
                                                     std::to_string(reader.position()));
    return value;
}

MethodReply MethodReply::success(EncodableValue value) {
    MethodReply r;
    r.kind_ = Kind::Success;
    r.value_ = std::move(value);
    return r;
}

MethodReply MethodReply::failure(std::string code, std::string message, EncodableValue details) {
    return failure(MethodError{std::move(code), std::move(message), std::move(details)});
}

MethodReply MethodReply::failure(MethodError error) {
    MethodReply r;
    r.kind_ = Kind::Error;
    r.error_ = std::move(error);
    return r;
}

MethodReply MethodReply::notImplemented() { return MethodReply(); }

std::string MethodReply::debugString() const {
    switch (kind_) {
        case Kind::Success:
            return "success(" + value_.debugString() + ")";
        case Kind::Error:
            return "error(" + error_.code + ", " + error_.message + ", " + error_.details.debugString() + ")";
        case Kind::NotImplemented:
            break;
    }
    return "not implemented";
}

// One writer serves both values, so padding in the arguments depends on the length of the name.
// With "stop" the name takes 6 bytes, a double's type byte is byte 6, one zero follows and the
// number starts at 8.
Bytes encodeMethodCall(const MethodCall& call) {
    Bytes out;
    Writer w(out);
    w.value(EncodableValue(call.method));
    w.value(call.arguments);
    return out;
}

base::Result<MethodCall> decodeMethodCall(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    EncodableValue name;
    MethodCall call;
    // The arguments must be present even when null, and an empty message fails here as truncated.
    if (!reader.value(name) || !reader.value(call.arguments)) return failure<MethodCall>(reader);
    const auto* method = name.getIf<std::string>();
    if (!method) return base::Result<MethodCall>::failure("method name is not a text");
    if (!reader.atEnd()) return base::Result<MethodCall>::failure("trailing bytes after the method call");
    call.method = *method;
    return call;
}

Bytes encodeReply(const MethodReply& reply) {
    Bytes out;
    Writer w(out);
    switch (reply.kind()) {
        case MethodReply::Kind::Success:
            w.byte(0);
            w.value(reply.value());
            break;
        case MethodReply::Kind::Error:
            w.byte(1);
            w.value(EncodableValue(reply.error().code));
            w.value(EncodableValue(reply.error().message));
            w.value(reply.error().details);
            break;
        // Leaves the buffer empty. A success with a null value is still two bytes, so the two
        // cannot be confused.
        case MethodReply::Kind::NotImplemented:
            break;
    }
    return out;
}

// Has no failed result of its own: malformed bytes become an error reply with kDecodeErrorCode, so
// callers handle them like an error from the other end.
MethodReply decodeReply(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return MethodReply::notImplemented();
    auto broken = [](const std::string& why) {
        return MethodReply::failure(kDecodeErrorCode, "malformed reply: " + why);
    };
    Reader reader(bytes);
    std::uint8_t tag = 0;
    // Cannot fail, because the empty message has already been answered above.
    reader.byte(tag);
    if (tag == 0) {
        EncodableValue value;
        if (!reader.value(value)) return broken(reader.error());
        if (!reader.atEnd()) return broken("trailing bytes after the result");
        return MethodReply::success(std::move(value));
    }
    if (tag != 1) return broken("unknown envelope " + std::to_string(tag));
    EncodableValue code, message, details;
    if (!reader.value(code) || !reader.value(message) || !reader.value(details))
        return broken(reader.error());
    // Some senders may add a fourth value, a stack trace. It must be null or text and is then
    // dropped; encodeReply writes only three.
    if (!reader.atEnd()) {
        EncodableValue trace;
        if (!reader.value(trace)) return broken(reader.error());
        if (!trace.isNull() && !trace.is<std::string>()) return broken("stack trace is not a text");
        if (!reader.atEnd()) return broken("trailing bytes after the error");
    }
    const auto* codeText = code.getIf<std::string>();
    if (!codeText) return broken("error code is not a text");
    // The message may be null and then becomes an empty text, whereas the code must be text.
    if (!message.isNull() && !message.is<std::string>()) return broken("error message is not a text");
    const auto* messageText = message.getIf<std::string>();
    return MethodReply::failure(*codeText, messageText ? *messageText : std::string(), std::move(details));
}

}  // namespace platform::toolkit
