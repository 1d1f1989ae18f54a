/*
 * Exercises the typed key-value store through its public calls, on a database file below the
 * fixture's root folder. One pair of helpers writes and then checks a value set covering each
 * type, and the reopen test runs the check both before and after a second open. The other tests
 * write their own keys and cover type mismatches, replacing and removing, prefix listing, and two
 * handles open on one file.
 */
#include "platform/prefs/preference_store.h"

#include <cmath>
#include <limits>

#include "temp_root.h"

using platform::PreferenceStore;
using platform::PrefError;
using platform::TextList;

namespace {

class PreferenceStoreTest : public prefstest::TempRoot {
protected:
    // ASSERT macros need a void function, so a failed open is recorded with EXPECT and returned as
    // null; callers test the pointer before they use it.
    std::shared_ptr<PreferenceStore> openStore() {
        auto store = PreferenceStore::open(root() / "store.sqlite");
        EXPECT_TRUE(store.ok()) << store.error();
        return store.ok() ? store.value() : nullptr;
    }
};

// Values that tend to break a store: empty, quotes and SQL, NULs, invalid UTF-8, extremes.
void writeEveryType(PreferenceStore& store) {
    // A failing ASSERT here leaves only this helper. The calling test goes on to its checks, which
    // then report the keys that were never written.
    ASSERT_TRUE(store.setText("text.plain", "hello"));
    ASSERT_TRUE(store.setText("text.empty", ""));
    ASSERT_TRUE(store.setText("text.sql", "'); DROP TABLE prefs; --\" %_ \\"));
    // The explicit length 6 keeps the bytes after the embedded NUL. The literal is split before
    // "c" because a hex escape takes in every hex digit that follows, so \xfe would otherwise
    // swallow it.
    ASSERT_TRUE(store.setText("text.bytes", std::string("a\0b\xff\xfe"
                                                        "c",
                                                        6)));
    ASSERT_TRUE(store.setText("text.unicode", "Ünïcødé 中文 اردو"));
    ASSERT_TRUE(store.setInteger("int.zero", 0));
    ASSERT_TRUE(store.setInteger("int.min", std::numeric_limits<std::int64_t>::min()));
    ASSERT_TRUE(store.setInteger("int.max", std::numeric_limits<std::int64_t>::max()));
    ASSERT_TRUE(store.setBoolean("bool.true", true));
    ASSERT_TRUE(store.setBoolean("bool.false", false));
    ASSERT_TRUE(store.setDouble("double.pi", 3.141592653589793));
    // This is the negative double closest to zero; a store that rounds or shortens its numbers
    // would give back zero.
    ASSERT_TRUE(store.setDouble("double.tiny", -4.9e-324));
    ASSERT_TRUE(store.setDouble("double.inf", std::numeric_limits<double>::infinity()));
    ASSERT_TRUE(store.setDouble("double.nan", std::numeric_limits<double>::quiet_NaN()));
    ASSERT_TRUE(store.setTextList("list.empty", {}));
    // The items contain a comma, a number with a colon, a NUL and quotes, so a list format that
    // relies on plain separators would split them wrongly. This is the last of 16 keys (five text,
    // three integer, two boolean, four double, two list), the count that the reopen test expects.
    ASSERT_TRUE(store.setTextList("list.tricky", {"", "a,b", "3:abc", std::string("\0", 1), "'x'"}));
}

void expectEveryType(PreferenceStore& store) {
    EXPECT_EQ(store.getText("text.plain"), "hello");
    EXPECT_EQ(store.getText("text.empty"), "");
    EXPECT_EQ(store.getText("text.sql"), "'); DROP TABLE prefs; --\" %_ \\");
    EXPECT_EQ(store.getText("text.bytes"), std::string("a\0b\xff\xfe"
                                                       "c",
                                                       6));
    EXPECT_EQ(store.getText("text.unicode"), "Ünïcødé 中文 اردو");
    EXPECT_EQ(store.getInteger("int.zero"), 0);
    EXPECT_EQ(store.getInteger("int.min"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(store.getInteger("int.max"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(store.getBoolean("bool.true"), true);
    EXPECT_EQ(store.getBoolean("bool.false"), false);
    EXPECT_EQ(store.getDouble("double.pi"), 3.141592653589793);
    EXPECT_EQ(store.getDouble("double.tiny"), -4.9e-324);
    EXPECT_EQ(store.getDouble("double.inf"), std::numeric_limits<double>::infinity());
    // NaN is unequal to itself, so an EXPECT_EQ as used for the other doubles would fail even on a
    // correct value.
    auto nan = store.readDouble("double.nan");
    ASSERT_TRUE(nan.ok()) << nan.message();
    EXPECT_TRUE(std::isnan(*nan));
    EXPECT_EQ(store.getTextList("list.empty"), TextList{});
    EXPECT_EQ(store.getTextList("list.tricky"), (TextList{"", "a,b", "3:abc", std::string("\0", 1), "'x'"}));
}

TEST_F(PreferenceStoreTest, EveryTypeRoundTripsAndSurvivesReopen) {
    {
        // The inner scope drops this handle before the second open, so the later check does not go
        // through the handle that did the writing.
        auto store = openStore();
        ASSERT_TRUE(store);
        writeEveryType(*store);
        expectEveryType(*store);
    }
    auto reopened = openStore();
    ASSERT_TRUE(reopened);
    expectEveryType(*reopened);
    // The SQL-like text did not reach the statement: the table is still there with all keys.
    EXPECT_EQ(reopened->keys().value().size(), 16u);
}

TEST_F(PreferenceStoreTest, WrongTypeIsAMismatchForThatKeyAlone) {
    auto store = openStore();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->setInteger("count", 7));
    ASSERT_TRUE(store->setText("name", "seven"));
    ASSERT_TRUE(store->setBoolean("flag", true));

    // The read calls return a result that tells a mismatch from a missing key, with a message
    // naming the key and the stored type. The get calls reduce a mismatch to an empty optional.
    auto asText = store->readText("count");
    EXPECT_TRUE(asText.typeMismatch());
    EXPECT_EQ(asText.error(), PrefError::TypeMismatch);
    EXPECT_NE(asText.message().find("\"count\""), std::string::npos) << asText.message();
    EXPECT_NE(asText.message().find("integer"), std::string::npos) << asText.message();
    EXPECT_FALSE(store->getText("count").has_value());
    // Integers and booleans, integers and doubles are distinct types.
    EXPECT_TRUE(store->readBoolean("count").typeMismatch());
    EXPECT_TRUE(store->readDouble("count").typeMismatch());
    EXPECT_TRUE(store->readInteger("flag").typeMismatch());
    EXPECT_TRUE(store->readTextList("name").typeMismatch());

    // The failed reads above must neither convert nor damage the stored values.
    EXPECT_EQ(store->getInteger("count"), 7);
    EXPECT_EQ(store->getText("name"), "seven");
    EXPECT_EQ(store->getBoolean("flag"), true);

    // An absent key is reported as missing and not as a mismatch, and valueOr then supplies the
    // fallback.
    auto missing = store->readText("absent");
    EXPECT_TRUE(missing.missing());
    EXPECT_FALSE(missing.typeMismatch());
    EXPECT_EQ(missing.valueOr("fallback"), "fallback");
}

TEST_F(PreferenceStoreTest, SetReplacesAnyTypeAndRemoveAndClearForget) {
    auto store = openStore();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->setInteger("k", 1));
    ASSERT_TRUE(store->setText("k", "now text"));
    EXPECT_EQ(store->getText("k"), "now text");
    // A key holds one value of one type: after the text is set, the earlier integer 1 can no
    // longer be read.
    EXPECT_TRUE(store->readInteger("k").typeMismatch());

    ASSERT_TRUE(store->setBoolean("other", false));
    EXPECT_TRUE(store->contains("k"));
    ASSERT_TRUE(store->remove("k"));
    EXPECT_FALSE(store->contains("k"));
    EXPECT_TRUE(store->readText("k").missing());
    // Removing a key that does not exist counts as success, so callers need no contains() check
    // first.
    EXPECT_TRUE(store->remove("never-there"));
    EXPECT_TRUE(store->contains("other"));

    ASSERT_TRUE(store->clear());
    EXPECT_FALSE(store->contains("other"));
    EXPECT_TRUE(store->keys().value().empty());
}

TEST_F(PreferenceStoreTest, KeysAreSortedAndFilteredByLiteralPrefix) {
    auto store = openStore();
    ASSERT_TRUE(store);
    // The keys go in unsorted, so the expected order cannot come from insertion. It follows byte
    // values: '.' sorts before '_', which puts "dravick.kestrune.v2" ahead of
    // "dravick_kestrune_x".
    for (const char* key : {"dravick.kestrune.v1.b", "dravick.kestrune.v1.a", "theme_mode",
                            "dravick_kestrune_x", "dravick.kestrune.v2", "a%b", "axb"}) {
        ASSERT_TRUE(store->setText(key, "v"));
    }
    EXPECT_EQ(store->keys().value(),
              (std::vector<std::string>{"a%b", "axb", "dravick.kestrune.v1.a", "dravick.kestrune.v1.b",
                                        "dravick.kestrune.v2", "dravick_kestrune_x", "theme_mode"}));
    EXPECT_EQ(store->keys("dravick.kestrune.v1.").value(),
              (std::vector<std::string>{"dravick.kestrune.v1.a", "dravick.kestrune.v1.b"}));
    // '%' and '_' are plain characters in a prefix, not patterns.
    EXPECT_EQ(store->keys("a%").value(), (std::vector<std::string>{"a%b"}));
    // Read as an SQL LIKE wildcard, '_' would also match the dot and bring in the three
    // "dravick.kestrune" keys, just as "a%" would bring in "axb".
    EXPECT_EQ(store->keys("dravick_").value(), (std::vector<std::string>{"dravick_kestrune_x"}));
    EXPECT_TRUE(store->keys("zzz").value().empty());
}

TEST_F(PreferenceStoreTest, TwoConnectionsSeeEachOthersWrites) {
    // Host and extension open the same suite from two processes; two connections stand in.
    auto first = openStore();
    auto second = openStore();
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->setText("com.dravick.morvale.status", "STARTED"));
    // Each read follows a write made through the other handle. The last one matters most: first
    // wrote STARTED itself and must still see STOPPED, so a handle may not answer from a
    // remembered value.
    EXPECT_EQ(second->getText("com.dravick.morvale.status"), "STARTED");
    ASSERT_TRUE(second->setText("com.dravick.morvale.status", "STOPPED"));
    EXPECT_EQ(first->getText("com.dravick.morvale.status"), "STOPPED");
}

}  // namespace
