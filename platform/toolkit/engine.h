#pragma once
// The engine App runs in: the QML engine, the messenger pair between App and
// the host, and the loading of App's entry point from its shared library.
//
// App's library exports
//   extern "C" int kestrune_app_main(platform::toolkit::Engine* engine);
// which sets App up on appMessenger() and qmlEngine(), hands its root item to
// setRootItem() and returns 0 (anything else is a failed start). The host
// attaches its channels to messenger() before it runs App.
//
// A windowed engine owns an (unshown) window, its view, that shows the root
// item; a headless one has no window, for tests.
#include <QLibrary>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "base/result.h"
#include "platform/toolkit/binary_messenger.h"

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace platform::toolkit {

class Engine;

using AppEntry = int (*)(Engine* engine);
inline constexpr const char* kAppEntrySymbol = "kestrune_app_main";

class Engine : public QObject {
    Q_OBJECT
public:
    enum class Mode { Windowed, Headless };

    explicit Engine(Mode mode = Mode::Windowed, QObject* parent = nullptr);
    ~Engine() override;

    bool headless() const { return view_ == nullptr; }
    QQmlEngine& qmlEngine() { return *qml_; }
    // The host's end of the channels.
    BinaryMessenger& messenger() { return messengers_->host(); }
    // App's end of the channels.
    BinaryMessenger& appMessenger() { return messengers_->app(); }

    // The window showing the root item; null when headless.
    QQuickWindow* view() const { return view_.get(); }
    // App's root item, owned by the engine from here on; in a windowed engine it fills the view.
    void setRootItem(QQuickItem* item);
    QQuickItem* rootItem() const;

    // Loads App's library and runs its entry point: the entry's answer, or why it could not run.
    base::Result<int> runLibrary(const QString& path);
    // Runs an entry point linked into this program.
    int run(AppEntry entry);

signals:
    void rootItemChanged();

private:
    MessengerPair* messengers_;
    std::unique_ptr<QQmlEngine> qml_;
    std::unique_ptr<QQuickWindow> view_;
    QPointer<QObject> root_;  // a QQuickItem
    // Kept loaded for the life of the process: App's code and QML types live in it.
    std::unique_ptr<QLibrary> library_;
};

}  // namespace platform::toolkit
