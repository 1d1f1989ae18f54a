// Rule-set file names from URLs, the URL map of a configuration, the validity
// check and whole-file replacement.
#include "app/vpn/config/rule_set_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/app/vpn/config/config_fixture.h"

namespace {

using base::Json;
using configtest::readFile;
using configtest::writeFile;

// Wraps the value in a rule-set entry, since the function under test takes the entry and not the
// bare URL.
std::optional<std::string> nameOf(const Json& url) { return app::ruleSetFileName(Json{{"url", url}}); }

TEST(RuleSetFiles, FileNameIsTheLastSegmentWhenItIsASafeSrsName) {
    // The name is checked after decoding: "..%2F..%2Fetc.srs" turns into a path with separators
    // and is refused, as are an encoded backslash and an encoded zero byte. Two dots in a row are
    // refused even inside a name, as in "a..b.srs". Query and fragment do not count as part of the
    // name.
    const std::pair<Json, std::optional<std::string>> cases[] = {
        {"https://cdn.test/rules/geosite-cn.srs", "geosite-cn.srs"},
        {"https://cdn.test/geoip-cn.srs?v=2#x", "geoip-cn.srs"},
        {"http://cdn.test/a/b/ads%20list.srs",
         "ads list.srs"},  // decoded; the scheme matters only for downloads
        {"https://cdn.test/rules/geosite-cn.json", std::nullopt},
        {"https://cdn.test/rules/", std::nullopt},
        {"https://cdn.test", std::nullopt},
        {"https://cdn.test/rules/..%2F..%2Fetc.srs", std::nullopt},
        {"https://cdn.test/rules/a..b.srs", std::nullopt},
        {"https://cdn.test/rules/a%5Cb.srs", std::nullopt},
        {"https://cdn.test/rules/a%00b.srs", std::nullopt},
        {"", std::nullopt},
        {42, std::nullopt},
    };
    for (const auto& [url, expected] : cases) EXPECT_EQ(nameOf(url), expected) << url.dump();
    EXPECT_EQ(app::ruleSetFileName(Json{{"tag", "x"}}), std::nullopt);
    EXPECT_EQ(app::ruleSetFileName(Json::array()), std::nullopt);
}

TEST(RuleSetFiles, UrlMapKeepsConfigurationOrderAndTheLaterUrl) {
    // The file name is the key. geosite-cn.srs appears twice: it keeps its first place but takes
    // the later URL. The local entry counts because it has a URL; the plain string and list.txt
    // are skipped.
    const Json config = Json::parse(R"({"route":{"rule_set":[
        {"type":"remote","url":"https://a.test/x/geosite-cn.srs"},
        {"type":"local","path":"rules/geoip-cn.srs","url":"https://a.test/geoip-cn.srs"},
        "not an object",
        {"type":"remote","url":"https://a.test/list.txt"},
        {"type":"remote","url":"https://b.test/geosite-cn.srs"}]}})");
    const app::RuleSetUrls expected{{"geosite-cn.srs", "https://b.test/geosite-cn.srs"},
                                    {"geoip-cn.srs", "https://a.test/geoip-cn.srs"}};
    EXPECT_EQ(app::collectRuleSetUrls(config), expected);
    // An object where the list should be, or a list where the object should be, gives an empty map
    // and no error.
    EXPECT_TRUE(app::collectRuleSetUrls(Json::parse(R"({"route":{"rule_set":{}}})")).empty());
    EXPECT_TRUE(app::collectRuleSetUrls(Json::parse(R"({"route":[]})")).empty());
}

TEST(RuleSetFiles, ValidFileHoldsAtLeastFourBytesStartingSRS) {
    // Four bytes are just enough; "SRS" alone, one byte shorter, is refused below.
    EXPECT_TRUE(app::isRuleSetFile(std::string("SRS\x01", 4)));
    EXPECT_FALSE(app::isRuleSetFile("SRS"));
    EXPECT_FALSE(app::isRuleSetFile("SRX\x01"));
    EXPECT_FALSE(app::isRuleSetFile(""));

    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    writeFile(base + "/three.srs", "SRS");
    // The length is given because the text holds a zero byte, at which a plain literal would end.
    // The fourth byte may have any value, zero included.
    writeFile(base + "/good.srs", std::string("SRS\0rest", 8));
    writeFile(base + "/html.srs", "<html>");
    EXPECT_FALSE(app::isValidRuleSetFile(base + "/three.srs"));
    EXPECT_TRUE(app::isValidRuleSetFile(base + "/good.srs"));
    EXPECT_FALSE(app::isValidRuleSetFile(base + "/html.srs"));
    EXPECT_FALSE(app::isValidRuleSetFile(base + "/missing.srs"));
    EXPECT_FALSE(app::isValidRuleSetFile(base));  // a directory
}

TEST(RuleSetFiles, ReplacementGoesThroughTheSiblingAndLeavesNoneBehind) {
    QTemporaryDir dir;
    const std::string target = dir.path().toStdString() + "/geoip-cn.srs";
    writeFile(target, "SRS\x01old");
    // The content is first written to the target's name with ".new" added, and then takes the
    // target's place.
    ASSERT_TRUE(app::replaceFileWhole(target, "SRS\x01new", ".new"));
    EXPECT_EQ(readFile(target), "SRS\x01new");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(target + ".new")));
    // A sibling that cannot be written leaves the target alone.
    ASSERT_TRUE(QDir(dir.path()).mkdir("geoip-cn.srs.seed"));
    // The directory made above occupies the sibling's name, so opening it for writing fails before
    // the target is touched.
    EXPECT_FALSE(app::replaceFileWhole(target, "SRS\x01seed", ".seed"));
    EXPECT_EQ(readFile(target), "SRS\x01new");
}

}  // namespace
