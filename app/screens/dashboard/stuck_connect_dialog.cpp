/*
 * Makes the dialog from QML, opens it and suspends until it has closed. The dialog's closed and
 * destroyed signals both lead to one DialogCloseWatch, whose finish resumes the coroutine for the
 * clean-up. context_ points at the open dialog, so that closeStuckConnectDialog can reach it.
 * visible_ is a separate flag that changes only through its setter; presenting or closing the
 * dialog does not touch it.
 */
#include "app/screens/dashboard/stuck_connect_dialog.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <utility>

#include "base/log.h"

namespace app {

namespace {
constexpr std::string_view kStuckConnectDialogTag = "Dashboard";

bool visible_ = false;
QPointer<QObject> context_;

// Trivially destructible: the watch lives in the coroutine's frame.
struct DialogClosed {
    DialogCloseWatch* watch;
    // If finish has run before the wait begins, no later call would resume the coroutine, so it
    // must not suspend.
    bool await_ready() const noexcept { return watch->finished(); }
    void await_suspend(std::coroutine_handle<> h) { watch->setWaiter(h); }
    void await_resume() const noexcept {}
};
}  // namespace

void DialogCloseWatch::finish() {
    // Closed, destroyed and the watch's destructor can all lead here. The first call counts, and
    // the handle is taken out before it is resumed, so it is resumed once.
    if (finished_) return;
    finished_ = true;
    if (auto h = std::exchange(waiter_, {})) h.resume();
}

bool stuckDialogVisible() { return visible_; }
void setStuckDialogVisible(bool visible) { visible_ = visible; }
QObject* stuckDialogContext() { return context_.data(); }

QCoro::Task<void> presentStuckConnectDialog(QPointer<QObject> navigator, StuckDialogTexts texts) {
    auto* item = qobject_cast<QQuickItem*>(navigator.data());
    QQmlEngine* engine = navigator ? qmlEngine(navigator.data()) : nullptr;
    if (!item || !item->window() || !engine) {
        base::logWarning(kStuckConnectDialogTag,
                         "[Dashboard] stuck-connect dialog has no navigator to show on");
        co_return;
    }
    QQmlComponent component(engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Kestrune/Dashboard/StuckConnectDialog.qml")));
    QObject* dialog = component.createWithInitialProperties(
        {{QStringLiteral("parent"), QVariant::fromValue(item->window()->contentItem())},
         {QStringLiteral("title"), QString::fromStdString(texts.title)},
         {QStringLiteral("message"), QString::fromStdString(texts.message)},
         {QStringLiteral("closeText"), QString::fromStdString(texts.close)}});
    if (!dialog) {
        base::logWarning(kStuckConnectDialogTag,
                         "[Dashboard] stuck-connect dialog failed: " + component.errorString().toStdString());
        co_return;
    }
    // Keeps the QML garbage collector from deleting the dialog while it is open. In return it has
    // to be deleted after the wait.
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    QPointer<QObject> shown(dialog);
    QPointer<DialogCloseWatch> watch(new DialogCloseWatch);
    // Queued, so the dialog has finished its own close before it is let go.
    QObject::connect(dialog, SIGNAL(closed()), watch.data(), SLOT(finish()), Qt::QueuedConnection);
    // A dialog can be destroyed, say with its parent, without emitting closed. The coroutine would
    // then stay suspended for good.
    QObject::connect(dialog, &QObject::destroyed, watch.data(), &DialogCloseWatch::finish);
    context_ = dialog;
    QMetaObject::invokeMethod(dialog, "open");
    DialogClosed closed{watch.data()};
    co_await closed;
    // Another dialog may have been presented during the wait, and its pointer has to stay.
    if (context_ == shown) context_ = nullptr;
    if (shown) shown->deleteLater();
    if (watch) watch->deleteLater();
}

void closeStuckConnectDialog() {
    // A dialog that has closed but still waits for its queued finish is no longer visible and is
    // not closed twice.
    if (QObject* dialog = context_.data(); dialog && dialog->property("visible").toBool())
        QMetaObject::invokeMethod(dialog, "close");
}

}  // namespace app
