/*
 * Checks the text codecs: base64, UTF-8 validation, JSON parsing, dumping and field reading, and
 * ISO 8601 times. Bad input has to come back as a value, such as an empty optional, a failed
 * result or a reader that is no longer ok, and not as an exception. The tests share no state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include "base/base64.h"
#include "base/json.h"
#include "base/json_depth.h"
#include "base/time.h"

TEST(Base64, RoundTripAndStrictness) {
    // Lengths 0 to 6 cover each padding case: one byte over a multiple of three needs two "=", two
    // bytes over need one. The last entry gives its length because it starts with a NUL.
    for (const std::string& s : std::vector<std::string>{"", "f", "fo", "foo", "foob", "fooba", "foobar",
                                                         std::string("\0\xff\x10", 3)}) {
        auto d = base::base64Decode(base::base64Encode(s));
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(*d, s);
    }
    EXPECT_EQ(base::base64Encode("foobar"), "Zm9vYmFy");
    // Refused in turn: a length that is no multiple of four, a space, padding inside a group, data
    // after padding, leftover bits that aren't zero ("Zg==" is the proper form of "Zh=="), padding
    // alone and a trailing newline.
    for (const char* bad : {"Zm9", "Zm9v YmFy", "Zm=v", "Zm9vYg=a", "Zh==", "====", "Zm9v\n"})
        EXPECT_FALSE(base::base64Decode(bad).has_value()) << bad;
}

TEST(Utf8, Validation) {
    EXPECT_TRUE(base::isValidUtf8("héllo 世界 🚀"));
    // In order: an overlong form of "/", the surrogate U+D800, U+110000 just past the Unicode
    // range, a sequence cut short and a lone continuation byte.
    for (const std::string& bad :
         std::vector<std::string>{"\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe4\xb8", "\x80"})
        EXPECT_FALSE(base::isValidUtf8(bad));
}

TEST(Json, FailureValuesNeverThrow) {
    EXPECT_FALSE(base::parseJson("{\"a\":").ok());
    // The big number is 2^53 + 1, which a double can't hold, so it survives only if integers are
    // kept as integers.
    auto j = base::parseJson(R"({"z":1,"a":2,"n":null,"s":"x","big":9007199254740993})");
    ASSERT_TRUE(j.ok());
    EXPECT_EQ(base::dumpJson(*j),
              R"({"z":1,"a":2,"n":null,"s":"x","big":9007199254740993})");  // order and integers kept
    // These bytes aren't valid UTF-8, yet dumping them must still return.
    base::Json bad = std::string("\xff\xfe");
    EXPECT_NO_THROW(base::dumpJson(bad));
    EXPECT_EQ(base::textOf(base::Json(12)), "12");
    EXPECT_EQ(base::textOf(base::Json(nullptr)), "");
    EXPECT_EQ(base::textOf(base::Json("t")), "t");
}

// Nesting beyond the limit is refused before the parse builds a value, however deep.
TEST(Json, DeepNestingIsAFailureValue) {
    auto arrays = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // Depth 2 gives {"a":{"a":1}}.
    auto objects = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "{\"a\":";
        return text + "1" + std::string(depth, '}');
    };
    for (int depth : {1000, 10000, 100000}) {
        for (const std::string& text : {arrays(depth), objects(depth), "{\"data\":" + arrays(depth) + "}"}) {
            const auto parsed = base::parseJson(text);
            ASSERT_FALSE(parsed.ok()) << depth;
            // The exact message shows that the depth check refused the text, not some later parse
            // error.
            EXPECT_EQ(parsed.error(), "invalid JSON: nested deeper than 256 levels");
        }
    }
    // The limit is inclusive: 256 levels parse and 257 don't.
    EXPECT_TRUE(base::parseJson(arrays(base::kMaxJsonDepth)).ok());
    EXPECT_TRUE(base::parseJson(objects(base::kMaxJsonDepth)).ok());
    EXPECT_FALSE(base::parseJson(arrays(base::kMaxJsonDepth + 1)).ok());
    // Brackets inside strings, also after an escaped quote, are text, not nesting.
    const std::string inText = "[\"\\\"" + arrays(300) + "\",\"" + std::string(300, '{') + "\"]";
    // The real depth is 1. A scan that took the escaped quote for the end of the string would
    // count 300 open brackets and refuse the text.
    const auto parsed = base::parseJson(inText);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ((*parsed)[1].get<std::string>(), std::string(300, '{'));
}

TEST(Json, ReaderDefaultsAndTypeFailures) {
    auto j = *base::parseJson(R"({"name":"a","count":"3","n":null,"tags":["x","y"],"ok":true})");
    base::JsonReader r(j);
    EXPECT_EQ(r.text("name"), "a");
    EXPECT_EQ(r.integer("n", 5), 5);
    EXPECT_EQ(r.integer("missing", 6), 6);
    EXPECT_TRUE(r.boolean("ok"));
    EXPECT_EQ(r.textList("tags"), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(r.ok());
    // The text "3" is not converted. The reader returns the default and remembers the error under
    // the field's name, whereas the null and missing fields above left it ok.
    EXPECT_EQ(r.integer("count", 1), 1);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error().find("count"), std::string::npos);
    base::JsonReader notObject(base::Json::array());
    EXPECT_FALSE(notObject.ok());
}

TEST(Time, Iso8601Cases) {
    struct Case {
        const char* text;
        std::int64_t ms;  // -1: rejected
    };
    // The offset is subtracted: 08:00 at +08:00 and 19:00 the day before at -05:00 are both
    // midnight UTC. Fractions below a millisecond are cut off, so one microsecond gives 0.
    const Case cases[] = {
        {"2026-01-01T00:00:00Z", 1767225600000},
        {"2026-01-01T00:00:00.5Z", 1767225600500},
        {"2026-01-01T08:00:00+08:00", 1767225600000},
        {"2026-01-01T08:00:00+0800", 1767225600000},
        {"2025-12-31T19:00:00-05:00", 1767225600000},
        {"2026-01-01 00:00:00", 1767225600000},  // zone-less reads as UTC
        {"2026-01-01", 1767225600000},
        {"1970-01-01T00:00:00.000001Z", 0},
        {"2026-02-30T00:00:00Z", -1},
        {"2026-01-01T25:00:00Z", -1},
        {"yesterday", -1},
        {"2026-01-01T00:00:00Zjunk", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        auto t = base::parseIso8601(c.text);
        // -1 can mark a rejection because no accepted row lies before 1970.
        if (c.ms < 0) {
            EXPECT_FALSE(t.has_value()) << c.text;
        } else {
            ASSERT_TRUE(t.has_value()) << c.text;
            EXPECT_EQ(t->epochMs(), c.ms) << c.text;
        }
    }
    EXPECT_EQ(base::UtcTime::fromEpochMs(1767225600123).toIso8601(), "2026-01-01T00:00:00.123Z");
    // One microsecond before the epoch must borrow from the previous second, and it prints six
    // digits where whole milliseconds print three.
    EXPECT_EQ(base::UtcTime::fromEpochMicros(-1).toIso8601(), "1969-12-31T23:59:59.999999Z");
    EXPECT_TRUE(base::hasZoneDesignator("2026-01-01T00:00:00+02:00"));
    // The dashes of the date must not be taken for an offset.
    EXPECT_FALSE(base::hasZoneDesignator("2026-01-01T00:00:00"));
}
