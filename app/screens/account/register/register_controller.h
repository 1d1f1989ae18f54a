/*
 * Holds the sign-up form's state in private members and shows it to QML as bindable properties,
 * while the longer work is declared as coroutines. QML writes the text fields through setters and
 * calls invokable methods for the ticks, the mode, the buttons and the code. The mailed code is
 * not part of the held state: it arrives as an argument of the verify calls. Each coroutine takes
 * a guarded pointer to the controller, because the page can close while a request or a pause is
 * under way. Two of the signals refresh the bindings, and the others ask the view for a one-off
 * action.
 */
#pragma once
// The behaviour behind RegisterScreen.qml: the sign-up form in its two modes
// (a username in one step, or an e-mail address confirmed by a mailed
// six-digit code), the age and terms boxes, the invitation code with its bonus
// note, the legal links, and the code step with its 60 s resend countdown. In
// purchase mode ("/register?from=purchase") the page pops with true after a
// sign-up and with false when the user backs out.
//
//   RegisterController { id: controller; context: page.context; fromPurchase: page.fromPurchase }
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <string>

#include "app/l10n/message_id.h"
#include "app/screens/account/login/account_forms_context.h"
#include "base/timers.h"

namespace app {

// Apart from context and hasSession, the properties share one notify signal: a single emit of
// `changed` makes QML re-read each of them, so a new field needs no signal of its own.
class RegisterController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(app::AccountFormsContext* context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(bool fromPurchase READ fromPurchase WRITE setFromPurchase NOTIFY changed)
    Q_PROPERTY(bool hasSession READ hasSession NOTIFY contextChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool emailMode READ emailMode NOTIFY changed)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(QString confirmPassword READ confirmPassword WRITE setConfirmPassword NOTIFY changed)
    Q_PROPERTY(QString invitationCode READ invitationCode WRITE setInvitationCode NOTIFY changed)
    Q_PROPERTY(bool obscurePassword READ obscurePassword NOTIFY changed)
    Q_PROPERTY(bool obscureConfirmPassword READ obscureConfirmPassword NOTIFY changed)
    Q_PROPERTY(bool ageConfirmed READ ageConfirmed NOTIFY changed)
    Q_PROPERTY(bool termsAccepted READ termsAccepted NOTIFY changed)
    Q_PROPERTY(QString usernameError READ usernameError NOTIFY changed)
    Q_PROPERTY(QString emailError READ emailError NOTIFY changed)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)
    Q_PROPERTY(QString confirmError READ confirmError NOTIFY changed)
    // The invitation bonus in whole days; 0: no note.
    Q_PROPERTY(int bonusDays READ bonusDays NOTIFY changed)
    Q_PROPERTY(bool showCodeStep READ showCodeStep NOTIFY changed)
    Q_PROPERTY(bool codeStepClosing READ codeStepClosing NOTIFY changed)
    Q_PROPERTY(QString codeError READ codeError NOTIFY changed)
    Q_PROPERTY(int resendCountdown READ resendCountdown NOTIFY changed)

public:
    static constexpr base::Millis kSuccessPause{500};
    static constexpr base::Millis kCodeStepTransition{600};
    static constexpr base::Millis kFocusDelay{300};
    static constexpr base::Millis kCountdownTick{1000};
    // Counted in ticks of kCountdownTick: 60 steps of 1000 ms make 60 s, so changing either
    // constant changes the real wait.
    static constexpr int kResendSeconds = 60;

    explicit RegisterController(QObject* parent = nullptr);
    ~RegisterController() override;

    // Null once the context object is destroyed, since the guarded pointer clears itself.
    AccountFormsContext* context() const { return context_.data(); }
    void setContext(AccountFormsContext* context);
    bool fromPurchase() const { return fromPurchase_; }
    void setFromPurchase(bool fromPurchase);
    // Its property is notified by contextChanged, not by `changed`: when a session starts or ends,
    // QML keeps the old value until that signal is emitted.
    bool hasSession() const;
    bool busy() const;
    bool emailMode() const { return emailMode_; }
    QString username() const { return username_; }
    void setUsername(const QString& text);
    QString email() const { return email_; }
    void setEmail(const QString& text);
    QString password() const { return password_; }
    void setPassword(const QString& text);
    QString confirmPassword() const { return confirmPassword_; }
    void setConfirmPassword(const QString& text);
    QString invitationCode() const { return invitationCode_; }
    void setInvitationCode(const QString& text);
    bool obscurePassword() const { return obscurePassword_; }
    bool obscureConfirmPassword() const { return obscureConfirmPassword_; }
    bool ageConfirmed() const { return ageConfirmed_; }
    bool termsAccepted() const { return termsAccepted_; }
    QString usernameError() const { return usernameError_; }
    QString emailError() const { return emailError_; }
    QString passwordError() const { return passwordError_; }
    QString confirmError() const { return confirmError_; }
    int bonusDays() const;
    bool showCodeStep() const { return showCodeStep_; }
    bool codeStepClosing() const { return codeStepClosing_; }
    QString codeError() const { return codeError_; }
    int resendCountdown() const { return resendCountdown_; }

