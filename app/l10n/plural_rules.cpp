/*
 * Turns a count and a language into a grammatical category, and from that into one of the texts of
 * a plural message. The language indexes a table that names its rule, the rule is worked out on
 * the count's magnitude and last digits, and the resulting category selects a form. Exact counts
 * of 0, 1 and 2 are tried before the category, and the other form catches whatever is left. There
 * is no mutable state, so calls may come in any order.
 */
#include "app/l10n/plural_rules.h"

namespace app {

namespace {

// Languages with the same arithmetic share a rule, so a new language usually needs just an entry
// in kRules. A new rule also needs its own case in pluralCategory; without one its counts would
// fall through to the final return and answer other.
enum class Rule : std::uint8_t {
    otherOnly,
    oneForOne,
    oneForZeroAndOne,
    filipino,             // one unless the last digit is 4, 6 or 9
    oneManyMillions,      // one for 1, many for non-zero multiples of a million
    zeroOneManyMillions,  // one for 0 and 1, many for non-zero multiples of a million
    russian,
    arabic,
};

// Indexed by Language, in its order.
constexpr Rule kRules[kLanguageCount] = {
    Rule::oneForOne,            // en
    Rule::filipino,             // fil
    Rule::zeroOneManyMillions,  // fr
    Rule::oneForOne,            // de
    Rule::otherOnly,            // id
    Rule::oneManyMillions,      // it
    Rule::otherOnly,            // jv
    Rule::otherOnly,            // ms
    Rule::zeroOneManyMillions,  // pt
    Rule::oneManyMillions,      // es
    Rule::oneForOne,            // tr
    Rule::otherOnly,            // vi
    Rule::otherOnly,            // zh
    Rule::otherOnly,            // zh_SG
    Rule::oneForZeroAndOne,     // bn
    Rule::otherOnly,            // my
    Rule::otherOnly,            // km
    Rule::oneForZeroAndOne,     // hi
    Rule::otherOnly,            // ja
    Rule::otherOnly,            // ko
    Rule::russian,              // ru
    Rule::oneForOne,            // ta
    Rule::oneForOne,            // te
    Rule::otherOnly,            // th
    Rule::arabic,               // ar
    Rule::oneForZeroAndOne,     // fa
    Rule::oneForOne,            // ur
};

}  // namespace

// The language is used directly as an index into kRules, so it must be a real enumerator below
// kLanguageCount, and reordering Language means reordering kRules with it.
PluralCategory pluralCategory(Language language, std::int64_t count) {
    // The magnitude as unsigned, so that the most negative count does not overflow.
    const std::uint64_t n =
        count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    // The Russian and Arabic rules repeat every hundred, so the last digits decide: 112 gives last
    // 2 and lastTwo 12.
    const std::uint64_t last = n % 10;
    const std::uint64_t lastTwo = n % 100;
    switch (kRules[static_cast<std::size_t>(language)]) {
        case Rule::otherOnly:
            return PluralCategory::other;
        case Rule::oneForOne:
            return n == 1 ? PluralCategory::one : PluralCategory::other;
        case Rule::oneForZeroAndOne:
            return n <= 1 ? PluralCategory::one : PluralCategory::other;
        case Rule::filipino:
            // Zero ends in 0 and so takes one; 13 takes one as well, 14 takes other.
            return last == 4 || last == 6 || last == 9 ? PluralCategory::other : PluralCategory::one;
        case Rule::oneManyMillions:
        // The two rules differ only at 0: one in French and Portuguese, other in Italian and
        // Spanish.
        case Rule::zeroOneManyMillions: {
            const bool one =
                n == 1 || (n == 0 && kRules[static_cast<std::size_t>(language)] == Rule::zeroOneManyMillions);
            if (one) return PluralCategory::one;
            // Zero is also divisible by a million, so without the n != 0 test Italian 0 would
            // become many. 2000000 is many, 2500000 is other.
            return n != 0 && n % 1000000 == 0 ? PluralCategory::many : PluralCategory::other;
        }
        case Rule::russian:
            // 1, 21 and 101 are one; 11 and 111 are held back here and end as many.
            if (last == 1 && lastTwo != 11) return PluralCategory::one;
            // 22 to 24 are few, but 12 to 14 and 112 to 114 go on to many, as do 0 and 5 to 9.
            if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return PluralCategory::few;
            return PluralCategory::many;
        case Rule::arabic:
            if (n == 0) return PluralCategory::zero;
            if (n == 1) return PluralCategory::one;
            if (n == 2) return PluralCategory::two;
            // From here n is at least 3. 103 is few and 111 is many, while 100, 101 and 102 leave
            // 0, 1 or 2 in lastTwo and reach other.
            if (lastTwo >= 3 && lastTwo <= 10) return PluralCategory::few;
            if (lastTwo >= 11) return PluralCategory::many;
            return PluralCategory::other;
    }
    return PluralCategory::other;
}

// The other form is the last resort for each path, so a message must have it: if it is null, the
// result can be null.
const char* choosePluralForm(const PluralForms& forms, Language language, std::int64_t count) {
    // These tests let a message word an exact count even where the grammar has no such category: a
    // zero form answers 0 in Japanese, whose category is other. They compare the signed count, so
    // -1 skips them and is settled by its category. Without a zero form, French 0 goes on to the
    // one form.
    if (count == 0 && forms.zero) return forms.zero;
    if (count == 1 && forms.one) return forms.one;
    if (count == 2 && forms.two) return forms.two;
    const char* chosen = nullptr;
    switch (pluralCategory(language, count)) {
        case PluralCategory::zero:
            chosen = forms.zero;
            break;
        case PluralCategory::one:
            chosen = forms.one;
            break;
        case PluralCategory::two:
            // A count of 2 gets here only when the two form is missing, since the exact test would
            // have returned it; -2 can still find it here.
            chosen = forms.two ? forms.two : forms.few;
            break;
        case PluralCategory::few:
            chosen = forms.few;
            break;
        case PluralCategory::many:
            chosen = forms.many;
            break;
        case PluralCategory::other:
            break;
    }
    return chosen ? chosen : forms.other;
}

}  // namespace app
