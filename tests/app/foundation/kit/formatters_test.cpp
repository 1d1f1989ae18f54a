// The text formatters on their tables, and a field formatter's chain of rules on
// a real text field driven by key events.
#include <gtest/gtest.h>

#include <QTest>

#include "app/foundation/kit/field_formatter.h"
#include "app/foundation/kit/text_formatters.h"
#include "kit_view.h"

namespace {

using app::kit::TextEditValue;

// The state a field has just after typing: the caret behind the last character and nothing
// selected.
TextEditValue typed(const QString& text) { return TextEditValue::caretAtEnd(text); }

struct Case {
    const char* input;
    const char* output;
};

// A blank is put in only when another digit follows a full group, so "4242" stays bare and "42424"
// becomes "4242 4". Characters other than digits are dropped before grouping.
TEST(TextFormatters, CardNumberGroupsSixteenDigitsInFours) {
    const Case cases[] = {
        {"", ""},
        {"4", "4"},
        {"4242", "4242"},  // no trailing blank
        {"42424", "4242 4"},
        {"4242424242424242", "4242 4242 4242 4242"},
        {"4242424242424242123", "4242 4242 4242 4242"},  // nineteen digits keep sixteen
        {"4242 4242-4242x42", "4242 4242 4242 42"},
    };
    for (const Case& c : cases) {
        const TextEditValue out = app::kit::cardNumberFormatter(typed(QString::fromUtf8(c.input)));
        EXPECT_EQ(out.text, QString::fromUtf8(c.output)) << c.input;
        // The caret counts the added blanks too: for "42424" it stands at 6, not 5.
        EXPECT_EQ(out.selectionBase, out.text.size()) << c.input;
        EXPECT_EQ(out.selectionExtent, out.text.size()) << c.input;
        EXPECT_EQ(out.composingStart, -1);
    }
}

TEST(TextFormatters, CardExpiryPutsTheSlashBeforeTheThirdDigit) {
    // The slash waits for the third digit: "12" stays, "122" becomes "12/2". A slash already in
    // the text does not double, so "12/25" comes out unchanged, and "122599" is cut to four
    // digits.
    const Case cases[] = {
        {"1", "1"},         {"12", "12"},        {"122", "12/2"}, {"1225", "12/25"},
        {"12/25", "12/25"}, {"122599", "12/25"}, {"ab", ""},
    };
    for (const Case& c : cases) {
        const TextEditValue out = app::kit::cardExpiryFormatter(typed(QString::fromUtf8(c.input)));
        EXPECT_EQ(out.text, QString::fromUtf8(c.output)) << c.input;
    }
    // Nothing left is the empty value: no selection at all.
    EXPECT_EQ(app::kit::cardExpiryFormatter(typed("ab")), TextEditValue{});
}

// The selection from 2 to 5 still fits because the text keeps its length, while the composing
// range from 0 to 3 is given up and reads -1.
TEST(TextFormatters, UpperCaseKeepsTheSelection) {
    TextEditValue v;
    v.text = "ref-42ab";
    v.selectionBase = 2;
    v.selectionExtent = 5;
    v.composingStart = 0;
    v.composingEnd = 3;
    const TextEditValue out = app::kit::upperCaseFormatter(v);
    EXPECT_EQ(out.text, "REF-42AB");
    EXPECT_EQ(out.selectionBase, 2);
    EXPECT_EQ(out.selectionExtent, 5);
    EXPECT_EQ(out.composingStart, -1);
}

TEST(TextFormatters, FiltersMoveTheCaretWithTheKeptText) {
    TextEditValue v;
    v.text = "1a2b3";
    v.selectionBase = v.selectionExtent = 4;  // after "b"
    const TextEditValue out = app::kit::digitsOnly(v);
    EXPECT_EQ(out.text, "123");
    // Two of the four characters before the caret, a and b, are removed, so it moves from 4 to 2,
    // behind "12".
    EXPECT_EQ(out.selectionExtent, 2);
    EXPECT_EQ(app::kit::limitLength(typed("123456"), 4).text, "1234");
    EXPECT_EQ(app::kit::limitLength(typed("123456"), 4).selectionExtent, 4);
}

TEST(TextFormatters, CodePasteSpreadsTwoOrMoreCharacters) {
    QString pasted;
    // The callback receives all the pasted digits and returns what the box itself should show.
    // "pasted" staying empty proves that it was not called.
    const app::kit::CodePasteFormatter paste([&](const QString& digits) {
        pasted = digits;
        return QStringLiteral("1");
    });
    EXPECT_EQ(paste.format(typed("7")).text, "7");  // one character: unchanged
    EXPECT_TRUE(pasted.isEmpty());
    EXPECT_EQ(paste.format(typed("12-34-56")).text, "1");
    EXPECT_EQ(pasted, "123456");
    // Emptied again, so that a call made for "ab" would be noticed.
    pasted.clear();
    EXPECT_EQ(paste.format(typed("ab")).text, "b");  // no digit: the last character
    EXPECT_TRUE(pasted.isEmpty());
}

TEST(FieldFormatter, RulesRunInOrderOnEveryEdit) {
    kittest::KitView view(R"(
Item {
    TextField {
        id: number; objectName: "number"; width: 300
        FieldFormatter { target: number; maxLength: 19
            rules: [FieldFormatter.DigitsOnly, FieldFormatter.LengthLimit, FieldFormatter.CardNumber] }
    }
    TextField {
        id: referral; objectName: "referral"; y: 60; width: 300
        FieldFormatter { target: referral; maxLength: 32; allowedCharacter: "[A-Za-z0-9-]"
            rules: [FieldFormatter.LengthLimit, FieldFormatter.AllowPattern, FieldFormatter.UpperCase] }
    }
})");
    QQuickItem* number = view.find("number");
    ASSERT_TRUE(number);
    number->forceActiveFocus();
    view.type("4242a42424");
    // The a is dropped and nine digits remain. In groups of four they take two blanks, which puts
    // the caret at 11.
    EXPECT_EQ(number->property("text").toString(), "4242 4242 4");
    EXPECT_EQ(number->property("cursorPosition").toInt(), 11);
    // Eleven more digits would make twenty. The limit of 19 is applied to the bare digits before
    // grouping and never cuts here, so it is the card rule that stops at sixteen.
    view.type("24242424242");
    EXPECT_EQ(number->property("text").toString(), "4242 4242 4242 4242");

    QQuickItem* referral = view.find("referral");
    referral->forceActiveFocus();
    view.type("ab-12 c!d");
    // The blank and the exclamation mark do not match the allowed pattern and fall out, and the
    // rest is put in capitals last.
    EXPECT_EQ(referral->property("text").toString(), "AB-12CD");
    // A programmatic text is left as it is.
    referral->setProperty("text", "lower");
    EXPECT_EQ(referral->property("text").toString(), "lower");
}

}  // namespace
