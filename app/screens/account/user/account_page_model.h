#pragma once
// The account page's view-model: the signed-in account's details (name, login,
// masked id, registration date, referral code, membership) and the deletion
// steps: the warning step with the password, the code step with its resend
// countdown, and their throttles. QML only presents it:
//
//   AccountPageModel { id: model; context: page.context }
//   DeletionWarning { visible: model.showDeletionView && !model.showCodeStep }
#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/screens/account/user/account_context.h"
#include "base/timers.h"

namespace app {

class ApiProvider;

class AccountPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(app::AccountContext* context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    Q_PROPERTY(bool hasProvider READ hasProvider NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool isGuest READ isGuest NOTIFY changed)
    Q_PROPERTY(bool usernameAccount READ usernameAccount NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    // "" for a guest, who gets the user glyph.
    Q_PROPERTY(QString avatarText READ avatarText NOTIFY changed)
    Q_PROPERTY(bool showStar READ showStar NOTIFY changed)
    Q_PROPERTY(QString loginValue READ loginValue NOTIFY changed)
    Q_PROPERTY(QString userId READ userId NOTIFY changed)
    Q_PROPERTY(QString maskedUserId READ maskedUserId NOTIFY changed)
    // "-" when none.
    Q_PROPERTY(QString registered READ registered NOTIFY changed)
    // "" when there is none: the row is absent.
    Q_PROPERTY(QString referral READ referral NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(QColor ringColor READ ringColor NOTIFY changed)
    Q_PROPERTY(QColor glowColor READ glowColor NOTIFY changed)

    // The deletion steps.
    Q_PROPERTY(bool showDeletionView READ showDeletionView NOTIFY changed)
    Q_PROPERTY(bool showCodeStep READ showCodeStep NOTIFY changed)
    Q_PROPERTY(QString codeError READ codeError NOTIFY changed)
    Q_PROPERTY(int resendCountdown READ resendCountdown NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)

public:
    static constexpr int kResendSeconds = 60;

    explicit AccountPageModel(QObject* parent = nullptr);
    ~AccountPageModel() override;

    AccountContext* context() const { return context_; }
    void setContext(AccountContext* context);
    QString localeName() const { return localeName_; }
    void setLocaleName(const QString& name);

    bool hasProvider() const { return !api_.isNull(); }
    bool signedIn() const;
    bool isGuest() const;
    bool usernameAccount() const;
    QString displayName() const;
    QString avatarText() const;
    bool showStar() const { return active() && !isGuest(); }
    QString loginValue() const;
    QString userId() const;
    QString maskedUserId() const;
    QString registered() const;
    QString referral() const;
    bool active() const;
    QColor statusColor() const;
    QColor ringColor() const;
    QColor glowColor() const;

    bool showDeletionView() const { return showDeletionView_; }
    bool showCodeStep() const { return showCodeStep_; }
    QString codeError() const { return codeError_; }
    int resendCountdown() const { return resendCountdown_; }
    QString password() const { return password_; }
    void setPassword(const QString& password);
    bool busy() const;
    bool canContinue() const { return !busy() && !password_.isEmpty(); }
    QString email() const;

    Q_INVOKABLE void copyUserId();
    Q_INVOKABLE void copyReferral();
    Q_INVOKABLE void openAccountDeletion();
    Q_INVOKABLE void continueDeletion();
    // The six boxes' joined text: by the verify button, or by the sixth box.
    Q_INVOKABLE void verify(const QString& code);
    Q_INVOKABLE void verifyFromButton(const QString& code);
    // Any change of the boxes.
    Q_INVOKABLE void codeEdited();
    Q_INVOKABLE void resendCode();
    Q_INVOKABLE void leaveDeletion();
    // The code step's back arrow: the view plays its animation backwards, then calls this.
    Q_INVOKABLE void backFromCode();

signals:
    void contextChanged();
    void changed();
    // The view: play the deletion animation forwards from 0 (the code step) or backwards.
    void deletionStepEntered();
    void deletionLeft();
    // The view: focus the first box, empty the boxes.
    void focusFirstBox();
    void clearCode();

private:
    std::string text(std::string_view name) const;
    void toast(int kind, const std::string& text);
    void providerChanged();
    void startResendCountdown();
    void copy(const QString& value, const char* message);

    static QCoro::Task<void> continueRun(QPointer<AccountPageModel> self);
    static QCoro::Task<void> verifyRun(QPointer<AccountPageModel> self, std::string code);
    static QCoro::Task<void> resendRun(QPointer<AccountPageModel> self);
    static QCoro::Task<void> guestLeaveRun(QPointer<AccountPageModel> self);
    static QCoro::Task<void> deletedRun(QPointer<AccountPageModel> self);

    QPointer<AccountContext> context_;
    QPointer<ApiProvider> api_;
    QMetaObject::Connection apiConnection_;
    QString localeName_;
    bool leaving_ = false;

    bool showDeletionView_ = false;
    bool showCodeStep_ = false;
    QString codeError_;
    int resendCountdown_ = 0;
    base::TimerHandle countdownTimer_;
    base::TimerHandle focusTimer_;
    QString password_;
};

}  // namespace app
