/*
 * Pins down how region input becomes a localized name or a flag. Free text is first normalised to
 * a region code, a locale tag is separately resolved to one language's table, and localizing joins
 * the two: a known code is looked up in that table, and anything else comes back exactly as given.
 * The code list near the top is the yardstick for what the tables hold; the later tests call the
 * public functions with literal expectations. The raw table lookup is tested last, because it
 * skips the trimming and name matching that the other functions do.
 */
#include "app/l10n/regions/region_names.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using app::findRegionNameLocale;
using app::localizeRegionName;
using app::normalizeRegionCode;
using app::regionNameLocales;
using app::toFlagEmoji;

// Two tests compare sizes with this list, so a language added to the locales needs an entry here
// and a row in the Hong Kong and Macao test.
const char* const kCatalogueCodes[] = {"ar", "bn", "de", "en", "es", "fa", "fil", "fr", "hi",
                                       "id", "it", "ja", "jv", "km", "ko", "ms",  "my", "pt",
                                       "ru", "ta", "te", "th", "tr", "ur", "vi",  "zh", "zh_SG"};

// Splits on runs of whitespace. The adjacent literals below join into one text, so each but the
// last must end in a space, or its last code would fuse with the next literal's first.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Every table's codes, in the order they must come in.
const std::vector<std::string>& sharedCodes() {
    // Built once on first use and shared by reference, so a caller that needs a variant must copy
    // it. Numeric codes come first, as digits sort before letters.
    static const auto codes = words(
        "001 002 003 005 009 011 013 014 015 017 018 019 021 029 030 034 035 039 053 054 057 061 142 143 145 "
        "150 151 "
        "154 155 202 419 "
        "AC AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM BN BO BQ BR BS "
        "BT BV BW BY "
        "BZ CA CC CD CF CG CH CI CK CL CM CN CO CP CR CU CV CW CX CY CZ DE DG DJ DK DM DO DZ EA EC EE EG EH "
        "ER ES ET EU "
        "EZ FI FJ FK FM FO FR GA GB GD GE GF GG GH GI GL GM GN GP GQ GR GS GT GU GW GY HK HM HN HR HT HU IC "
        "ID IE IL IM "
        "IN IO IQ IR IS IT JE JM JO JP KE KG KH KI KM KN KP KR KW KY KZ LA LB LC LI LK LR LS LT LU LV LY MA "
        "MC MD ME MF "
        "MG MH MK ML MM MN MO MP MQ MR MS MT MU MV MW MX MY MZ NA NC NE NF NG NI NL NO NP NR NU NZ OM PA PE "
        "PF PG PH PK "
        "PL PM PN PR PS PT PW PY QA QO RE RO RS RU RW SA SB SC SD SE SG SH SI SJ SK SL SM SN SO SR SS ST SV "
        "SX SY SZ TA "
        "TC TD TF TG TH TJ TK TL TM TN TO TR TT TV TW TZ UA UG UM UN US UY UZ VA VC VE VG VI VN VU WF WS XA "
        "XB XK YE YT "
        "ZA ZM ZW ZZ");
    return codes;
}

std::vector<std::string> codesOf(const app::RegionNameTable& table) {
    std::vector<std::string> out;
    for (const auto& [code, record] : table.entries()) {
        // Non-fatal checks: a record filed under the wrong key is reported, and the full list
        // still reaches the caller's comparison.
        EXPECT_EQ(record.code, code);
        EXPECT_FALSE(record.name.empty()) << code;
        out.push_back(code);
    }
    return out;
}

// Regional indicator pairs, written out so that the test does not share the encoder.
const std::string kFlagDE = "\U0001F1E9\U0001F1EA";
// Counting A as 0, G is 6 and B is 1: U+1F1E6 + 6 = U+1F1EC, and U+1F1E6 + 1 = U+1F1E7.
const std::string kFlagGB = "\U0001F1EC\U0001F1E7";
const std::string kFlagXK = "\U0001F1FD\U0001F1F0";
// U+FE0F requests emoji presentation and is part of the expected bytes; U+1F3F3 alone would not
// match.
const std::string kWhiteFlag = "\U0001F3F3\uFE0F";

