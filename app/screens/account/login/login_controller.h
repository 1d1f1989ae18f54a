#pragma once
// The behaviour behind LoginScreen.qml: the sign-in form with its field rules
// and failure hints, and the forgot-password flow shown in its place (step 0:
// e-mail and new password, which mails a code; step 1: the six-digit code,
// which resets and signs in). Every visit starts empty; nothing is stored.
//
//   LoginController { id: controller; context: page.context }
//
// Results that come back after the page has gone are dropped: the controller
// dies with the page and every flow checks it still lives after each wait.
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

struct ConnectionFailureTexts;

// The six connection-failure hints of the catalogue, each with the support address.
ConnectionFailureTexts connectionFailureTexts(const AppLocalizations* l10n);

class LoginController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(app::AccountFormsContext* context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(bool hasSession READ hasSession NOTIFY contextChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString identifier READ identifier WRITE setIdentifier NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(bool obscurePassword READ obscurePassword NOTIFY changed)
    Q_PROPERTY(QString identifierError READ identifierError NOTIFY changed)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)
    Q_PROPERTY(bool showResetFlow READ showResetFlow NOTIFY changed)
    // The flow plays its exit while this is set; it is hidden once the exit has run.
    Q_PROPERTY(bool resetClosing READ resetClosing NOTIFY changed)
    Q_PROPERTY(int resetStep READ resetStep NOTIFY changed)
    Q_PROPERTY(QString resetEmail READ resetEmail WRITE setResetEmail NOTIFY changed)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY changed)
    Q_PROPERTY(QString confirmPassword READ confirmPassword WRITE setConfirmPassword NOTIFY changed)
    Q_PROPERTY(bool obscureNewPassword READ obscureNewPassword NOTIFY changed)
    Q_PROPERTY(bool obscureConfirmPassword READ obscureConfirmPassword NOTIFY changed)
    Q_PROPERTY(QString resetEmailError READ resetEmailError NOTIFY changed)

public:
    static constexpr base::Millis kSuccessPause{500};
    static constexpr base::Millis kResetTransition{600};

    explicit LoginController(QObject* parent = nullptr);
    ~LoginController() override;

    AccountFormsContext* context() const { return context_.data(); }
    void setContext(AccountFormsContext* context);
    bool hasSession() const;
    bool busy() const;

    QString identifier() const { return identifier_; }
    void setIdentifier(const QString& text);
    QString password() const { return password_; }
    void setPassword(const QString& text);
    bool obscurePassword() const { return obscurePassword_; }
    QString identifierError() const { return identifierError_; }
    QString passwordError() const { return passwordError_; }
    bool showResetFlow() const { return showResetFlow_; }
    bool resetClosing() const { return resetClosing_; }
    int resetStep() const { return resetStep_; }
    QString resetEmail() const { return resetEmail_; }
    void setResetEmail(const QString& text);
    QString newPassword() const { return newPassword_; }
    void setNewPassword(const QString& text);
    QString confirmPassword() const { return confirmPassword_; }
    void setConfirmPassword(const QString& text);
    bool obscureNewPassword() const { return obscureNewPassword_; }
    bool obscureConfirmPassword() const { return obscureConfirmPassword_; }
    QString resetEmailError() const { return resetEmailError_; }

    Q_INVOKABLE void loginPressed();
    Q_INVOKABLE void toggleObscurePassword();
    Q_INVOKABLE void toggleObscureNewPassword();
    Q_INVOKABLE void toggleObscureConfirmPassword();
    Q_INVOKABLE void openResetFlow();
    Q_INVOKABLE void backPressed();
    Q_INVOKABLE void registerPressed();
    // The flow's action button: step 0 sends the code, step 1 resets with `code`.
    Q_INVOKABLE void resetActionPressed(const QString& code);
    // The sixth code box: resets at once, without the button's throttle.
    Q_INVOKABLE void resetCodeCompleted(const QString& code);

signals:
    void contextChanged();
    void changed();
    // The code boxes are to be emptied.
    void clearCodeRequested();

private:
    static QCoro::Task<void> loginFlow(QPointer<LoginController> self, std::string identifier,
                                       std::string password);
    static QCoro::Task<void> sendCodeFlow(QPointer<LoginController> self, std::string email,
                                          std::string password);
    static QCoro::Task<void> resetFlow(QPointer<LoginController> self, std::string email,
                                       std::string password, std::string code);
    static QCoro::Task<void> closeResetFlow(QPointer<LoginController> self);
    void sendResetCodePressed();
    void resetPasswordPressed(const QString& code);
    QString message(MessageId id) const;
    std::string messageText(MessageId id) const;
    void showError(const std::string& text) const;

    QPointer<AccountFormsContext> context_;
    QMetaObject::Connection sessionConnection_;
    QString identifier_, password_;
    bool obscurePassword_ = true;
    QString identifierError_, passwordError_;
    bool showResetFlow_ = false;
    bool resetClosing_ = false;
    int resetStep_ = 0;
    QString resetEmail_, newPassword_, confirmPassword_;
    bool obscureNewPassword_ = true;
    bool obscureConfirmPassword_ = true;
    QString resetEmailError_;
};

}  // namespace app
