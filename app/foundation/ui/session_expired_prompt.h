#pragma once
// The prompt that opens when the API client reports a call refused for want of a
// valid session. However many refusals arrive, at most one prompt is scheduled or
// on screen; it opens after the next frame, never in the middle of a build.
//
// Buttons: "Login Again" signs out on this device and opens "/login"; the
// catalogue's "Cancel" (only with a stored tunnel configuration) and "Skip" close
// it and keep the session, as do a tap on the barrier and the escape key.
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <functional>

namespace app {

class AppRouter;

class SessionExpiredPrompt : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app root")
    Q_PROPERTY(bool promptPending READ promptPending NOTIFY changed)
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(bool hasStoredConfig READ hasStoredConfig NOTIFY changed)

public:
    // What the prompt asks of the session; unset parts do nothing and answer false.
    struct Session {
        // The sign-out on this device alone ("Login Again").
        std::function<QCoro::Task<void>()> signOutLocally;
        // A tunnel configuration is stored, so "Cancel" is offered.
        std::function<bool()> hasStoredConfig;
    };

    explicit SessionExpiredPrompt(Session session = {}, QObject* parent = nullptr);

    // The root navigator: the prompt shows on it.
    void setNavigator(QQuickItem* navigator) { navigator_ = navigator; }
    void setRouter(AppRouter* router) { router_ = router; }

    bool promptPending() const { return promptPending_; }
    bool isOpen() const { return open_; }
    bool hasStoredConfig() const { return hasStoredConfig_; }

    void requestAuthRequiredPrompt();

    Q_INVOKABLE void loginAgain();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void skip();
    // The view closed it by a barrier tap or the escape key.
    Q_INVOKABLE void dismissed();

signals:
    void changed();
    // Once per prompt that reaches the screen.
    void shown();

private:
    void showAuthRequiredPrompt();
    void close();
    QCoro::Task<void> signOutAndLogin();

    Session session_;
    QPointer<QQuickItem> navigator_;
    QPointer<AppRouter> router_;
    bool promptPending_ = false;
    bool open_ = false;
    bool hasStoredConfig_ = false;
};

}  // namespace app
