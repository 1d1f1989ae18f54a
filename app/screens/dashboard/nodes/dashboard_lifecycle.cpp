/*
 * Makes the connect road, the node choice and the expiry check as children of one object and
 * starts them in stages. init() queues the first-frame steps and listens for application state
 * changes straight away; runFirstFrameSteps() then starts the latency test and attaches the tunnel
 * and account watches. dispose() sets disposed_ first, and the later callbacks test it before
 * touching the three parts.
 */
#include "app/screens/dashboard/nodes/dashboard_lifecycle.h"

#include <QtQml/qqmlextensionplugin.h>

#include <QGuiApplication>
#include <QQuickItem>

#include "app/foundation/startup_trace.h"
#include "app/foundation/ui/frame_hook.h"
#include "app/screens/dashboard/dashboard_screen.h"
#include "app/screens/dashboard/nodes/expiry_guard.h"
#include "app/screens/dashboard/nodes/node_choice_controller.h"
#include "base/async.h"

// A statically linked QML plugin needs this reference, or the linker may drop it.
Q_IMPORT_QML_PLUGIN(Kestrune_Dashboard_NodesPlugin)

namespace app {

DashboardLifecycle::DashboardLifecycle(const DashboardServices& services, QObject* context, QObject* parent)
    : QObject(parent),
      context_(context),
      screen_(new DashboardScreen(services, context, this)),
      nodes_(new NodeChoiceController(services, context, this)),
      expiry_(new ExpiryGuard(services, context, this)) {}

// Runs before QObject deletes the children, so dispose() still finds all three alive.
DashboardLifecycle::~DashboardLifecycle() { dispose(); }

QObject* DashboardLifecycle::screenObject() const { return screen_; }
QObject* DashboardLifecycle::nodesObject() const { return nodes_; }

void DashboardLifecycle::init() {
    if (disposed_) return;
    QPointer<DashboardLifecycle> self(this);
    afterShownFrame(qobject_cast<QQuickItem*>(context_.data()), this, [self] {
        if (self) self->runFirstFrameSteps();
    });
    // Registered at set-up, not after the first frame.
    lifecycleConnection_ = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                                   &DashboardLifecycle::onAppLifecycleChanged);
}

void DashboardLifecycle::runFirstFrameSteps() {
    if (disposed_) return;
    markStartup(kFirstFrameLabel);
    base::spawn(nodes_->runServerLatencyTest(false), "Dashboard");
    // The latency test starts even when the view is already gone; the tunnel and expiry watches do
    // not.
    if (!context_) return;
    screen_->attach();
    expiry_->attachApiProviderWatch();
}

void DashboardLifecycle::onAppLifecycleChanged(Qt::ApplicationState state) {
    if (!disposed_) expiry_->onAppLifecycleChanged(state);
}

void DashboardLifecycle::dispose() {
    if (disposed_) return;
    disposed_ = true;
    // The connect road's three timers and its tunnel listener.
    screen_->dispose();
    // The expiry timer and the account listener.
    expiry_->dispose();
    // The latency test's token.
    nodes_->dispose();
    disconnect(lifecycleConnection_);
    lifecycleConnection_ = {};
}

}  // namespace app
