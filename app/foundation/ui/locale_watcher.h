#pragma once
// Keeps the host window's title in the language in force: after each build it
// compares the catalogue's app title with the one last sent and, when it differs,
// sends it on the branding channel after the next frame.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <optional>
#include <string>

namespace platform::toolkit {
class BinaryMessenger;
}

namespace app {

class AppLocalizations;

inline constexpr const char* kBrandingChannelName = "dravick/branding";

class LocaleWatcher : public QObject {
    Q_OBJECT
public:
    LocaleWatcher(platform::toolkit::BinaryMessenger* messenger, QObject* parent = nullptr);

    // The box it wraps; its window's frames time the sending.
    void setItem(QQuickItem* item) { item_ = item; }
    const std::optional<std::string>& lastSentTitle() const { return lastSentTitle_; }

    // Nothing happens without a catalogue or with an unchanged title.
    void syncWindowTitle(const AppLocalizations* localizations);

private:
    QCoro::Task<void> sendWindowTitle(std::string title);

    QPointer<platform::toolkit::BinaryMessenger> messenger_;
    QPointer<QQuickItem> item_;
    std::optional<std::string> lastSentTitle_;
};

}  // namespace app
