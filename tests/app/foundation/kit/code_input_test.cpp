// The six-box code input under real key events: typing and deleting across the
// boxes, pastes spread over them, letters refused, and the operations screens reach.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "kit_view.h"

namespace {

using app::kit::Haptic;

class CodeInput : public ::testing::Test {
protected:
    // The QML root pushes each reported code onto two lists, so a test can check how often and in
    // what order the input reported, not just the text it ends with.
    CodeInput()
        : view(R"(
Item {
    property var changes: []
    property var completions: []
    VerificationCodeInput {
        id: input
        objectName: "code"
        anchors.centerIn: parent
        width: parent.width
        onChanged: code => changes.push(code)
        onCompleted: code => completions.push(code)
    }
})") {
        input = view.find("code");
    }

    // The boxes are named code-box-0 to code-box-5 and looked up afresh on each call.
    QQuickItem* box(int i) const { return view.find(QStringLiteral("code-box-%1").arg(i)); }
    QStringList texts() const {
        QStringList out;
        for (int i = 0; i < 6; ++i) out << box(i)->property("text").toString();
        return out;
    }
    // Gives the index of the box with the active focus, or -1 when none of the six has it.
    int focused() const {
        for (int i = 0; i < 6; ++i) {
            if (box(i)->hasActiveFocus()) return i;
        }
        return -1;
    }
    QStringList changes() const { return view.root()->property("changes").toStringList(); }
    QStringList completions() const { return view.root()->property("completions").toStringList(); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(&view.window(), k, m);
        view.settle();
    }
    void type(const char* text) {
        view.type(text);
        view.settle();
    }
    // The click has to come before the key, since Ctrl+V goes to whichever box has the focus. The
    // text travels through the application's clipboard and replaces what was there.
    void paste(int into, const QString& text) {
        view.click(box(into));
        QGuiApplication::clipboard()->setText(text);
        key(Qt::Key_V, Qt::ControlModifier);
    }
    // joinCodeDigits is called by name through the meta-object, and its result comes back as a
    // QVariant.
    QString joined() {
        QVariant out;
        QMetaObject::invokeMethod(input, "joinCodeDigits", Q_RETURN_ARG(QVariant, out));
        return out.toString();
    }

    kittest::KitView view;
    QQuickItem* input = nullptr;
};

TEST_F(CodeInput, TypingMovesOnAndTheLastBoxCompletes) {
    ASSERT_TRUE(input);
    view.click(box(0));
    type("12345");
    EXPECT_EQ(texts(), (QStringList{"1", "2", "3", "4", "5", ""}));
    EXPECT_EQ(focused(), 5);
    // Each digit reports the whole code so far, so five digits make five reports and no completion
    // yet.
    EXPECT_EQ(changes(), (QStringList{"1", "12", "123", "1234", "12345"}));
    EXPECT_TRUE(completions().isEmpty());
    type("6");
    EXPECT_EQ(completions(), QStringList{"123456"});
    EXPECT_EQ(joined(), "123456");
    EXPECT_EQ(view.haptics(Haptic::selection), 6);
}

TEST_F(CodeInput, DeletingMovesBackAndAnEmptyBoxIgnoresBackspace) {
    view.click(box(0));
    type("1234");
    view.click(box(3));
    // End puts the caret behind the digit wherever the click left it, so Backspace has a character
    // to remove.
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    EXPECT_EQ(texts(), (QStringList{"1", "2", "3", "", "", ""}));
    EXPECT_EQ(focused(), 2);
    const int reports = static_cast<int>(changes().size());
    view.click(box(4));
    key(Qt::Key_Backspace);  // already empty: nothing changes, the focus stays
    EXPECT_EQ(focused(), 4);
    EXPECT_EQ(changes().size(), reports);
}

TEST_F(CodeInput, ADigitOverAFilledBoxReplacesIt) {
    view.click(box(0));
    view.type("1234");
    view.click(box(2));
    key(Qt::Key_End);
    // The caret stands behind the 3, so the 9 arrives as a second character. The box keeps the new
    // one, the code turns from 1234 to 1294, and the focus goes on to box 3.
    view.type("9");
    EXPECT_EQ(texts(), (QStringList{"1", "2", "9", "4", "", ""}));
    EXPECT_EQ(focused(), 3);
    EXPECT_EQ(changes().last(), "1294");
    view.click(box(1));
    key(Qt::Key_End);
    view.type("x");  // a letter over a digit changes nothing
    EXPECT_EQ(texts()[1], "2");
}

TEST_F(CodeInput, LettersNeverAppear) {
    view.click(box(0));
    type("a");
    EXPECT_EQ(texts()[0], "");
    EXPECT_EQ(focused(), 0);
    EXPECT_TRUE(changes().isEmpty());
    // The 7 fills box 0 and moves the focus on, so the b is refused by the next box and box 0
    // still reads 7.
    type("7b");
    EXPECT_EQ(texts()[0], "7");
}

TEST_F(CodeInput, PasteSpreadsOverTheBoxes) {
    struct Row {
        int into;
        const char* pasted;
        QStringList boxes;
        int focus;
        bool completes;
    };
    // A paste fills from the first box even when it lands in box 3. Separators are dropped, and of
    // eight digits the last two fall away. Three digits leave the focus on box 3, the first empty
    // one, and complete nothing.
    const Row rows[] = {
        {0, "123456", {"1", "2", "3", "4", "5", "6"}, 5, true},
        {0, "12-34-56", {"1", "2", "3", "4", "5", "6"}, 5, true},
        {3, "123456", {"1", "2", "3", "4", "5", "6"}, 5, true},
        {0, "12345678", {"1", "2", "3", "4", "5", "6"}, 5, true},
        {0, "123", {"1", "2", "3", "", "", ""}, 3, false},
    };
    for (const Row& r : rows) {
        // The clearing comes before the lists are emptied, so a change it reports is not counted
        // towards this row.
        QMetaObject::invokeMethod(input, "clearCode");
        view.root()->setProperty("changes", QVariantList());
        view.root()->setProperty("completions", QVariantList());
        // The haptic count runs on through all rows, so each row is judged by the difference: one
        // for the whole paste, however many digits it had.
        const int hapticsBefore = view.haptics(Haptic::selection);
        paste(r.into, QString::fromUtf8(r.pasted));
        EXPECT_EQ(texts(), r.boxes) << r.pasted << " into " << r.into;
        EXPECT_EQ(focused(), r.focus) << r.pasted;
        // Empty boxes add nothing to the joined text, so 1, 2, 3 and three blanks give "123".
        const QString code = r.boxes.join(QString());
        EXPECT_EQ(changes(), QStringList{code}) << r.pasted;  // reported once
        EXPECT_EQ(completions(), r.completes ? QStringList{code} : QStringList()) << r.pasted;
        EXPECT_EQ(view.haptics(Haptic::selection) - hapticsBefore, 1) << r.pasted;
    }
}

TEST_F(CodeInput, ClearCodeEmptiesAndFocusesTheFirstBox) {
    paste(0, "123456");
    QMetaObject::invokeMethod(input, "clearCode");
    view.settle();
    EXPECT_EQ(texts(), QStringList(6, QString()));
    EXPECT_EQ(focused(), 0);
    EXPECT_EQ(joined(), "");
    // The focus is first moved away to box 4, or focusFirstBox would have nothing to show.
    view.click(box(4));
    QMetaObject::invokeMethod(input, "focusFirstBox");
    EXPECT_EQ(focused(), 0);
    // Return moves on to the next box.
    key(Qt::Key_Return);
    EXPECT_EQ(focused(), 1);
}

}  // namespace
