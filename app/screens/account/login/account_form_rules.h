#pragma once
// The field rules and input filters of the three account forms (sign-in,
// password reset, registration). A rule takes a field's text and answers the
// catalogue message to show under the field, or none when the field is valid;
// the forms run them only when their action button is pressed. Every pattern is
// an explicit ASCII class checked by a linear scan: no locale decides what a
// letter is, and no input is long enough to exhaust a regular expression's stack.
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "app/l10n/message_id.h"

namespace app {

using FieldMessage = std::optional<MessageId>;

// The longest e-mail address and password the forms send; a longer text is refused.
inline constexpr std::size_t kMaxEmailLength = 254;
inline constexpr std::size_t kMaxPasswordLength = 128;
inline constexpr int kUsernameMaxLength = 20;
inline constexpr int kInvitationCodeMaxLength = 32;
inline constexpr std::size_t kSignupPasswordMinLength = 6;
inline constexpr std::size_t kResetPasswordMinLength = 8;

// The text without the blanks around it.
std::string trimBlanks(std::string_view text);
// Characters of UTF-8 text (code points).
std::size_t characterCount(std::string_view text);

// "^[\w-.]+@([\w-]+\.)+[\w-]{2,4}$" over ASCII word characters, at most 254 long.
bool matchesEmailPattern(std::string_view text);
// "^[A-Za-z0-9]{8,20}$" on the trimmed text.
bool matchesUsername(std::string_view text);

FieldMessage validateLoginIdentifier(std::string_view value);
FieldMessage validateLoginPassword(std::string_view value);
FieldMessage validateResetEmail(std::string_view value);
FieldMessage validateSignupUsername(std::string_view value);
FieldMessage validateSignupEmail(std::string_view value);
FieldMessage validateSignupPassword(std::string_view value);
FieldMessage validateConfirmPassword(std::string_view value, std::string_view password);
// The reset flow's checks after its form is valid: equal, then at least 8.
FieldMessage checkResetPasswords(std::string_view password, std::string_view confirmation);

// Input filters, applied on every change of the field.
QString filterUsernameInput(const QString& text);
QString filterInvitationCodeInput(const QString& text);

}  // namespace app
