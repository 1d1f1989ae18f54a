#pragma once
// The stuck-connect dialog, one for the whole process: shown over the app on
// the root navigator while a connect hangs, closed by the user or by the
// watchdog when the hang ends.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <coroutine>
#include <string>

namespace app {

struct StuckDialogTexts {
    std::string title;
    std::string message;
    std::string close;
};

// Shared by every dashboard, so two screens never stack two dialogs.
bool stuckDialogVisible();
void setStuckDialogVisible(bool visible);
// The open dialog, or null.
QObject* stuckDialogContext();

// Shows the dialog over `navigator`'s window and completes when it has closed
// (at once when it could not be made).
QCoro::Task<void> presentStuckConnectDialog(QPointer<QObject> navigator, StuckDialogTexts texts);

// Closes the open dialog, if any.
void closeStuckConnectDialog();

// Resumes one waiting coroutine when the dialog closes or goes away.
class DialogCloseWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~DialogCloseWatch() override { finish(); }
    bool finished() const { return finished_; }
    void setWaiter(std::coroutine_handle<> waiter) { waiter_ = waiter; }

public slots:
    void finish();

private:
    bool finished_ = false;
    std::coroutine_handle<> waiter_;
};

}  // namespace app
