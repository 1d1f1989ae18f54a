/*
 * Field texts are judged byte by byte against ASCII classes, so a UTF-8 letter outside ASCII fails
 * those classes, while password lengths are counted in characters. The two pattern tests sit at
 * the bottom and the validators build on them, mapping the first rule that fails to a message and
 * a pass to nullopt. The order of the tests inside a validator therefore decides which message the
 * user sees. The two input filters work separately on the QString being typed and drop characters
 * instead of reporting them. Nothing here holds state, so calls may come in any order.
 */
#include "app/screens/account/login/account_form_rules.h"

#include <algorithm>

namespace app {

namespace {

bool isBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isAsciiAlnum(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
bool isWordOrHyphen(unsigned char c) { return isAsciiAlnum(c) || c == '_' || c == '-'; }

// True for an empty text, so callers that need content test for it themselves. The cast to
// unsigned char gives each byte of a multi-byte character a value of 0x80 or more, which none of
// the classes accept.
bool allOf(std::string_view text, bool (*keep)(unsigned char)) {
    return std::all_of(text.begin(), text.end(),
                       [keep](char c) { return keep(static_cast<unsigned char>(c)); });
}

// A password travels as typed, so only what no keyboard types is refused: a
// control character, or a length no backend keeps.
bool acceptablePassword(std::string_view value) {
    // Counted in characters, not bytes: 128 two-byte letters take 256 bytes and still pass.
    if (characterCount(value) > kMaxPasswordLength) return false;
    return std::none_of(value.begin(), value.end(), [](char c) {
        // Where char is signed, the bytes of a non-ASCII letter are negative and would compare
        // below 0x20. The cast keeps them from being taken for control characters.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

}  // namespace

std::string trimBlanks(std::string_view text) {
    // The range [first, last) shrinks from both ends and never crosses, so a text of nothing but
    // blanks ends with first == last and gives an empty string.
    std::size_t first = 0, last = text.size();
    while (first < last && isBlank(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && isBlank(static_cast<unsigned char>(text[last - 1]))) --last;
    return std::string(text.substr(first, last - first));
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). "é" is C3 A9: C3 counts, A9
// does not, so the result is 1.
std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool matchesEmailPattern(std::string_view text) {
    if (text.empty() || text.size() > kMaxEmailLength) return false;
    const auto at = text.find('@');
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view local = text.substr(0, at);
    if (!allOf(local, [](unsigned char c) { return isWordOrHyphen(c) || c == '.'; })) return false;
    // One or more labels each followed by a dot, then a last label of 2 to 4.
    std::string_view domain = text.substr(at + 1);
    std::size_t labels = 0;
    while (true) {
        const auto dot = domain.find('.');
        // Without a further dot, dot is npos and substr takes the whole rest, which makes this the
        // last label.
        const std::string_view label = domain.substr(0, dot);
        if (label.empty() || !allOf(label, isWordOrHyphen)) return false;
        ++labels;
        if (dot == std::string_view::npos) return labels >= 2 && label.size() >= 2 && label.size() <= 4;
        domain = domain.substr(dot + 1);
    }
}

bool matchesUsername(std::string_view text) {
    const std::string trimmed = trimBlanks(text);
    // The length is in bytes, which equals characters for any text that passes the ASCII test
    // beside it.
    return trimmed.size() >= 8 && trimmed.size() <= static_cast<std::size_t>(kUsernameMaxLength) &&
           allOf(trimmed, isAsciiAlnum);
}

FieldMessage validateLoginIdentifier(std::string_view value) {
    const std::string text = trimBlanks(value);
    if (text.empty()) return MessageId::pleaseEnterEmailOrUsername;
    const bool valid =
        text.find('@') != std::string::npos ? matchesEmailPattern(text) : matchesUsername(text);
    if (valid) return std::nullopt;
    return MessageId::enterValidEmailOrUsername;
}

FieldMessage validateLoginPassword(std::string_view value) {
    // Only a truly empty password counts as missing; blanks are part of it and are not trimmed.
    if (value.empty()) return MessageId::enterYourPassword;
    if (!acceptablePassword(value)) return MessageId::passwordNotAccepted;
    return std::nullopt;
}

FieldMessage validateResetEmail(std::string_view value) {
    const std::string text = trimBlanks(value);
    if (text.empty()) return MessageId::pleaseEnterYourEmail;
    if (text.find('@') == std::string::npos && matchesUsername(text))
        return MessageId::usernameAccountCannotReset;
    // Tested as typed: a blank around the address is refused here.
    if (matchesEmailPattern(value)) return std::nullopt;
    return MessageId::pleaseEnterAValidEmail;
}

FieldMessage validateSignupUsername(std::string_view value) {
    const std::string text = trimBlanks(value);
    if (text.empty()) return MessageId::pleaseEnterAUsername;
    if (matchesUsername(text)) return std::nullopt;
    return MessageId::usernameFormatRequirement;
}

FieldMessage validateSignupEmail(std::string_view value) {
    if (!value.empty() && matchesEmailPattern(value)) return std::nullopt;
    return MessageId::pleaseEnterAValidEmail;
}

FieldMessage validateSignupPassword(std::string_view value) {
    // Length goes first, so a short password that also holds a control character is reported as
    // too short.
    if (characterCount(value) < kSignupPasswordMinLength) return MessageId::passwordAtLeast6Characters;
    if (!acceptablePassword(value)) return MessageId::passwordNotAccepted;
    return std::nullopt;
}

FieldMessage validateConfirmPassword(std::string_view value, std::string_view password) {
    // Two empty fields are equal, yet an empty confirmation is still refused.
    if (!value.empty() && value == password) return std::nullopt;
    return MessageId::passwordsDoNotMatch;
}

FieldMessage checkResetPasswords(std::string_view password, std::string_view confirmation) {
    if (password != confirmation) return MessageId::passwordsDoNotMatch;
    if (characterCount(password) < kResetPasswordMinLength) return MessageId::passwordAtLeast8Characters;
    if (!acceptablePassword(password)) return MessageId::passwordNotAccepted;
    return std::nullopt;
}

QString filterUsernameInput(const QString& text) {
    QString kept;
    // The range test must come before the narrowing cast: U+0141 cut to one byte would be 0x41 and
    // slip through as "A".
    for (QChar c : text)
        if (c.unicode() < 0x80 && isAsciiAlnum(static_cast<unsigned char>(c.unicode()))) kept.append(c);
    // Cut after filtering, so dropped characters do not use up the 20 places. The invitation
    // filter cuts first, so there they do count towards its limit.
    return kept.left(kUsernameMaxLength);
}

QString filterInvitationCodeInput(const QString& text) {
    QString kept;
    for (QChar c : text.left(kInvitationCodeMaxLength))
        if (c.unicode() < 0x80 && (isAsciiAlnum(static_cast<unsigned char>(c.unicode())) || c == u'-'))
            kept.append(c);
    return kept.toUpper();
}

}  // namespace app
