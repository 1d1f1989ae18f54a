/*
 * Carries out the invite tab's share, save and copy actions as coroutines. The invokable methods
 * turn QML arguments into owned strings, guarded pointers and a screen rectangle, then spawn the
 * matching ...Now task, which waits for the platform service and reports through the context's
 * messenger. Poster actions go through capturePoster() first, which reports its own failures.
 * After a wait, a task checks that this object still exists before it touches a member.
 */
#include "app/screens/wallet/referral_page/referral_share_actions.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <utility>
#include <vector>

#include "app/foundation/ui/haptics.h"
#include "app/screens/wallet/referral/referral_links.h"
#include "app/screens/wallet/referral_page/referral_invite.h"
#include "app/screens/wallet/referral_page/referral_poster_item.h"
#include "base/async.h"
#include "base/time.h"
#include "platform/media/photo_library.h"
#include "platform/media/poster_renderer.h"
#include "platform/system/clipboard.h"
#include "platform/system/share_sheet.h"

namespace app {

using enum MessageId;

QRect globalBox(QQuickItem* item, QRect fallback) {
    // An item without a window or size has no meaningful place on screen. Otherwise the sizes lose
    // their fraction: 320.8 by 99.5 becomes 320 by 99.
    if (!item || !item->window() || item->width() <= 0 || item->height() <= 0) return fallback;
    const QPointF topLeft = item->mapToGlobal(QPointF(0, 0));
    return QRect(topLeft.toPoint(), QSize(static_cast<int>(item->width()), static_cast<int>(item->height())));
}

ReferralShareActions::ReferralShareActions(QObject* parent) : QObject(parent) {}

void ReferralShareActions::setContext(WalletContext* context) {
    if (context_ == context) return;
    context_ = context;
    emit contextChanged();
}

std::string ReferralShareActions::text(MessageId id) const {
    // Without a context or its localizations the text is empty, so callers can build messages
    // without checking first.
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    return l10n ? std::string(l10n->text(id)) : std::string();
}

void ReferralShareActions::success(const std::string& message) {
    // The context is a guarded pointer and may be gone by the time a task finishes; the message is
    // then dropped.
    if (context_ && context_->messenger()) context_->messenger()->showSuccess(message);
}

void ReferralShareActions::failure(const std::string& message) {
    if (context_ && context_->messenger()) context_->messenger()->showError(message);
}

QByteArray ReferralShareActions::capturePoster(QQuickItem* item) {
    auto* poster = qobject_cast<ReferralPosterItem*>(item);
    // An item that is not a ReferralPosterItem, a null item and a poster that is not laid out all
    // end in the same null image and the same message.
    const QImage image = poster ? poster->capture() : QImage();
    if (image.isNull()) {
        failure(text(unableToCaptureQrCode));
        return {};
    }
    QByteArray png = platform::encodePng(image);
    // The message is shown here, so a caller that gets empty bytes just stops and adds none of its
    // own.
    if (png.isEmpty()) failure(text(failedToGenerateImage));
    return png;
}

QCoro::Task<void> ReferralShareActions::sharePosterNow(QPointer<QQuickItem> poster, std::string code,
                                                       std::string link, QRect anchor) {
    // The parameters are taken by value so that they live in the coroutine's frame during the
    // wait. This guarded pointer tells afterwards whether the object was destroyed meanwhile.
    QPointer<ReferralShareActions> self(this);
    if (!isUsableReferralCode(code)) co_return;
    // Captured before the share sheet is awaited, so the poster item may disappear while the sheet
    // is open.
    QByteArray png = capturePoster(poster.data());
    if (png.isEmpty()) co_return;
    std::vector<platform::ShareFile> files;
    files.push_back(
        {std::move(png), "image/png", posterImageName(code, base::UtcTime::now().epochMs()) + ".png"});
    const platform::FileShareResult result =
        co_await platform::shareSheet().shareFiles(std::move(link), std::move(files), anchor);
    if (!self) co_return;
    // Outcomes other than a failure, or an unknown one with a saved path, end without a message.
    if (result.outcome == platform::ShareOutcome::failed) {
        failure("Failed to share: " + result.error);
    } else if (result.outcome == platform::ShareOutcome::unknown && !result.savedPaths.empty()) {
        // The desktop stand-in: the picture went into a folder, the link onto the clipboard.
        success(text(copiedToClipboard) + "\n" + result.savedPaths.front());
    }
}

QCoro::Task<void> ReferralShareActions::savePosterNow(QPointer<QQuickItem> poster, std::string code) {
    QPointer<ReferralShareActions> self(this);
    platform::PhotoLibrary& library = platform::photoLibrary();
    bool allowed = co_await library.hasAddAccess();
    if (!self) co_return;
    // The permission request is made just when access is not already granted, and the object is
    // checked again after this second wait.
    if (!allowed) {
        allowed = co_await library.requestAddAccess();
        if (!self) co_return;
    }
    if (!allowed) {
        failure(text(permissionDeniedSaveImages));
        co_return;
    }
    // Captured after the permission steps, during which the poster may have been destroyed. The
    // guarded pointer is then null and capturePoster() reports it.
    QByteArray png = capturePoster(poster.data());
    if (png.isEmpty()) co_return;
    std::string album = kPosterAlbum;
    // The name is passed without an extension here, while sharePosterNow() appends ".png" to the
    // same kind of name.
    std::string name = posterImageName(code, base::UtcTime::now().epochMs());
    const base::Result<std::string> saved =
        co_await library.savePng(std::move(png), std::move(album), std::move(name));
    if (!self) co_return;
    if (!saved)
        failure("Failed to save: " + saved.error());
    else
        success("QR code saved to gallery");
}

QCoro::Task<void> ReferralShareActions::shareTextNow(std::string code, std::string link, QRect anchor) {
    QPointer<ReferralShareActions> self(this);
    if (!isUsableReferralCode(code)) co_return;
    std::string message = referralShareText(text(referralCodeLabel), code, link);
    const platform::ShareOutcome outcome = co_await platform::shareSheet().share(std::move(message), anchor);
    if (!self) co_return;
    // This share call returns a bare outcome with no error text, so a general message stands in
    // for the cause.
    if (outcome == platform::ShareOutcome::failed)
        failure("Failed to share: " + text(somethingWentWrong));
    else if (outcome == platform::ShareOutcome::unknown)
        // No sheet to show: the text went onto the clipboard.
        success(text(copiedToClipboard));
}

QCoro::Task<void> ReferralShareActions::copyNow(std::string value, bool link) {
    QPointer<ReferralShareActions> self(this);
    const bool copied = co_await platform::clipboard().setText(std::move(value));
    // The haptic and the message wait for the clipboard's confirmation, so the user is not told of
    // a copy that did not happen.
    if (!self || !copied) co_return;
    tapHaptic();
    success(text(link ? linkCopied : codeCopied));
}

void ReferralShareActions::sharePoster(QQuickItem* poster, const QString& code, const QString& link,
                                       QQuickItem* anchor) {
    // Used when the anchor is not laid out: a 1 by 1 box at the origin or, with a primary screen,
    // at half its size in device pixels. A 400 by 800 screen at ratio 2 gives the point 400, 800.
    QRect fallback(0, 0, 1, 1);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize physical = screen->size() * screen->devicePixelRatio();
        fallback = QRect(physical.width() / 2, physical.height() / 2, 1, 1);
    }
    // The anchor becomes a plain rectangle before the task is spawned, so the task holds no
    // pointer to that item. The poster is still needed later and goes in as a guarded pointer.
    base::spawn(sharePosterNow(QPointer<QQuickItem>(poster), code.toStdString(), link.toStdString(),
                               globalBox(anchor, fallback)),
                "referral poster share");
}

void ReferralShareActions::savePoster(QQuickItem* poster, const QString& code) {
    heavyHaptic();
    base::spawn(savePosterNow(QPointer<QQuickItem>(poster), code.toStdString()), "referral poster save");
}

void ReferralShareActions::shareText(const QString& code, const QString& link, QQuickItem* anchor) {
    tapHaptic();
    base::spawn(shareTextNow(code.toStdString(), link.toStdString(), globalBox(anchor, QRect(0, 0, 1, 1))),
                "referral link share");
}

void ReferralShareActions::copyCode(const QString& code) {
    // The check is made here because copyNow() copies whatever value it is given.
    if (!isUsableReferralCode(code.toStdString())) return;
    base::spawn(copyNow(code.toStdString(), false), "referral code copy");
}

void ReferralShareActions::copyLink(const QString& code, const QString& link) {
    // The code decides whether the link may be copied, since the link itself is not examined.
    if (!isUsableReferralCode(code.toStdString())) return;
    base::spawn(copyNow(link.toStdString(), true), "referral link copy");
}

}  // namespace app
