#pragma once
// The profile tab's view-model: who is signed in (the account card or the
// sign-in card), the account areas, the theme and language settings, help and
// about, and the page's actions (refresh, logout, theme, language, the hidden
// service-log switch). QML only presents it:
//
//   ProfilePageModel { id: model; context: page.context; showLoginGuide: page.entry.showLoginGuide }
//   MembershipCard { visible: model.signedIn; name: model.cardName }
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariantList>
#include <string>

#include "app/screens/account/user/account_context.h"

namespace app {

class ApiProvider;
class SettingsStore;

class ProfilePageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(app::AccountContext* context READ context WRITE setContext NOTIFY contextChanged)
    // The page item: dialogs open over it.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY contextChanged)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    Q_PROPERTY(bool showLoginGuide READ showLoginGuide WRITE setShowLoginGuide NOTIFY changed)
    // The login guide's animation runs (stopped by a tap on the sign-in card).
    Q_PROPERTY(bool guideRunning READ guideRunning NOTIFY changed)

    Q_PROPERTY(bool hasProvider READ hasProvider NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool isGuest READ isGuest NOTIFY changed)
    // The account card.
    Q_PROPERTY(QString cardName READ cardName NOTIFY changed)
    Q_PROPERTY(QString avatarText READ avatarText NOTIFY changed)
    Q_PROPERTY(bool showStar READ showStar NOTIFY changed)
    Q_PROPERTY(bool statusRefreshing READ statusRefreshing NOTIFY changed)
    // Upper case; "" for none.
    Q_PROPERTY(QString statusChip READ statusChip NOTIFY changed)
    Q_PROPERTY(QString accountLabel READ accountLabel NOTIFY changed)
    Q_PROPERTY(QString accountValue READ accountValue NOTIFY changed)
    Q_PROPERTY(QString userId READ userId NOTIFY changed)
    Q_PROPERTY(QString maskedUserId READ maskedUserId NOTIFY changed)
    Q_PROPERTY(QString registeredDate READ registeredDate NOTIFY changed)
    // Settings.
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QString languageLabel READ languageLabel NOTIFY changed)
    // {"label", "code", "current"}: the system row, then the app's languages.
    Q_PROPERTY(QVariantList languageRows READ languageRows NOTIFY changed)
    // Help and about.
    Q_PROPERTY(bool supportUnread READ supportUnread NOTIFY changed)
    Q_PROPERTY(QString versionLine READ versionLine NOTIFY changed)
    Q_PROPERTY(bool aboutExpanded READ aboutExpanded NOTIFY changed)

public:
    explicit ProfilePageModel(QObject* parent = nullptr);

    AccountContext* context() const { return context_; }
    void setContext(AccountContext* context);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    QString localeName() const { return localeName_; }
    void setLocaleName(const QString& name);
    bool showLoginGuide() const { return showLoginGuide_; }
    void setShowLoginGuide(bool shown);
    bool guideRunning() const { return guideRunning_; }

    bool hasProvider() const { return api() != nullptr; }
    bool signedIn() const;
    bool isGuest() const;
    QString cardName() const;
    QString avatarText() const;
    bool showStar() const;
    bool statusRefreshing() const;
    QString statusChip() const;
    QString accountLabel() const;
    QString accountValue() const;
    QString userId() const;
    QString maskedUserId() const;
    QString registeredDate() const;
    bool dark() const;
    QString languageLabel() const;
    QVariantList languageRows() const;
    bool supportUnread() const;
    QString versionLine() const;
    bool aboutExpanded() const { return aboutExpanded_; }

    // "system" or the chosen language's tag.
    std::string currentLanguageChoice() const;

    // Layout: the account-area grid's columns for an offered width, and whether
    // a pair sits side by side at a breakpoint.
    Q_INVOKABLE static int menuColumns(double width) { return width >= 680 ? 4 : 2; }
    Q_INVOKABLE static bool sideBySide(double width, double breakpoint) { return width >= breakpoint; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void openRoute(const QString& route);
    Q_INVOKABLE void tapSignInCard();
    Q_INVOKABLE void copyUserId();
    // True when the logout dialog is to open (the tap passed its throttle).
    Q_INVOKABLE bool tapLogout();
    // The dialog's message for the user signed in now.
    Q_INVOKABLE QString logoutMessage() const;
    Q_INVOKABLE void confirmLogout();
    Q_INVOKABLE void toggleTheme();
    Q_INVOKABLE void chooseLanguage(const QString& code);
    Q_INVOKABLE void openLegalDocument(const QString& key);
    Q_INVOKABLE void openSupport();
    Q_INVOKABLE void openSpeedRating();
    Q_INVOKABLE void openWebsite();
    Q_INVOKABLE void tapAboutCard();

signals:
    void contextChanged();
    void changed();
    // A legal document to show when no legal-document dialog was given.
    void documentReady(const QString& title, const QString& text, const QString& icon);
    // The language picker's choice has been applied: the picker closes.
    void languageChosen();

private:
    ApiProvider* api() const;
    SettingsStore* settings() const;
    std::string text(std::string_view name) const;
    void toastSuccess(const std::string& text);
    void toastError(const std::string& text);

    static QCoro::Task<void> refreshRun(QPointer<ProfilePageModel> self);
    static QCoro::Task<void> logoutRun(QPointer<ProfilePageModel> self, bool guest);
    static QCoro::Task<void> legalRun(QPointer<ProfilePageModel> self, std::string key);

    QPointer<AccountContext> context_;
    QPointer<QQuickItem> view_;
    QPointer<ApiProvider> api_;
    QPointer<SettingsStore> settings_;
    QMetaObject::Connection apiConnection_;
    QMetaObject::Connection settingsConnection_;
    QString localeName_;
    bool showLoginGuide_ = false;
    bool guideRunning_ = false;
    bool aboutExpanded_ = false;
};

}  // namespace app
