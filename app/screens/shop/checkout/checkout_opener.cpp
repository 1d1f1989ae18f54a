/*
 * Creates the checkout sheet from QML, starts its state and suspends the caller until the sheet is
 * closed. The sheet is parented to the host and the state to the sheet, so both go together. Two
 * signals can end the wait, the state's request to close and the sheet's destruction; both lead to
 * one shared Closing, which resumes the coroutine once.
 */
#include "app/screens/shop/checkout/checkout_opener.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <coroutine>
#include <memory>

#include "app/foundation/kit/app_dialogs.h"
#include "app/foundation/kit/kit.h"
#include "app/l10n/localization_scope.h"
#include "base/log.h"

namespace app {

namespace {

const QUrl kSheetUrl(QStringLiteral("qrc:/qt/qml/Kestrune/Shop/Checkout/CheckoutSheet.qml"));

struct Closing {
    bool done = false;
    std::coroutine_handle<> waiter;
    void finish() {
        // Both signals can arrive for one sheet, so the second has no effect. The handle is taken
        // out of `waiter` before the resume, since the coroutine may run to its end inside it.
        if (done) return;
        done = true;
        if (auto h = std::exchange(waiter, {})) h.resume();
    }
};

// Trivially destructible: the coroutine frame owns the state.
struct ClosingAwaiter {
    Closing* closing;
    // A sheet that closed before the wait began has set `done` already; the coroutine then goes
    // straight on instead of waiting for a signal that has passed.
    bool await_ready() const noexcept { return closing->done; }
    void await_suspend(std::coroutine_handle<> h) noexcept { closing->waiter = h; }
    void await_resume() const noexcept {}
};

void showMethodUnavailable(QQuickItem* context, const LocalizationScope* scope) {
    const AppLocalizations* t = scope ? scope->localizations() : nullptr;
    if (!context || !t) return;
    kit::AppDialogSpec dialog;
    dialog.title = QString::fromUtf8(t->paymentMethodComingSoon().data());
    dialog.message = QString::fromUtf8(t->paymentMethodNotAvailableYet().data());
    dialog.icon = QStringLiteral("circle-info");
    dialog.button.label = QStringLiteral("OK");
    dialog.objectName = QStringLiteral("checkout-method-unavailable-dialog");
    kit::openAppDialog(context, dialog);
}

}  // namespace

QCoro::Task<std::optional<base::Json>> openCheckoutSheet(QQuickItem* context, CheckoutInputs inputs,
                                                         CheckoutServices services) {
    kit::Kit* kitObject = kit::Kit::of(context);
    QQuickItem* host = kitObject ? kitObject->sheetHostFor(context) : nullptr;
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!host || !engine) {
        base::logWarning("Payment", "no window to show the checkout in");
        co_return std::nullopt;
    }
    // Read before `services` is moved into the state, as the dialog at the end still needs it.
    const LocalizationScope* scope = services.l10n;
    QPointer<QQuickItem> page(context);
    QPointer<CheckoutSheetState> state = new CheckoutSheetState(std::move(inputs), std::move(services));
    QQmlComponent component(engine, kSheetUrl);
    QVariantMap props{{"parent", QVariant::fromValue<QObject*>(host)},
                      {"checkout", QVariant::fromValue<QObject*>(state.data())}};
    QQmlContext* ctx = qmlContext(context) ? qmlContext(context) : engine->rootContext();
    QPointer<QObject> sheet = component.createWithInitialProperties(props, ctx);
    if (!sheet) {
        base::logError("Payment", "checkout sheet: " + component.errorString().toStdString());
        // The state has no parent until the sheet exists, so it is deleted by hand here.
        delete state.data();
        co_return std::nullopt;
    }
    sheet->setParent(host);
    state->setParent(sheet);
    // Lets QML destroy() the sheet; its parent keeps the garbage collector from taking it while
    // open.
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::JavaScriptOwnership);

    auto closing = std::make_shared<Closing>();
    // Connected before open() and start(), so that an early close is not missed. The lambdas share
    // ownership of `closing`, which stays valid whichever object goes first.
    QObject::connect(state, &CheckoutSheetState::closeRequested, state, [closing] { closing->finish(); });
    // A sheet taken away with its window never closes through its state.
    QObject::connect(sheet, &QObject::destroyed, [closing] { closing->finish(); });
    QMetaObject::invokeMethod(sheet, "open");
    state->start();

    ClosingAwaiter closed{closing.get()};
    co_await closed;
    std::optional<base::Json> result;
    bool unavailable = false;
    // Both objects may have gone during the wait: the state with its sheet, and the page under it.
    if (state) {
        result = state->closeResult();
        unavailable = state->methodWasUnavailable();
    }
    if (unavailable && page) showMethodUnavailable(page, scope);
    co_return result;
}

}  // namespace app
