/*
 * Translates Qt's application state into the program's own life-cycle states and passes each
 * change to the registered observers. Registering connects to the application's signal if no
 * connection stands, and later observers share it until the source is destroyed. Observers and
 * connection sit in a core object that the slot reaches through a weak reference.
 */
#include "platform/system/lifecycle/lifecycle_source.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <map>

namespace platform {

const char* lifecycleStateName(AppLifecycleState state) {
    switch (state) {
        case AppLifecycleState::detached:
            return "detached";
        case AppLifecycleState::resumed:
            return "resumed";
        case AppLifecycleState::inactive:
            return "inactive";
        case AppLifecycleState::hidden:
            return "hidden";
        case AppLifecycleState::paused:
            return "paused";
    }
    // Reached only by a value outside the enum, since the switch names every enumerator.
    return "detached";
}

AppLifecycleState lifecycleStateOf(Qt::ApplicationState state) {
    switch (state) {
        case Qt::ApplicationActive:
            return AppLifecycleState::resumed;
        case Qt::ApplicationInactive:
            return AppLifecycleState::inactive;
        case Qt::ApplicationHidden:
            return AppLifecycleState::hidden;
        case Qt::ApplicationSuspended:
            return AppLifecycleState::paused;
    }
    return AppLifecycleState::inactive;
}

struct QtLifecycleSource::Core {
    std::map<ObserverId, Observer> observers;
    ObserverId nextId = 1;
    QMetaObject::Connection connection;

    void deliver(Qt::ApplicationState qtState) {
        const auto state = lifecycleStateOf(qtState);
        const auto copy = observers;  // an observer may remove itself
        for (const auto& [id, observer] : copy) {
            // Skips an observer that an earlier one removed in this same round.
            if (observers.count(id)) observer(state);
        }
    }
};

QtLifecycleSource::QtLifecycleSource() : core_(std::make_shared<Core>()) {}

QtLifecycleSource::~QtLifecycleSource() { QObject::disconnect(core_->connection); }

LifecycleSource::ObserverId QtLifecycleSource::addObserver(Observer observer) {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Ids start at 1, which leaves 0 free for this case. The observer is not kept, so it has to be
    // added again once the application exists.
    if (!app) return 0;
    // A connection tests false when it was never made or has been cut, as by the application
    // object's destruction, so a new application gets a new one.
    if (!core_->connection) {
        std::weak_ptr<Core> weak = core_;
        core_->connection = QObject::connect(app, &QGuiApplication::applicationStateChanged, app,
                                             [weak](Qt::ApplicationState state) {
                                                 // The locked reference keeps the core alive until
                                                 // deliver() returns, even if an observer destroys
                                                 // the source.
                                                 if (auto core = weak.lock()) core->deliver(state);
                                             });
    }
    const auto id = core_->nextId++;
    core_->observers[id] = std::move(observer);
    return id;
}

void QtLifecycleSource::removeObserver(ObserverId id) { core_->observers.erase(id); }

namespace {
std::shared_ptr<LifecycleSource>& installed() {
    static std::shared_ptr<LifecycleSource> source;
    return source;
}
}  // namespace

LifecycleSource& lifecycleSource() {
    auto& source = installed();
    if (!source) source = std::make_shared<QtLifecycleSource>();
    return *source;
}

void setLifecycleSource(std::shared_ptr<LifecycleSource> source) { installed() = std::move(source); }

}  // namespace platform
