#pragma once
// Toasts: short floating messages of four kinds, each with its icon, colours,
// default duration and haptic, and an optional action. A new message replaces the
// one showing; each message's own timer takes it down when its time is up.
//
//   messenger->showError("Could not load the plans");
//   messenger->showInfo("Copied", 3s, app::MessageAction{"Undo", [] { ... }});
//
// OstrelMessenger is the message host the QML toast presents; the app root owns
// the process's one and hands it to whatever shows messages.
#include <QtQmlIntegration/qqmlintegration.h>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "app/foundation/error_toasts.h"
#include "base/timers.h"

namespace app {

enum class OstrelMessengerType { success, error, warning, info };

struct MessageAction {
    std::string label;
    std::function<void()> callback;
};

inline constexpr base::Millis kDefaultMessageDuration{2500};
inline constexpr base::Millis kDefaultInfoDuration{1500};

class OstrelMessenger : public QObject, public ErrorToasts {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app root")
    Q_PROPERTY(bool showing READ showing NOTIFY messageChanged)
    Q_PROPERTY(QString text READ text NOTIFY messageChanged)
    Q_PROPERTY(QString kind READ kindName NOTIFY messageChanged)
    Q_PROPERTY(QString iconName READ iconName NOTIFY messageChanged)
    Q_PROPERTY(QColor background READ background NOTIFY messageChanged)
    Q_PROPERTY(QColor foreground READ foreground NOTIFY messageChanged)
    Q_PROPERTY(bool hasAction READ hasAction NOTIFY messageChanged)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY messageChanged)
    // Raised by every new message, so the view can play its entrance again.
    Q_PROPERTY(int serial READ serial NOTIFY messageChanged)

public:
    // Its colours come from the palette in force and follow it.
    explicit OstrelMessenger(QObject* parent = nullptr);

    // Plays the kind's haptic and replaces whatever is showing.
    void present(OstrelMessengerType kind, std::string text, base::Millis duration,
                 std::optional<MessageAction> action = std::nullopt);

    void showSuccess(std::string text, base::Millis duration = kDefaultMessageDuration,
                     std::optional<MessageAction> action = std::nullopt);
    void showError(std::string text);
    void showWarning(std::string text, base::Millis duration = kDefaultMessageDuration);
    void showInfo(std::string text, base::Millis duration = kDefaultInfoDuration,
                  std::optional<MessageAction> action = std::nullopt);

    // ---- ErrorToasts ----
    void showErrorToast(QObject* context, const std::string& text) override;

    bool showing() const { return current_.has_value(); }
    QString text() const;
    OstrelMessengerType kind() const { return current_ ? current_->kind : OstrelMessengerType::info; }
    QString kindName() const;
    QString iconName() const;
    QColor background() const;
    QColor foreground() const;
    bool hasAction() const { return current_ && current_->action; }
    QString actionLabel() const;
    int serial() const { return serial_; }

    Q_INVOKABLE void triggerAction();
    Q_INVOKABLE void hideCurrent();

signals:
    void messageChanged();

private:
    struct Message {
        int id;
        OstrelMessengerType kind;
        std::string text;
        std::optional<MessageAction> action;
        base::TimerHandle hideTimer;
    };

    std::optional<Message> current_;
    int serial_ = 0;
};

}  // namespace app