TEST(RegionTables, EveryLanguageHasTheSameCodesInOrder) {
    ASSERT_EQ(sharedCodes().size(), 294u);
    const auto& locales = regionNameLocales();
    // Equal sizes plus a successful find for each listed code mean that no unlisted language is
    // registered either.
    ASSERT_EQ(locales.size(), std::size(kCatalogueCodes));
    for (const char* lang : kCatalogueCodes) {
        auto it = locales.find(lang);
        ASSERT_NE(it, locales.end()) << lang;
        EXPECT_EQ(it->second->code(), lang);
        // A copy, so that the insertion for English does not leak into the shared list and the
        // languages after it.
        auto expected = sharedCodes();
        // Only English has CQ. It goes in before CR, right after CP, making 295 codes instead of
        // 294.
        if (std::string(lang) == "en")
            expected.insert(std::find(expected.begin(), expected.end(), "CR"), "CQ");
        EXPECT_EQ(codesOf(it->second->table()), expected) << lang;
    }
    EXPECT_EQ(locales.at("en")->table().entries().at("CQ").name, "Sark");
    // The Simplified table is CLDR's zh, the Traditional one zh_Hant; zh_SG keeps one table for the process.
    EXPECT_EQ(&locales.at("zh_SG")->table(), &findRegionNameLocale("zh-Hans-SG").table());
    // Addresses are compared, not contents: the two Chinese locales must not share one table
    // object.
    EXPECT_NE(&locales.at("zh_SG")->table(), &locales.at("zh")->table());
}

TEST(RegionTables, ShortFormsOfHongKongAndMacao) {
    struct Row {
        const char* lang;
        const char* hk;
        const char* mo;
    };
    // The Persian name holds a zero-width non-joiner, written as an escape because it is invisible
    // in an editor. For the two Chinese rows only Macao tells the tables apart, since Hong Kong is
    // written the same in both.
    const Row rows[] = {
        {"ar", "هونغ كونغ", "مكاو"},   {"bn", "হংকং", "ম্যাকাও"},     {"de", "Hongkong", "Macau"},
        {"en", "Hong Kong", "Macao"},  {"es", "Hong Kong", "Macao"}, {"fa", "هنگ\u200cکنگ", "ماکائو"},
        {"fil", "Hong Kong", "Macau"}, {"fr", "Hong Kong", "Macao"}, {"hi", "हाँग काँग", "मकाऊ"},
        {"id", "Hong Kong", "Makau"},  {"it", "Hong Kong", "Macao"}, {"ja", "香港", "マカオ"},
        {"jv", "Hong Kong", "Macau"},  {"km", "ហុងកុង", "ម៉ាកាវ"},      {"ko", "홍콩", "마카오"},
        {"ms", "Hong Kong", "Macau"},  {"my", "ဟောင်ကောင်", "မကာအို"},   {"pt", "Hong Kong", "Macau"},
        {"ru", "Гонконг", "Макао"},    {"ta", "ஹாங்காங்", "மகாவ்"},     {"te", "హాంకాంగ్", "మకావ్"},
        {"th", "ฮ่องกง", "มาเก๊า"},      {"tr", "Hong Kong", "Makao"}, {"ur", "ہانگ کانگ", "مکاؤ"},
        {"vi", "Hồng Kông", "Macao"},  {"zh", "香港", "澳門"},       {"zh_SG", "香港", "澳门"},
    };
    ASSERT_EQ(std::size(rows), std::size(kCatalogueCodes));
    for (const auto& r : rows) {
        const auto& table = regionNameLocales().at(r.lang)->table();
        // The short name is optional, and an empty optional equals no string, so a missing short
        // form fails here.
        EXPECT_EQ(table["HK"]->shortName, r.hk) << r.lang;
        EXPECT_EQ(table["MO"]->shortName, r.mo) << r.lang;
        EXPECT_EQ(localizeRegionName("HK", r.lang), r.hk) << r.lang;
        // Lower-case input on purpose: it must be normalised to MO before the table is consulted.
        EXPECT_EQ(localizeRegionName("mo", r.lang), r.mo) << r.lang;
    }
}

