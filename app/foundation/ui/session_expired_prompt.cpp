/*
 * Runs the sign-in prompt as a small state machine. A request sets promptPending_ and waits for a
 * frame, showing sets open_, and close clears both, so the pending flag also covers the time on
 * screen and further requests are dropped.
 */
#include "app/foundation/ui/session_expired_prompt.h"

#include <QQuickItem>

#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/frame_hook.h"
#include "base/async.h"

namespace app {

SessionExpiredPrompt::SessionExpiredPrompt(Session session, QObject* parent)
    : QObject(parent), session_(std::move(session)) {}

void SessionExpiredPrompt::requestAuthRequiredPrompt() {
    if (promptPending_) return;
    promptPending_ = true;
    emit changed();
    afterNextFrame(navigator_.data(), this, [this] { showAuthRequiredPrompt(); });
}

void SessionExpiredPrompt::showAuthRequiredPrompt() {
    // The navigator may never have been set, or may have been destroyed while waiting for the
    // frame.
    if (!navigator_) {
        // Dropped; the next refusal may ask again.
        promptPending_ = false;
        emit changed();
        return;
    }
    hasStoredConfig_ = session_.hasStoredConfig && session_.hasStoredConfig();
    open_ = true;
    emit changed();
    emit shown();
}

void SessionExpiredPrompt::close() {
    // Every way out of the dialog ends the pending prompt.
    open_ = false;
    promptPending_ = false;
    emit changed();
}

void SessionExpiredPrompt::loginAgain() {
    // A second press finds the prompt closed and starts no second sign-out.
    if (!open_) return;
    close();
    base::spawn(signOutAndLogin(), "SessionExpiredPrompt");
}

QCoro::Task<void> SessionExpiredPrompt::signOutAndLogin() {
    QPointer<SessionExpiredPrompt> self(this);
    if (session_.signOutLocally) {
        // The copy lives in the coroutine, so the callable survives if this object is destroyed
        // during the wait.
        const std::function<QCoro::Task<void>()> signOut = session_.signOutLocally;
        co_await signOut();
    }
    if (!self) co_return;
    promptPending_ = false;
    emit changed();
    if (router_) router_->go(QStringLiteral("/login"));
}

void SessionExpiredPrompt::cancel() { dismissed(); }

void SessionExpiredPrompt::skip() { dismissed(); }

void SessionExpiredPrompt::dismissed() {
    if (open_) close();
}

}  // namespace app
