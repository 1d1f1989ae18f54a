// The cross-language declarations of the message areas (data/*.json) hold for
// English and for every language that already has a text of its own.
#include <gtest/gtest.h>

#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/l10n/catalogue.h"
#include "app/l10n/message_list.h"
#include "base/json.h"

namespace {

using app::Language;
using app::MessageId;
using base::Json;

// Order matters: a name's position must equal the value of its area in the app's enum, which the
// first test compares. A new area needs its name here at that position and a JSON file in the data
// folder, since the files are counted too.
const char* const kAreas[] = {"general", "connection",        "account",  "shop",
                              "wallet",  "withdrawal_fields", "referral", "support"};

std::string dataDir() {
    // Without the variable the path is relative, so the tests then have to run from the source
    // root.
    const char* root = std::getenv("KESTRUNE_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/app/l10n/data";
}

Json readArea(const std::string& area) {
    std::ifstream in(dataDir() + "/" + area + ".json");
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = base::parseJson(text.str());
    EXPECT_TRUE(parsed) << area << ": " << parsed.error();
    // A file that fails to parse is reported above and read as an empty object, so the helper
    // still has something to return.
    return parsed ? parsed.value() : Json::object();
}

Language lang(const Json& code) {
    const auto found = app::languageFromCode(code.get<std::string>());
    // ADD_FAILURE records the error without leaving the function, which the ASSERT macros could
    // not do here because they need a void return. English stands in so that the remaining checks
    // still run.
    if (!found) ADD_FAILURE() << "unknown language " << code;
    return found.value_or(Language::en);
}

std::vector<Language> langs(const Json& list) {
    std::vector<Language> out;
    for (const Json& code : list) out.push_back(lang(code));
    return out;
}

MessageId message(const Json& name) {
    const auto id = app::findMessage(name.get<std::string>());
    if (!id) ADD_FAILURE() << "unknown message " << name;
    // An unknown name has already failed the test; the default id only lets the caller carry on.
    return id.value_or(MessageId{});
}

// Whether the language answers the message from a table other than English's.
bool translated(Language l, MessageId id) {
    // answer() names the language whose table supplied the text, so a message the language lacks
    // comes back marked as English. English itself has to count as translated, or its own
    // declarations would be skipped.
    return l == Language::en || app::l10n::answer(l, id).language != Language::en;
}

// An entry either has text or, when text is null, plural forms. The helpers below branch on that
// pointer.
const app::MessageText& entry(Language l, MessageId id) { return *app::l10n::answer(l, id).text; }

// Null means the language does not define that form. A misspelled form name returns null too, but
// fails the test first.
const char* form(const app::PluralForms& f, const std::string& name) {
    if (name == "zero") return f.zero;
    if (name == "one") return f.one;
    if (name == "two") return f.two;
    if (name == "few") return f.few;
    if (name == "many") return f.many;
    if (name == "other") return f.other;
    ADD_FAILURE() << "unknown form " << name;
    return nullptr;
}

// The text of a message (its pattern), or of one plural form; empty when absent.
std::string pattern(Language l, MessageId id, const std::string& formName = "other") {
    const app::MessageText& e = entry(l, id);
    // A plain message ignores the form name; the plural forms are read only when there is no text.
    const char* p = e.text ? e.text : form(e.pluralForms(), formName);
    // A std::string must not be built from a null pointer, so an absent form becomes an empty
    // text.
    return p ? p : "";
}

// Flattens an entry into one string so that a single comparison covers every form. A plural with
// only "one" and "other" reads like "zero=-|one=1 day|two=-|few=-|many=-|other={n} days|", so a
// form missing on one side shows up as a difference.
std::string allForms(Language l, MessageId id) {
    const app::MessageText& e = entry(l, id);
    if (e.text) return e.text;
    std::string out;
    for (const char* name : {"zero", "one", "two", "few", "many", "other"}) {
        const char* p = form(e.pluralForms(), name);
        out += std::string(name) + "=" + (p ? p : "-") + "|";
    }
    return out;
}

bool startsWithArgument(const std::string& p, const app::MessageInfo& info) {
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    for (int a = 0; a < info.argCount; ++a)
        if (p.rfind(std::string("{") + info.args[a].name + "}", 0) == 0) return true;
    return false;
}

bool endsWithArgument(const std::string& p, const app::MessageInfo& info) {
    for (int a = 0; a < info.argCount; ++a) {
        const std::string ph = std::string("{") + info.args[a].name + "}";
        // The length is checked first, because the unsigned subtraction would wrap for a text
        // shorter than the placeholder.
        if (p.size() >= ph.size() && p.compare(p.size() - ph.size(), ph.size(), ph) == 0) return true;
    }
    return false;
}

// Each piece is searched for after the end of the one before, so pieces may have text between them
// but cannot overlap. "ab" then "ba" is found in "ab-ba" but not in "aba". An empty list holds for
// any text.
bool inOrder(const std::string& p, const Json& pieces) {
    std::size_t at = 0;
    for (const Json& piece : pieces) {
        const std::size_t found = p.find(piece.get<std::string>(), at);
        if (found == std::string::npos) return false;
        at = found + piece.get<std::string>().size();
    }
    return true;
}

// {form?, languages} or a plain list of languages.
std::pair<std::string, std::vector<Language>> formAndLanguages(const Json& v) {
    // A plain list is the short way to write a rule about the "other" form.
    if (v.is_array()) return {"other", langs(v)};
    return {v.value("form", std::string("other")), langs(v["languages"])};
}

// Runs each rule declared for one message. The key names the rule and also decides the shape of
// its value, so every branch reads the JSON in its own way. Rules are independent, and one that
// fails does not stop the others.
void checkMessage(const std::string& name, const Json& decl) {
    SCOPED_TRACE(name);
    const MessageId id = message(name);
    const app::MessageInfo& info = app::messageInfo(id);
    // Taken once with all its forms, as the reference for the rules that compare a language with
    // English.
    const std::string english = allForms(Language::en, id);
    auto each = [&](const std::vector<Language>& list, const std::function<void(Language)>& check) {
        for (Language l : list) {
            // Skips languages that would only answer with the English text, so a declaration may
            // list a language before its translation exists.
            if (!translated(l, id)) continue;
            SCOPED_TRACE(app::languageInfo(l).code);
            check(l);
        }
    };
    std::vector<Language> everyLanguage;
    for (const app::LanguageInfo& i : app::languages()) everyLanguage.push_back(i.language);

    for (const auto& [key, v] : decl.items()) {
        SCOPED_TRACE(key);
        if (key == "sameInEveryLanguage") {
            each(everyLanguage, [&](Language l) { EXPECT_EQ(allForms(l, id), english); });
        } else if (key == "showsEnglish") {
            // Concerns a language whose own table repeats the English text; one that merely falls
            // back to English never gets this far.
            each(langs(v), [&](Language l) { EXPECT_EQ(allForms(l, id), english); });
        } else if (key == "ownText") {
            // For a plural, a difference in one form is enough.
            each(langs(v), [&](Language l) { EXPECT_NE(allForms(l, id), english); });
        } else if (key == "shareOneText") {
            for (const Json& group : v) {
                // The first translated language of the group sets the text for the rest. Each
                // group starts afresh, so two groups may differ from each other.
                std::optional<std::string> first;
                for (Language l : langs(group)) {
                    if (!translated(l, id)) continue;
                    if (!first) first = allForms(l, id);
                    EXPECT_EQ(allForms(l, id), *first) << app::languageInfo(l).code;
                }
            }
        } else if (key == "texts") {
            for (const auto& [code, text] : v.items())
                each({lang(code)}, [&](Language l) { EXPECT_EQ(pattern(l, id), text.get<std::string>()); });
        } else if (key == "forms" || key == "hasForms" || key == "formPieces") {
            // All three rules map a language code to something about its forms: "hasForms" to a
            // list of names, "forms" to exact texts by name, and "formPieces" to ordered pieces by
            // name.
            for (const auto& [code, forms] : v.items()) {
                each({lang(code)}, [&](Language l) {
                    // Has to come before the forms are read. A failed ASSERT leaves only this
                    // lambda, so the other languages are still checked.
                    ASSERT_EQ(entry(l, id).text, nullptr) << "not a plural";
                    if (key == "hasForms") {
                        for (const Json& f : forms)
                            EXPECT_NE(form(entry(l, id).pluralForms(), f), nullptr) << f;
                        // The value is a plain list of names here, while the loop below needs
                        // pairs of name and expected text.
                        return;
                    }
                    for (const auto& [f, want] : forms.items()) {
                        const char* got = form(entry(l, id).pluralForms(), f);
                        ASSERT_NE(got, nullptr) << f;
                        if (key == "forms") {
                            EXPECT_EQ(std::string(got), want.get<std::string>()) << f;
                        } else {
                            EXPECT_TRUE(inOrder(got, want)) << f << ": " << got;
                        }
                    }
                });
            }
        } else if (key == "onlyOtherForm" || key == "oneEqualsOther") {
            each(langs(v), [&](Language l) {
                const app::PluralForms& f = entry(l, id).pluralForms();
                if (key == "onlyOtherForm") {
                    EXPECT_TRUE(!f.zero && !f.one && !f.two && !f.few && !f.many && f.other);
                } else {
                    // EXPECT_STREQ treats two null pointers as equal, so without this check two
                    // missing forms would pass as the same text.
                    ASSERT_TRUE(f.one && f.other);
                    EXPECT_STREQ(f.one, f.other);
                }
            });
        } else if (key == "sameTextAs" || key == "differentTextFrom" || key == "appearsIn") {
            for (const Json& rel : v) {
                const MessageId other = message(rel["message"]);
                for (Language l : langs(rel["languages"])) {
                    // Both messages need a text in this language; otherwise one side would be the
                    // English fallback and the comparison would mean nothing.
                    if (!translated(l, id) || !translated(l, other)) continue;
                    SCOPED_TRACE(app::languageInfo(l).code);
                    if (key == "sameTextAs") {
                        EXPECT_EQ(pattern(l, id), pattern(l, other));
                    }
                    if (key == "differentTextFrom") {
                        EXPECT_NE(pattern(l, id), pattern(l, other));
                    }
                    if (key == "appearsIn") {
                        // The direction matters: this message's text must occur inside the other
                        // message's.
                        EXPECT_NE(pattern(l, other).find(pattern(l, id)), std::string::npos);
                    }
                }
            }
        } else if (key == "pieces") {
            for (const auto& [code, pieces] : v.items())
                each({lang(code)},
                     [&](Language l) { EXPECT_TRUE(inOrder(pattern(l, id), pieces)) << pattern(l, id); });
        } else if (key == "startsWithArgument" || key == "notStartingWithArgument" ||
                   key == "endsWithArgument" || key == "notEndingWithArgument" || key == "argumentInside") {
            // One form name and one language list serve all five rules; the two flags below are
            // worked out once per language and each key picks what it expects of them.
            const auto [formName, list] = formAndLanguages(v);
            each(list, [&](Language l) {
                const std::string p = pattern(l, id, formName);
                const bool starts = startsWithArgument(p, info);
                const bool ends = endsWithArgument(p, info);
                if (key == "startsWithArgument") {
                    EXPECT_TRUE(starts) << p;
                }
                if (key == "notStartingWithArgument") {
                    EXPECT_FALSE(starts) << p;
                }
                if (key == "endsWithArgument") {
                    EXPECT_TRUE(ends) << p;
                }
                if (key == "notEndingWithArgument") {
                    EXPECT_FALSE(ends) << p;
                }
                if (key == "argumentInside") {
                    EXPECT_TRUE(!starts && !ends) << p;
                }
            });
        } else if (key == "startsWith" || key == "endsWith" || key == "contains" || key == "lacks") {
            for (const Json& rule : v) {
                // Each rule in the list brings its own text, languages and optional form, so one
                // message can have several under the same key.
                const std::string text = rule["text"];
                const std::string formName = rule.value("form", std::string("other"));
                each(langs(rule["languages"]), [&](Language l) {
                    const std::string p = pattern(l, id, formName);
                    if (key == "startsWith") {
                        EXPECT_EQ(p.rfind(text, 0), 0u) << p;
                    }
                    if (key == "endsWith") {
                        // The size test guards the subtraction, which would wrap for a pattern
                        // shorter than the ending.
                        EXPECT_TRUE(p.size() >= text.size() &&
                                    p.compare(p.size() - text.size(), text.size(), text) == 0)
                            << p;
                    }
                    if (key == "contains") {
                        EXPECT_NE(p.find(text), std::string::npos) << p;
                    }
                    if (key == "lacks") {
                        EXPECT_EQ(p.find(text), std::string::npos) << p;
                    }
                });
            }
        } else if (key == "allCapitals" || key == "notAllCapitals") {
            each(langs(v), [&](Language l) {
                // QString upper-cases by Unicode, so accented and Cyrillic letters are handled,
                // which a byte-wise conversion of UTF-8 would miss. Text in a script without case
                // equals its own upper case and so counts as all capitals.
                const QString p = QString::fromStdString(pattern(l, id));
                EXPECT_EQ(p == p.toUpper(), key == "allCapitals") << p.toStdString();
            });
        } else if (key == "lineBreaks") {
            each(langs(v["languages"]), [&](Language l) {
                const std::string p = pattern(l, id);
                // Counts the breaks, not the lines: a count of 1 means a text of two lines.
                EXPECT_EQ(std::count(p.begin(), p.end(), '\n'), v["count"].get<int>());
            });
        } else {
            // A misspelled key has to fail here, or its rule would silently never be checked.
            ADD_FAILURE() << "unknown declaration " << key;
        }
    }
}

TEST(Declarations, EveryAreaFileNamesItsOwnMessages) {
    for (std::size_t index = 0; index < std::size(kAreas); ++index) {
        const char* area = kAreas[index];
        const Json file = readArea(area);
        EXPECT_EQ(file.value("area", std::string()), area);
        ASSERT_TRUE(file.contains("messages"));
        for (const auto& [name, decl] : file["messages"].items()) {
            // Looked up directly instead of through message(), so that an unknown name stops the
            // test before the id is dereferenced.
            const auto id = app::findMessage(name);
            ASSERT_TRUE(id) << name;
            // The area enum and the file names follow one list, so compare by position.
            EXPECT_EQ(static_cast<std::size_t>(app::messageInfo(*id).area), index)
                << name << " is not a message of " << area;
        }
    }
    std::size_t files = 0;
    // The loop above opens only the files named in the list; counting the folder also catches a
    // JSON file that no area claims.
    for (const auto& f : std::filesystem::directory_iterator(dataDir()))
        files += f.path().extension() == ".json" ? 1 : 0;
    EXPECT_EQ(files, std::size(kAreas));
}

TEST(Declarations, HoldForEveryLanguageWithItsOwnText) {
    for (const char* area : kAreas) {
        // The traces nest, so a failure names the area, the message, the rule and, for checks made
        // per language, usually the language as well.
        SCOPED_TRACE(area);
        const Json file = readArea(area);
        for (const auto& [name, decl] : file["messages"].items()) checkMessage(name, decl);
    }
}

}  // namespace