TEST(RegionTables, EnglishRecordsAndKhmerFallback) {
    const auto& en = regionNameLocales().at("en")->table();
    EXPECT_EQ(en["HK"]->name, "Hong Kong SAR China");
    struct Short {
        const char* code;
        const char* shortName;
    };
    for (auto [code, shortName] : {Short{"BA", "Bosnia"}, Short{"GB", "UK"}, Short{"MM", "Myanmar"},
                                   Short{"PS", "Palestine"}, Short{"UN", "UN"}, Short{"US", "US"}})
        EXPECT_EQ(en[code]->shortName, shortName) << code;
    // Without a short form the full name is shown, as the DE cases of the localizing test expect.
    EXPECT_FALSE(en["DE"]->shortName.has_value());
    const auto& km = regionNameLocales().at("km")->table();
    // The Khmer table must hold the English names for these two codes, so it still has the full
    // set of codes with no empty name.
    EXPECT_EQ(km["XA"]->name, en["XA"]->name);
    EXPECT_EQ(km["XB"]->name, en["XB"]->name);
}

TEST(RegionCodes, EnglishNameKeys) {
    const auto& names = app::regionCodesByEnglishName();
    // The sizes fit together: 249 known codes with one English name each, plus seven aliases such
    // as GREAT BRITAIN, KOREA and TURKEY, make 256 keys.
    EXPECT_EQ(names.size(), 256u);
    EXPECT_EQ(app::knownRegionCodes().size(), 249u);
    for (const auto& [key, code] : std::map<std::string, std::string>{{"UNITED KINGDOM", "GB"},
                                                                      {"HONG KONG SAR CHINA", "HK"},
                                                                      {"TÜRKIYE", "TR"},
                                                                      {"CZECHIA", "CZ"},
                                                                      {"CÔTE D’IVOIRE", "CI"},
                                                                      {"ÅLAND ISLANDS", "AX"},
                                                                      {"ST. BARTHÉLEMY", "BL"},
                                                                      {"BOSNIA & HERZEGOVINA", "BA"},
                                                                      {"GREAT BRITAIN", "GB"},
                                                                      {"UNITED STATES OF AMERICA", "US"},
                                                                      {"KOREA", "KR"},
                                                                      {"UAE", "AE"},
                                                                      {"CZECH REPUBLIC", "CZ"},
                                                                      {"HONG KONG", "HK"},
                                                                      {"TURKEY", "TR"}})
        EXPECT_EQ(names.at(key), code) << key;
    // These codes have names in the English table but do not count as countries. Of its 295 codes,
    // 31 are numeric and 15 are listed here, which leaves the 249 known ones.
    for (const char* notCountry :
         {"AC", "CP", "CQ", "DG", "EA", "EU", "EZ", "IC", "QO", "TA", "UN", "XA", "XB", "XK", "ZZ"})
        EXPECT_FALSE(app::knownRegionCodes().contains(notCountry)) << notCountry;

    // Every English name, in its own mixed case, normalises to its code: the runtime
    // upper-casing agrees with the one that made the keys (Å, Ô, É, Ü ...).
    const auto& en = regionNameLocales().at("en")->table();
    for (const auto& code : app::knownRegionCodes())
        EXPECT_EQ(normalizeRegionCode(en[code]->name), code) << en[code]->name;
}

TEST(RegionCodes, Normalize) {
    struct Case {
        const char* input;
        const char* expected;
    };
    // Input is trimmed and upper-cased, then matched against the name keys. What matches nothing
    // keeps its upper-cased form, as ATLANTIS does. Upper-casing can lengthen the text: the single
    // ß becomes SS.
    for (auto [input, expected] :
         {Case{" uk ", "GB"}, Case{"Great Britain", "GB"}, Case{"great BRITAIN", "GB"},
          Case{"\tUnited Kingdom\n", "GB"}, Case{"united kingdom", "GB"}, Case{"Hong Kong", "HK"},
          Case{"Czech Republic", "CZ"}, Case{"türkiye", "TR"}, Case{"de", "DE"}, Case{"001", "001"},
          Case{"", ""}, Case{"  Atlantis ", "ATLANTIS"}, Case{"straße", "STRASSE"}})
        EXPECT_EQ(normalizeRegionCode(input), expected) << input;
}

