// Texts of the account messages in every language. Edited by hand:
// a language lists the messages it translates; one it leaves out answers the text
// of its fallback language (zh_SG: zh, then English; every other: English).
// Placeholders are the message's argument names in braces.
#include "app/l10n/catalogue_tables.h"

namespace app::l10n {

namespace {

using enum MessageId;

// One row for each Language value, in the order of the enum. Every row but English is empty here,
// so each language currently answers these texts in English; zh_SG passes through the empty zh row
// first. English ends the fallback chain, so a new message needs its text in this row. Limits such
// as "8–20 characters" or "at least 6 characters" are written into the sentences, not passed as
// arguments, so a changed rule means editing the text in each language that has it. Some messages
// share their wording, for example validEmailRequired and pleaseEnterAValidEmail, yet are
// translated and edited separately.
constexpr LanguageTexts kTexts[] = {
    {Language::en, {
        // Sign-in
        text(pleaseLoginToContinue, "Please login to continue"),
        text(authenticationRequiredForFullAccess, "Authentication required for full access"),
        text(alreadyHaveAnAccount, "Already have an account?"),
        text(dontHaveAnAccount, "Don't have an account?"),
        text(forgotPassword, "Forgot Password?"),
        text(notAuthenticated, "Not authenticated"),
        text(emailOrUsername, "Email or username"),
        text(pleaseEnterEmailOrUsername, "Please enter your email or username"),
        text(alipayAccountHint, "Phone or email"),
        text(loginFailed, "Login failed"),
        text(enterYourPassword, "Enter your password"),
        text(signIn, "Sign In"),
        text(welcomeBack, "Welcome back!"),
        // Sign-up and verification codes
        text(registrationFailed, "Registration failed"),
        text(enterVerificationCode, "Enter verification code"),
        text(pleaseEnterYourEmail, "Please enter your email"),
        text(andConnector, "and"),
        text(iAcceptThe, "I accept the"),
        text(howDoYouWantToSignUp, "How do you want to sign up?"),
        text(invalidVerificationCode, "Invalid verification code"),
        text(emailMayTakeFewMinutes, "Email may take a few minutes to arrive. Please also check your spam folder."),
        text(createAccount, "Create Account"),
        text(sentSixDigitCodeTo, "We've sent a 6-digit code to"),
        text(emailAddressLine, "{email}"),
        text(validEmailRequired, "Please enter a valid email"),
        text(verifyEmail, "Verify Email"),
        text(resendCode, "Resend code"),
        text(resendCodeIn, "Resend code in {remainingSeconds}s"),
        text(verificationCodeSent, "Verification code sent"),
        text(sendVerificationCode, "Send Verification Code"),
        text(registrationSuccessful, "Registration successful!"),
        text(pleaseEnterAValidEmail, "Please enter a valid email"),
        // User names
        text(usernameLabel, "Username"),
        text(usernameFormatHint, "8–20 characters, letters and digits only"),
        text(pleaseEnterAUsername, "Please enter a username"),
        text(usernameFormatRequirement, "Use 8–20 characters: letters (A–Z, a–z) and digits (0–9) only"),
        text(usernameAlreadyTaken, "This username is already taken. Please choose another."),
        text(weKeepNoReadableCopy, "We keep no readable copy of your username or password. If you forget either, the password cannot be reset and this account — including any membership you have paid for — cannot be recovered."),
        // Passwords and password reset
        text(newPasswordLabel, "New Password"),
        text(verificationLabel, "Verification"),
        text(passwordMismatch, "Passwords do not match"),
        text(passwordAtLeast8Characters, "Password must be at least 8 characters"),
        text(passwordResetSuccessfully, "Password reset successfully"),
        text(resetPassword, "Reset Password"),
        text(passwordLabel, "Password"),
        text(confirmPassword, "Confirm Password"),
        text(passwordsDoNotMatch, "Passwords do not match"),
        text(passwordAtLeast6Characters, "Password must be at least 6 characters"),
        // Guest account
        text(usingTemporaryGuestAccount, "You're using a temporary guest account"),
        text(createAccountNow, "Create Account Now"),
        text(guestLabel, "Guest"),
        text(notNow, "Not now"),
        text(addEmailAndContinue, "Add Email & continue"),
        // Expired sign-in
        text(sessionExpired, "Session Expired"),
        text(loginAgain, "Login Again"),
        text(sessionsExpireForSecurity, "For security reasons, sessions expire after a period of inactivity."),
        text(yourSessionHasExpired, "Your session has expired. Please log in again to continue."),
        // Profile and account page
        text(aboutLabel, "About"),
        text(logoutConfirmQuestion, "Are you sure you want to logout?"),
        text(aboutApp, "About {appName}"),
        text(userInfo, "User Info"),
        text(profileLabel, "Profile"),
        text(logoutLabel, "Logout"),
        text(uidCopiedToClipboard, "UID copied to clipboard"),
        text(registeredLabel, "Registered"),
        text(uidLabel, "UID"),
        text(membershipLabel, "Membership"),
        text(expiredLabel, "Expired"),
        text(accountInformation, "Account Information"),
        text(trialLabel, "Trial"),
        text(developerModeActivated, "Developer mode activated"),
        // Language and theme
        text(selectLanguage, "Select Language"),
        text(languageLabel, "Language"),
        text(settingsLabel, "Settings"),
        text(themeDark, "Dark"),
        text(themeLight, "Light"),
        text(systemDefault, "System Default"),
        // Account deletion
        text(accountDeletionFailed, "Account deletion failed"),
        text(permanentDeletionWarning, "This action will permanently delete your account and all associated data."),
        text(enterPasswordToConfirm, "Enter your password to confirm"),
        text(accountDeletedSuccessfully, "Account deleted successfully"),
        text(deleteMyAccount, "Delete My Account"),
        text(deleteAccount, "Delete Account"),
        // Devices
        text(devicesLabel, "Devices"),
        text(deviceKindDesktop, "Desktop"),
        text(deviceKindMobile, "Mobile"),
        text(deviceRemovedSuccessfully, "Device removed successfully"),
        text(removeDevice, "Remove Device"),
        text(systemLabel, "System"),
        text(nameLabel, "Name"),
        text(deviceInformation, "Device Information"),
        text(deviceDetails, "Device Details"),
        text(currentLabel, "Current"),
        text(noDevicesConnected, "No devices connected to your account"),
        text(noDevicesFound, "No devices found"),
        text(totalDevices, "Total Devices"),
        // Name entry
        text(enterNamePinyin, "Enter name (pinyin)"),
        text(nameTooLong, "Name is too long (max 100 characters)"),
        // Share sheet
        text(systemShareTarget, "System"),
    }},
    {Language::fil, {}},
    {Language::fr, {}},
    {Language::de, {}},
    {Language::id, {}},
    {Language::it, {}},
    {Language::jv, {}},
    {Language::ms, {}},
    {Language::pt, {}},
    {Language::es, {}},
    {Language::tr, {}},
    {Language::vi, {}},
    {Language::zh, {}},
    {Language::zhSg, {}},
    {Language::bn, {}},
    {Language::my, {}},
    {Language::km, {}},
    {Language::hi, {}},
    {Language::ja, {}},
    {Language::ko, {}},
    {Language::ru, {}},
    {Language::ta, {}},
    {Language::te, {}},
    {Language::th, {}},
    {Language::ar, {}},
    {Language::fa, {}},
    {Language::ur, {}},
};

}  // namespace

// The way out of the unnamed namespace for this table. The other area files also call their table
// kTexts; internal linkage keeps those names apart, so each file needs an accessor with a name of
// its own. The table has static storage duration and lasts until the program ends, so a result
// that refers to it does not outlive it. Texts with placeholders leave here unfilled: "Resend code
// in {remainingSeconds}s" becomes "Resend code in 30s" only when the message is formatted with 30.
AreaTexts accountTexts() { return kTexts; }

}  // namespace app::l10n
