#pragma once
// The life of the dashboard's state: what its set-up makes and in which order,
// the steps after its first frame, and a dispose step that releases every
// timer, listener and test it started. It owns the connect road
// (DashboardScreen), the node choice and the expiry check.
//
//   auto* life = new app::DashboardLifecycle(services, pageItem, pageItem);
//   life->init();        // at set-up
//   ...
//   life->dispose();     // when the page goes (also on destruction)
#include <QObject>
#include <QPointer>

#include "app/screens/dashboard/dashboard_services.h"

namespace app {

class DashboardScreen;
class ExpiryGuard;
class NodeChoiceController;

class DashboardLifecycle : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* screen READ screenObject CONSTANT)
    Q_PROPERTY(QObject* nodes READ nodesObject CONSTANT)

public:
    static constexpr const char* kFirstFrameLabel = "dashboard first frame";

    // `context` is the dashboard's view; its first frame starts the steps after it.
    DashboardLifecycle(const DashboardServices& services, QObject* context, QObject* parent = nullptr);
    ~DashboardLifecycle() override;

    // Registers the after-first-frame steps and the app-lifecycle observer.
    void init();
    void dispose();

    // The app-lifecycle observer: a return to the foreground checks the expiry.
    void onAppLifecycleChanged(Qt::ApplicationState state);

    DashboardScreen* screen() const { return screen_; }
    NodeChoiceController* nodes() const { return nodes_; }
    ExpiryGuard* expiry() const { return expiry_; }
    bool observingLifecycle() const { return static_cast<bool>(lifecycleConnection_); }
    bool disposed() const { return disposed_; }

private:
    void runFirstFrameSteps();
    QObject* screenObject() const;
    QObject* nodesObject() const;

    QPointer<QObject> context_;
    DashboardScreen* screen_;
    NodeChoiceController* nodes_;
    ExpiryGuard* expiry_;
    QMetaObject::Connection lifecycleConnection_;
    bool disposed_ = false;
};

}  // namespace app