TEST(RegionCodes, FlagEmoji) {
    // Names work as well as codes because the input is normalised before it is encoded.
    for (const char* input : {"de", "DE", "Germany", " germany "})
        EXPECT_EQ(toFlagEmoji(input), kFlagDE) << input;
    EXPECT_EQ(toFlagEmoji(" uk "), kFlagGB);
    EXPECT_EQ(toFlagEmoji("xk"), kFlagXK);  // any two letters make a flag
    // After normalising, anything but exactly two ASCII letters gets the white flag: digits,
    // nothing at all, one letter, three letters, or an accented letter with a digit.
    for (const char* input : {"001", "", "Atlantis", "D", "DEU", "é1"})
        EXPECT_EQ(toFlagEmoji(input), kWhiteFlag) << input;
}

TEST(RegionLocales, LanguageSubtag) {
    // The tag is trimmed, cut at the first hyphen or underscore and lower-cased; an empty tag
    // stays empty.
    EXPECT_EQ(app::languageSubtagOf(" pt_BR "), "pt");
    EXPECT_EQ(app::languageSubtagOf("ZH-Hant-TW"), "zh");
    EXPECT_EQ(app::languageSubtagOf("fil"), "fil");
    EXPECT_EQ(app::languageSubtagOf(""), "");
}

TEST(RegionLocales, TagsResolveToTables) {
    struct Case {
        const char* tag;
        const char* table;
    };
    // Only a Singapore region selects zh_SG. The script alone does not, so zh_Hans_CN still
    // resolves to the Traditional table. Languages without a table, and an empty tag, fall back to
    // English.
    for (auto [tag, table] :
         {Case{"pt-BR", "pt"}, Case{"pt_BR", "pt"}, Case{"zh_SG", "zh_SG"}, Case{"zh-sg", "zh_SG"},
          Case{"zh", "zh"}, Case{"zh_TW", "zh"}, Case{"zh_Hant_TW", "zh"}, Case{"zh_Hans_SG", "zh_SG"},
          Case{"zh_Hans_CN", "zh"}, Case{"sv", "en"}, Case{"", "en"}, Case{" DE ", "de"},
          Case{"fil_PH", "fil"}, Case{"zh_", "zh"}})
        EXPECT_EQ(findRegionNameLocale(tag).code(), table) << tag;
}

TEST(RegionLocales, Localize) {
    struct Case {
        const char* input;
        const char* tag;
        const char* expected;
    };
    // XK and 001 have table entries but are not known region codes, so they come back unchanged.
    // Unknown input keeps even its leading space, which shows that the original text is returned
    // and not the normalised one. TURKEY goes through its alias to TR and comes out as Türkiye.
    for (auto [input, tag, expected] :
         {Case{"JP", "de", "Japan"}, Case{"Germany", "de", "Deutschland"}, Case{"HK", "en", "Hong Kong"},
          Case{"HK", "zh_SG", "香港"}, Case{"MO", "zh", "澳門"}, Case{"MO", "zh-Hans-CN", "澳門"},
          Case{"XK", "de", "XK"}, Case{"Kosovo", "de", "Kosovo"},
          Case{"  united states ", "fr", "États-Unis"}, Case{"001", "en", "001"},
          Case{" Atlantis", "fr", " Atlantis"}, Case{"DE", "sv", "Germany"},
          Case{"uk", "ru", "Великобритания"}, Case{"TURKEY", "en", "Türkiye"}})
        EXPECT_EQ(localizeRegionName(input, tag), expected) << input << " / " << tag;
}

TEST(RegionLookup, UpperCasesButDoesNotTrim) {
    const auto& de = regionNameLocales().at("de")->table();
    ASSERT_NE(app::lookupRegionName(de, "jp"), nullptr);
    EXPECT_EQ(app::lookupRegionName(de, "jp")->code, "JP");
    // The subscript operator and the function must reach the same record, whatever the case of the
    // code.
    EXPECT_EQ(de["jp"], app::lookupRegionName(de, "JP"));
    EXPECT_EQ(app::lookupRegionName(de, " JP"), nullptr);
    EXPECT_EQ(app::lookupRegionName(de, "CQ"), nullptr);
    // Numeric codes are found here, although localizing leaves 001 as it is: the known-code filter
    // is not part of this lookup.
    EXPECT_EQ(app::lookupRegionName(de, "419")->name, "Lateinamerika");
}

}  // namespace