    // The emailMode property has no setter, so a mode switch from QML has to come through here.
    // The same goes for the two obscure flags and their toggles below.
    Q_INVOKABLE void selectMode(bool email);
    Q_INVOKABLE void toggleObscurePassword();
    Q_INVOKABLE void toggleObscureConfirmPassword();
    // Takes the wanted state instead of flipping the current one, so the caller's box decides the
    // value. The ageConfirmed property itself is read-only to QML.
    Q_INVOKABLE void setAgeConfirmed(bool ticked);
    Q_INVOKABLE void setTermsAccepted(bool ticked);
    Q_INVOKABLE void submitPressed();
    Q_INVOKABLE void signInPressed();
    Q_INVOKABLE void backPressed();
    Q_INVOKABLE void openTermsOfUse();
    Q_INVOKABLE void openPrivacyPolicy();
    // The code step: the verify button (throttled), the sixth box (not), any edit.
    Q_INVOKABLE void verifyPressed(const QString& code);
    Q_INVOKABLE void codeCompleted(const QString& code);
    Q_INVOKABLE void codeEdited();
    Q_INVOKABLE void resendPressed();

signals:
    void contextChanged();
    void changed();
    // The text of the code boxes lives in the view, so emptying them is a request to it and not a
    // change of a field here.
    void clearCodeRequested();
    void focusFirstBoxRequested();
    // A legal document to show in its dialog, as plain text.
    void legalDocumentRequested(const QString& title, const QString& text);

private:
    // The strings are taken by value because a coroutine keeps its parameters in its own frame,
    // while references to the caller's strings could dangle after the first suspension. `self` can
    // turn null during any co_await, so it needs a new check after each one. An empty optional
    // stands for no referrer.
    static QCoro::Task<void> registerFlow(QPointer<RegisterController> self, std::string username,
                                          std::string password, std::optional<std::string> referrer);
    static QCoro::Task<void> codeRequestFlow(QPointer<RegisterController> self, std::string email,
                                             std::string password);
    static QCoro::Task<void> verifyFlow(QPointer<RegisterController> self, std::string code);
    static QCoro::Task<void> resendFlow(QPointer<RegisterController> self, std::string email,
                                        std::string password);
    // `generation` is fixed for one run, while countdownGeneration_ can move on. A run begun with
    // 1 that finds 2 in the field can tell that a newer countdown has taken its place.
    static QCoro::Task<void> countdown(QPointer<RegisterController> self, int generation);
    static QCoro::Task<void> closeCodeStep(QPointer<RegisterController> self);
    static QCoro::Task<void> focusLater(QPointer<RegisterController> self);
    static QCoro::Task<void> leaveAfterSuccess(QPointer<RegisterController> self);
    static QCoro::Task<void> openLegal(QPointer<RegisterController> self, std::string key, MessageId title);
    bool validateSignupForm();
    std::optional<std::string> referrer() const;
    void startResendCountdown();
    void leaveRegistration(bool result);
    QString message(MessageId id) const;
    std::string messageText(MessageId id) const;
    void showError(const std::string& text) const;
    std::string lastErrorOr(MessageId fallback) const;

    // Not owned, and it may be destroyed before the controller, so test it before use.
    QPointer<AccountFormsContext> context_;
    // Keeping the handles allows exactly these two connections to be cut, without touching any
    // others between the same objects.
    QMetaObject::Connection sessionConnection_;
    QMetaObject::Connection apiConnection_;
    bool fromPurchase_ = false;
    // False stands for the username form, which is therefore the one the page opens with.
    bool emailMode_ = false;
    // The address and the password are needed beyond the first step, since resendFlow takes both
    // again.
    QString username_, email_, password_, confirmPassword_, invitationCode_;
    bool obscurePassword_ = true;
    bool obscureConfirmPassword_ = true;
    // Both start ticked.
    bool ageConfirmed_ = true;
    bool termsAccepted_ = true;
    QString usernameError_, emailError_, passwordError_, confirmError_;
    bool showCodeStep_ = false;
    // Kept apart from showCodeStep_ so that the view can tell a step on its way out from one that
    // is simply open.
    bool codeStepClosing_ = false;
    QString codeError_;
    int resendCountdown_ = 0;
    int countdownGeneration_ = 0;
};

}  // namespace app
