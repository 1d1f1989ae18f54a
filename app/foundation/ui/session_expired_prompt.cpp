#include "app/foundation/ui/session_expired_prompt.h"

#include "app/foundation/settings_store.h"
#include "app/api/provider/api_provider.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/frame_hook.h"
#include "app/foundation/ui/provider_lookup.h"
#include "base/async.h"

#include <QQuickItem>

namespace app {

bool hasEncodedConfig(const SettingsStore* settings) {
    return settings && settings->encodedConfig() && !settings->encodedConfig()->empty();
}

SessionExpiredPrompt::SessionExpiredPrompt(QObject* parent) : QObject(parent) {}

void SessionExpiredPrompt::requestAuthRequiredPrompt() {
    if (promptPending_) return;
    promptPending_ = true;
    emit changed();
    afterNextFrame(navigator_.data(), this, [this] { showAuthRequiredPrompt(); });
}

void SessionExpiredPrompt::showAuthRequiredPrompt() {
    if (!navigator_) {
        // Dropped; the next refusal may ask again.
        promptPending_ = false;
        emit changed();
        return;
    }
    api_ = findApiProvider(navigator_.data());
    hasStoredConfig_ = hasEncodedConfig(findSettingsStore(navigator_.data()));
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
    if (!open_) return;
    close();
    base::spawn(signOutAndLogin(api_), "SessionExpiredPrompt");
}

QCoro::Task<void> SessionExpiredPrompt::signOutAndLogin(QPointer<ApiProvider> api) {
    QPointer<SessionExpiredPrompt> self(this);
    if (api) co_await api->logout(true);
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
