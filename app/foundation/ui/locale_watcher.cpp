/*
 * Sends the catalogue's title to the host in two steps: a synchronous comparison that records the
 * title, then a coroutine started after the next frame that checks it is still the latest.
 */
#include "app/foundation/ui/locale_watcher.h"

#include <QQuickItem>

#include "app/foundation/ui/frame_hook.h"
#include "app/l10n/app_localizations.h"
#include "base/async.h"
#include "platform/toolkit/method_channel.h"

namespace app {

LocaleWatcher::LocaleWatcher(platform::toolkit::BinaryMessenger* messenger, QObject* parent)
    : QObject(parent), messenger_(messenger) {}

void LocaleWatcher::syncWindowTitle(const AppLocalizations* localizations) {
    if (!localizations) return;
    std::string title(localizations->appTitle());
    // Before the first send the optional is empty and equals no string, so the first title always
    // goes through.
    if (lastSentTitle_ == title) return;
    // Recorded before the send, so further builds ahead of the frame do not queue the same title
    // again. If "A" and then "B" are queued, the step for "A" finds "B" here and stops.
    lastSentTitle_ = title;
    afterNextFrame(item_.data(), this,
                   [this, title] { base::spawn(sendWindowTitle(title), "LocaleWatcher"); });
}

QCoro::Task<void> LocaleWatcher::sendWindowTitle(std::string title) {
    // A newer title supersedes one still queued.
    if (!messenger_ || lastSentTitle_ != title) co_return;
    const platform::toolkit::MethodChannel branding(messenger_.data(), kBrandingChannelName);
    // A host without a branding handler answers not implemented; that changes nothing.
    (void)co_await branding.invoke("setTitle", platform::toolkit::EncodableValue(title));
}

}  // namespace app
