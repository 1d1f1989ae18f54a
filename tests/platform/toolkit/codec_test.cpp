/*
 * Checks the binary codec for values, method calls and replies. Round trips show that decoding
 * undoes encoding, while fixed byte sequences pin the layout itself, because a mistake made alike
 * in both directions would survive a round trip. Malformed, truncated, oversized and random input
 * has to come back as an error and not as a crash or a half-read value. Comparisons rely on values
 * being equal only when kind and bit pattern match, which is also what lets doubles such as NaN
 * serve as map keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/toolkit/standard_codec.h"

using namespace platform::toolkit;

namespace {

// Builds a message from numbers and characters mixed freely, keeping the low eight bits of each.
Bytes hex(std::initializer_list<int> bytes) {
    Bytes out;
    for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

// A decoding failure is reported here with the value that caused it. The caller then gets a
// placeholder text, so the missing result is not read and the test can go on to its other values.
EncodableValue roundTrip(const EncodableValue& v) {
    auto decoded = decodeMessage(encodeMessage(v));
    EXPECT_TRUE(decoded.ok()) << decoded.error() << " for " << v.debugString();
    return decoded.ok() ? *decoded : EncodableValue("<failed>");
}

// One map that holds each kind the codec writes, with containers and typed arrays as keys too.
// Nesting it moves aligned payloads to different offsets, and it also serves as the seed for the
// random test.
EncodableValue everyKind() {
    return EncodableMap{
        {nullptr, true},
        {false, std::int32_t{-7}},
        {std::int64_t{1} << 40, 2.5},
        {"text", "héllo 世界"},
        {EncodableList{1, "x"}, Bytes{0, 1, 255}},
        {EncodableMap{{"k", 1}}, std::vector<std::int32_t>{1, -2, 3}},
        {std::vector<std::int64_t>{std::numeric_limits<std::int64_t>::min()},
         std::vector<double>{0.5, -1e300}},
    };
}

}  // namespace

TEST(StandardCodec, RoundTripsEveryKind) {
    // Longer than 65535, so its size needs the four-byte form; the 300-byte array below covers the
    // two-byte form.
    std::string longText(70000, 'a');
    // The text with a zero inside is given its length of 10, since a plain literal would stop at
    // the zero. NaN can be in this list because equality compares bit patterns; as an ordinary
    // double it would differ from itself.
    const std::vector<EncodableValue> values = {
        EncodableValue(),
        true,
        false,
        std::int32_t{0},
        std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max(),
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::int64_t>::max(),
        0.0,
        -0.0,
        std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::denorm_min(),
        "",
        "héllo 世界 🚀",
        std::string("nul\0inside", 10),
        longText,
        Bytes{},
        Bytes(300, 0xAB),
        std::vector<std::int32_t>{},
        std::vector<std::int32_t>{std::numeric_limits<std::int32_t>::min(), 0, 1},
        std::vector<std::int64_t>{-1, std::int64_t{1} << 62},
        std::vector<double>{1.5, -0.0, 1e-300},
        EncodableList{},
        EncodableList{EncodableValue(), 1, "two", EncodableList{3.0}},
        EncodableMap{},
        everyKind(),
        EncodableList{everyKind(), everyKind()},
    };
    for (const auto& v : values) EXPECT_EQ(roundTrip(v), v) << v.debugString();
    // Width of integers is kept.
    EXPECT_TRUE(roundTrip(std::int64_t{5}).is<std::int64_t>());
    EXPECT_TRUE(roundTrip(std::int32_t{5}).is<std::int32_t>());
    // The sign is looked at directly, because as plain doubles -0.0 and 0.0 compare equal.
    EXPECT_TRUE(std::signbit(*roundTrip(-0.0).getIf<double>()));
}

TEST(StandardCodec, ByteLayout) {
    struct Case {
        EncodableValue value;
        Bytes bytes;
    };
    // Numbers are little-endian, so 0x01020304 is written as 4, 3, 2, 1. Alignment counts from the
    // start of the message, not of the value: in the list case the type byte of 2.0 is at offset
    // 3, zeros fill 4 to 7 and the payload takes 8 to 15. A lone 64-bit integer gets no padding,
    // unlike a double.
    const std::vector<Case> cases = {
        {EncodableValue(), hex({0})},
        {true, hex({1})},
        {false, hex({2})},
        {std::int32_t{0x01020304}, hex({3, 4, 3, 2, 1})},
        {std::int64_t{-2}, hex({4, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})},
        {1.0, hex({6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f})},  // padded to byte 8
        {"ab", hex({7, 2, 'a', 'b'})},
        {Bytes{9}, hex({8, 1, 9})},
        {std::vector<std::int32_t>{1}, hex({9, 1, 0, 0, 1, 0, 0, 0})},  // payload at byte 4
        {std::vector<std::int64_t>{1}, hex({10, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0})},
        {EncodableList{true, 2.0}, hex({12, 2, 1, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40})},
        {EncodableMap{{"a", nullptr}}, hex({13, 1, 7, 1, 'a', 0})},
    };
    // Tests both directions separately, so a failure tells whether the writer or the reader
    // departs from the layout.
    for (const auto& c : cases) {
        EXPECT_EQ(encodeMessage(c.value), c.bytes) << c.value.debugString();
        auto back = decodeMessage(c.bytes);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(*back, c.value);
    }
    // Size prefixes: one byte below 254, then 254 + 2 bytes, then 255 + 4 bytes.
    auto prefix = [](std::size_t n) {
        // The first byte is the type, so the slice starts after it and takes up to five bytes, the
        // longest size prefix.
        auto b = encodeMessage(std::string(n, 'x'));
        return Bytes(b.begin() + 1,
                     b.begin() + 1 + static_cast<std::ptrdiff_t>(std::min<std::size_t>(5, b.size() - 1)));
    };
    EXPECT_EQ(prefix(253)[0], 253);
    auto twoBytes = prefix(254), twoBytesMax = prefix(65535);
    // A length of 254 no longer fits in one byte because 254 is itself the marker: the marker
    // comes first, then 254 and 0 as the low and high bytes.
    EXPECT_EQ(Bytes(twoBytes.begin(), twoBytes.begin() + 3), hex({254, 254, 0}));
    EXPECT_EQ(Bytes(twoBytesMax.begin(), twoBytesMax.begin() + 3), hex({254, 0xff, 0xff}));
    // 65536 is the first length beyond two bytes: the marker 255, then 0, 0, 1, 0.
    EXPECT_EQ(prefix(65536), hex({255, 0, 0, 1, 0}));
    EXPECT_EQ(decodeMessage(Bytes{}).value(), EncodableValue());  // the empty message is null
}

TEST(StandardCodec, MapKeysOfAnyKindInTotalOrder) {
    EncodableMap m;
    m[2.0] = "double";
    m[std::int32_t{2}] = "int32";
    m[std::int64_t{2}] = "int64";
    m[std::numeric_limits<double>::quiet_NaN()] = "nan";
    m[-0.0] = "negative zero";
    m[0.0] = "zero";
    m[EncodableList{1}] = "list";
    EXPECT_EQ(m.size(), 7u);  // distinct kinds and bit patterns stay apart
    // Finding the entry again needs an order in which NaN equals itself. With the usual comparison
    // of doubles it has no place in a sorted map.
    EXPECT_EQ(m[std::numeric_limits<double>::quiet_NaN()], EncodableValue("nan"));
    EXPECT_EQ(roundTrip(m), EncodableValue(m));
    EXPECT_LT(EncodableValue(-0.0), EncodableValue(0.0));
    // A list that is the beginning of another sorts before it.
    EXPECT_LT(EncodableValue(EncodableList{1}), EncodableValue(EncodableList{1, 0}));
    EncodableValue status = EncodableMap{{"type", "status"}, {"data", "STARTED"}};
    ASSERT_NE(status.find("data"), nullptr);
    EXPECT_EQ(*status.find("data"), EncodableValue("STARTED"));
    EXPECT_EQ(status.find("missing"), nullptr);
}

TEST(StandardCodec, MalformedMessagesAreErrors) {
    // Each pair 12, 1 opens a list with one element. This makes one level more than the limit,
    // around a null.
    Bytes deep;
    for (int i = 0; i <= kMaxDecodeDepth; ++i) deep.insert(deep.end(), {12, 1});
    deep.push_back(0);
    // The same with exactly the permitted number of levels, which has to decode, so the limit is
    // pinned from both sides.
    Bytes deepEnough;
    for (int i = 0; i < kMaxDecodeDepth; ++i) deepEnough.insert(deepEnough.end(), {12, 1});
    deepEnough.push_back(0);
    // The huge counts claim up to 4294967295 entries with hardly a byte behind them, so a count
    // must not be trusted for reserving memory. The trailing-bytes case is a complete null with
    // one byte too many: a message has to be used up entirely.
    const std::vector<std::pair<const char*, Bytes>> bad = {
        {"unknown type", hex({5, 0})},
        {"float list is not used", hex({14, 0})},
        {"type 200", hex({200})},
        {"truncated int32", hex({3, 1, 2})},
        {"truncated double padding", hex({6, 0, 0})},
        {"text longer than the message", hex({7, 5, 'a'})},
        {"truncated 2-byte size", hex({7, 254, 1})},
        {"truncated 4-byte size", hex({8, 255, 1, 0})},
        {"huge list count", hex({12, 255, 0xff, 0xff, 0xff, 0xff, 0})},
        {"huge map count", hex({13, 255, 0xff, 0xff, 0xff, 0x7f})},
        {"huge int64 list", hex({10, 255, 0xff, 0xff, 0xff, 0xff, 0, 0})},
        {"map missing its value", hex({13, 1, 0})},
        {"trailing bytes", hex({0, 0})},
        {"too deep", deep},
    };
    for (const auto& [what, bytes] : bad) {
        auto r = decodeMessage(bytes);
        EXPECT_FALSE(r.ok()) << what;
        EXPECT_FALSE(r.error().empty()) << what;
    }
    EXPECT_TRUE(decodeMessage(deepEnough).ok());
}

TEST(StandardMethodCodec, CallsAndReplies) {
    MethodCall call{"startOstrel", EncodableMap{{"config", "{}"}}};
    // A call is two values in a row, the name as a text and then the arguments. In the last bad
    // case below, 7, 1, 'm' is the name, 0 the null arguments and the final 0 is left over.
    auto back = decodeMethodCall(encodeMethodCall(call));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->method, "startOstrel");
    EXPECT_EQ(back->arguments, call.arguments);
    EXPECT_FALSE(decodeMethodCall(encodeMessage(5)).ok());         // no method name
    EXPECT_FALSE(decodeMethodCall(hex({3, 1, 0, 0, 0, 0})).ok());  // name is not a text
    EXPECT_FALSE(decodeMethodCall(hex({7, 1, 'm', 0, 0})).ok());   // trailing bytes

    auto success = decodeReply(encodeReply(MethodReply::success(EncodableList{1, 2})));
    ASSERT_TRUE(success.isSuccess());
    EXPECT_EQ(success.value(), EncodableValue(EncodableList{1, 2}));

    auto error =
        decodeReply(encodeReply(MethodReply::failure("NO_MANAGER", "Ostrel manager not initialized", 7)));
    ASSERT_TRUE(error.isError());
    EXPECT_EQ(error.error(), (MethodError{"NO_MANAGER", "Ostrel manager not initialized", 7}));

    // Not implemented is the absence of any bytes, so it cannot be confused with a successful
    // null, which is 0, 0.
    EXPECT_TRUE(encodeReply(MethodReply::notImplemented()).empty());
    EXPECT_TRUE(decodeReply(Bytes{}).isNotImplemented());

    // A null message and a trailing stack trace are accepted.
    auto withTrace = decodeReply(hex({1, 7, 1, 'E', 0, 0, 7, 2, 'a', 't'}));
    ASSERT_TRUE(withTrace.isError()) << withTrace.debugString();
    EXPECT_EQ(withTrace.error(), (MethodError{"E", "", EncodableValue()}));
}

TEST(StandardMethodCodec, MalformedRepliesAreDecodingErrors) {
    // Unlike the other decoders, decodeReply has no separate failure result. Malformed bytes
    // become an ordinary error reply with its own code, so callers handle them like any other
    // error.
    const std::vector<Bytes> bad = {
        hex({2}),                               // unknown envelope
        hex({0}),                               // success without a value
        hex({0, 3, 1}),                         // truncated value
        hex({0, 0, 0}),                         // trailing bytes
        hex({1, 3, 1, 0, 0, 0, 0, 0}),          // code is not a text
        hex({1, 7, 1, 'E', 3, 1, 0, 0, 0, 0}),  // message is not a text
        hex({1, 7, 1, 'E', 0}),                 // details missing
        hex({1, 7, 1, 'E', 0, 0, 1}),           // stack trace is not a text
        hex({1, 7, 1, 'E', 0, 0, 0, 0}),        // trailing bytes after the trace
    };
    for (const auto& bytes : bad) {
        auto r = decodeReply(bytes);
        ASSERT_TRUE(r.isError()) << r.debugString();
        EXPECT_EQ(r.error().code, kDecodeErrorCode);
        EXPECT_FALSE(r.error().message.empty());
    }
}

// Random and mutated inputs: the decoder answers a value or an error, never
// crashes, and whatever it accepts encodes back to a message that decodes the same.
TEST(StandardCodec, SurvivesRandomBytes) {
    // A fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 rng(20240611);
    const Bytes seed = encodeMessage(everyKind());
    std::size_t accepted = 0;
    for (int i = 0; i < 200000; ++i) {
        Bytes input;
        if (i % 2) {
            input.resize(rng() % 64);
            // About three quarters of the bytes are kept below 16, where the type bytes lie.
            // Evenly spread bytes would mostly fail at the first one.
            for (auto& b : input) b = static_cast<std::uint8_t>(rng() % 16 < 12 ? rng() % 16 : rng());
        } else {
            input = seed;
            // Overwrites one to four bytes of a valid message, which gets the decoder deep into
            // nested values before something is wrong. About a quarter of these messages are then
            // cut short as well.
            for (int flips = 1 + static_cast<int>(rng() % 4); flips > 0; --flips)
                input[rng() % input.size()] = static_cast<std::uint8_t>(rng());
            if (rng() % 4 == 0) input.resize(rng() % input.size());
        }
        auto value = decodeMessage(input);
        // The results of these two calls are ignored; they only have to return.
        decodeReply(input);
        decodeMethodCall(input);
        if (!value.ok()) continue;
        ++accepted;
        auto again = decodeMessage(encodeMessage(*value));
        ASSERT_TRUE(again.ok()) << again.error();
        // Compares values and not bytes, so an accepted input may be encoded differently from how
        // it came in.
        ASSERT_EQ(*again, *value);
    }
    EXPECT_GT(accepted, 1000u);  // the loop reached past the first byte often enough to mean something
}
