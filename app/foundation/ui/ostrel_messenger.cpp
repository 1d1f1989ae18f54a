/*
 * Holds at most one message and derives everything the toast view reads from it. The show methods
 * all lead to present(), which plays the haptic, replaces the message, starts its timer and sends
 * messageChanged(). That one signal also covers hiding and palette changes, so the view re-reads
 * text, icon and colours together. With no message, the getters fall back to empty text and the
 * info look.
 */
#include "app/foundation/ui/ostrel_messenger.h"

#include "app/foundation/kit/kit_theme.h"
#include "app/foundation/ui/haptics.h"

namespace app {

namespace {

void playHaptic(OstrelMessengerType kind) {
    switch (kind) {
        case OstrelMessengerType::success:
            successHaptic();
            return;
        case OstrelMessengerType::error:
            errorHaptic();
            return;
        case OstrelMessengerType::warning:
            warningHaptic();
            return;
        case OstrelMessengerType::info:
            tapHaptic();
            return;
    }
}

}  // namespace

OstrelMessenger::OstrelMessenger(QObject* parent) : QObject(parent) {
    // Two of the background colours are read from the palette on demand, so a theme change has to
    // be announced as a message change for a visible toast to recolour.
    connect(kit::KitTheme::instance(), &kit::KitTheme::changed, this, &OstrelMessenger::messageChanged);
}

void OstrelMessenger::present(OstrelMessengerType kind, std::string text, base::Millis duration,
                              std::optional<MessageAction> action) {
    playHaptic(kind);
    // The serial doubles as the message's id. It keeps counting after a message is hidden, so the
    // same text shown twice still has two different numbers.
    const int id = ++serial_;
    // Replacing the message drops its timer with it, so an older message's time
    // never cuts a newer one short.
    current_.emplace(Message{id, kind, std::move(text), std::move(action), {}});
    // The message must be in place first, because it owns the timer handle. The callback captures
    // the id rather than the message. If message 1 is due at 2500 ms and message 2 replaces it at
    // 1000 ms, a callback for id 1 finds id 2 and leaves it alone.
    current_->hideTimer = base::Timers::instance().singleShot(duration, this, [this, id] {
        if (current_ && current_->id == id) hideCurrent();
    });
    emit messageChanged();
}

void OstrelMessenger::hideCurrent() {
    // Hiding when nothing shows is harmless and sends no signal.
    if (!current_) return;
    current_.reset();
    emit messageChanged();
}

void OstrelMessenger::triggerAction() {
    if (!current_ || !current_->action || !current_->action->callback) return;
    // Copied: the callback may show a new message.
    const std::function<void()> callback = current_->action->callback;
    // The message is not hidden here; it stays until its timer ends or the callback hides or
    // replaces it.
    callback();
}

QString OstrelMessenger::text() const {
    return current_ ? QString::fromStdString(current_->text) : QString();
}

QString OstrelMessenger::kindName() const {
    // kind() answers info when no message is showing, so this never reads an empty optional.
    switch (kind()) {
        case OstrelMessengerType::success:
            return QStringLiteral("success");
        case OstrelMessengerType::error:
            return QStringLiteral("error");
        case OstrelMessengerType::warning:
            return QStringLiteral("warning");
        case OstrelMessengerType::info:
            break;
    }
    return QStringLiteral("info");
}

QString OstrelMessenger::iconName() const {
    switch (kind()) {
        case OstrelMessengerType::success:
            return QStringLiteral("circle-check");
        case OstrelMessengerType::error:
            return QStringLiteral("circle-exclamation");
        case OstrelMessengerType::warning:
            return QStringLiteral("triangle-exclamation");
        case OstrelMessengerType::info:
            break;
    }
    return QStringLiteral("circle-info");
}

QColor OstrelMessenger::background() const {
    const kit::Palette& colors = kit::KitTheme::instance()->palette();
    switch (kind()) {
        case OstrelMessengerType::success:
            // Success and warning use fixed colours in both themes, while error and info follow
            // the palette.
            return QColor(76, 175, 80);
        case OstrelMessengerType::error:
            return colors.error;
        case OstrelMessengerType::warning:
            return QColor(255, 152, 0);
        case OstrelMessengerType::info:
            break;
    }
    return colors.primary;
}

QColor OstrelMessenger::foreground() const {
    const kit::Palette& colors = kit::KitTheme::instance()->palette();
    switch (kind()) {
        case OstrelMessengerType::error:
            return colors.onError;
        case OstrelMessengerType::info:
            return colors.onPrimary;
        // Success and warning share white, to go with their fixed backgrounds.
        default:
            break;
    }
    return QColor(Qt::white);
}

QString OstrelMessenger::actionLabel() const {
    // The check covers both a missing message and a message without an action, which makes the two
    // dereferences valid.
    return hasAction() ? QString::fromStdString(current_->action->label) : QString();
}

void OstrelMessenger::showSuccess(std::string text, base::Millis duration,
                                  std::optional<MessageAction> action) {
    present(OstrelMessengerType::success, std::move(text), duration, std::move(action));
}

void OstrelMessenger::showError(std::string text) {
    // Errors take neither a duration nor an action, so they always use the default time.
    present(OstrelMessengerType::error, std::move(text), kDefaultMessageDuration);
}

void OstrelMessenger::showWarning(std::string text, base::Millis duration) {
    present(OstrelMessengerType::warning, std::move(text), duration);
}

void OstrelMessenger::showInfo(std::string text, base::Millis duration, std::optional<MessageAction> action) {
    present(OstrelMessengerType::info, std::move(text), duration, std::move(action));
}

// The context object is ignored, since there is one toast for all callers.
void OstrelMessenger::showErrorToast(QObject*, const std::string& text) { showError(text); }

}  // namespace app
