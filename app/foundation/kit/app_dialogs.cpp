/*
 * Opens the QML dialog sheet from C++ and lets a coroutine wait for its closing value. An
 * AppDialogSpec becomes a property map, with each button callback wrapped in a QObject that QML
 * can call; openDialogSheet then creates the sheet in the window's host. showAppDialog adds a
 * shared CloseState, which either the sheet's closing signal or its destruction completes,
 * whichever comes first. The sheet owns the button actions and the close relay, so they live as
 * long as it does.
 */
#include "app/foundation/kit/app_dialogs.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <coroutine>
#include <memory>

#include "app/foundation/kit/kit.h"
#include "app/l10n/localization_scope.h"
#include "base/log.h"

namespace app::kit {

namespace {

const QUrl kSheetUrl(QStringLiteral("qrc:/qt/qml/Kestrune/Kit/AppDialogSheet.qml"));

// Runs a C++ button callback for the QML sheet.
class DialogAction : public QObject {
    Q_OBJECT
public:
    DialogAction(std::function<void(QObject*)> f, QObject* parent) : QObject(parent), f_(std::move(f)) {}
    // A callback replaces the default closing, so it must call popDialog itself if the button is
    // to close the sheet.
    Q_INVOKABLE void trigger(QObject* sheet) {
        if (f_)
            f_(sheet);
        else
            popDialog(sheet);
    }

private:
    std::function<void(QObject*)> f_;
};

// `owner` becomes the parent of the new action and so decides how long it lives.
QVariantMap buttonMap(const DialogButtonSpec& b, QObject* owner) {
    QVariantMap m{{"label", b.label},
                  {"primary", b.primary},
                  {"destructive", b.destructive},
                  {"objectName", b.objectName},
                  {"action", QVariant::fromValue<QObject*>(new DialogAction(b.onPressed, owner))}};
    // Left out when unset, so the QML side sees no such key instead of an empty colour.
    if (b.background) m.insert("background", *b.background);
    return m;
}

// Shared by the waiting coroutine and the two signal handlers, so it outlasts whichever of them
// goes first.
struct CloseState {
    bool done = false;
    QVariant value;
    std::coroutine_handle<> waiter;
    // Only the first call counts: after a normal close with a value, the later destruction of the
    // sheet can't overwrite it with an empty one. The state is settled and the waiter cleared
    // before resuming, because the resumed coroutine may run on to its end inside this call.
    void finish(const QVariant& v) {
        if (done) return;
        done = true;
        value = v;
        if (auto h = std::exchange(waiter, {})) h.resume();
    }
};

// Trivially destructible: the coroutine frame owns the state.
struct CloseAwaiter {
    CloseState* state;
    // If the sheet has already closed, the coroutine goes on without suspending; no later signal
    // would wake it.
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
    QVariant await_resume() const { return state->value; }
};

}  // namespace

// Turns the QML sheet's sheetClosed(var) into a call.
class SheetCloseRelay : public QObject {
    Q_OBJECT
public:
    // Being the sheet's child, the relay is deleted with it.
    SheetCloseRelay(QObject* sheet, std::function<void(const QVariant&)> f)
        : QObject(sheet), f_(std::move(f)) {}
public slots:
    void onClosed(const QVariant& value) { f_(value); }

private:
    std::function<void(const QVariant&)> f_;
};

// Returns nullptr, after logging, when there is no host or engine or when the QML component can't
// be created.
QObject* openDialogSheet(QQuickItem* context, const QVariantMap& properties) {
    Kit* kit = Kit::of(context);
    QQuickItem* host = kit ? kit->sheetHostFor(context) : nullptr;
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!host || !engine) {
        base::logWarning("kit", "no window to show a dialog in");
        return nullptr;
    }
    QQmlComponent component(engine, kSheetUrl);
    QVariantMap props = properties;
    // Set last, so it replaces a "parent" entry in the caller's map.
    props.insert("parent", QVariant::fromValue<QObject*>(host));
    QQmlContext* ctx = qmlContext(context) ? qmlContext(context) : engine->rootContext();
    QObject* sheet = component.createWithInitialProperties(props, ctx);
    if (!sheet) {
        base::logError("kit", "dialog sheet: " + component.errorString().toStdString());
        return nullptr;
    }
    sheet->setParent(host);
    // The QObject parent keeps the garbage collector from taking the sheet while the host lives;
    // JavaScript ownership still lets QML call destroy() on it.
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::JavaScriptOwnership);
    QMetaObject::invokeMethod(sheet, "open");
    return sheet;
}

QObject* openAppDialog(QQuickItem* context, const AppDialogSpec& dialogSpec) {
    // The actions are made before the sheet exists, so a holder owns them until then.
    auto holder = std::make_unique<QObject>();
    QVariantMap props{{"title", dialogSpec.title},
                      {"icon", dialogSpec.icon},
                      {"message", dialogSpec.message},
                      {"heightFraction", dialogSpec.heightFraction},
                      {"dismissible", dialogSpec.dismissible},
                      {"button", buttonMap(dialogSpec.button, holder.get())}};
    if (dialogSpec.accent) props.insert("accent", *dialogSpec.accent);
    if (dialogSpec.content) props.insert("content", QVariant::fromValue<QObject*>(dialogSpec.content));
    if (dialogSpec.secondButton)
        props.insert("secondButton", buttonMap(*dialogSpec.secondButton, holder.get()));
    if (!dialogSpec.objectName.isEmpty()) props.insert("objectName", dialogSpec.objectName);
    QObject* sheet = openDialogSheet(context, props);
    // The actions pass to the sheet along with their holder. If opening failed, the holder stays
    // here and deletes them on return.
    if (sheet) holder.release()->setParent(sheet);
    return sheet;
}

QCoro::Task<QVariant> showAppDialog(QQuickItem* context, AppDialogSpec dialogSpec) {
    auto state = std::make_shared<CloseState>();
    QPointer<QObject> sheet = openAppDialog(context, dialogSpec);
    // A sheet that couldn't open gives the same empty value as a dismissed one, so callers can't
    // tell the two apart.
    if (!sheet) co_return QVariant();
    // The sheet's type exists only in QML, so its signal is connected by name, which needs a real
    // slot rather than a lambda.
    auto* relay = new SheetCloseRelay(sheet, [state](const QVariant& v) { state->finish(v); });
    QObject::connect(sheet, SIGNAL(sheetClosed(QVariant)), relay, SLOT(onClosed(QVariant)));
    // A sheet taken away with its window never sends sheetClosed.
    QObject::connect(sheet, &QObject::destroyed, [state] { state->finish(QVariant()); });
    CloseAwaiter closed{state.get()};
    QVariant value = co_await closed;
    co_return value;
}

// The button gets no callback, so pressing it closes the sheet. Without a Kit or localizations its
// label is empty.
AppDialogSpec infoDialogSpec(QQuickItem* context, const QString& title, const QString& message) {
    AppDialogSpec dialogSpec;
    dialogSpec.title = title;
    dialogSpec.icon = QStringLiteral("circle-info");
    dialogSpec.message = message;
    const Kit* kit = Kit::of(context);
    const AppLocalizations* l10n = kit ? kit->localizations() : nullptr;
    dialogSpec.button.label =
        l10n ? QString::fromUtf8(l10n->close().data(), static_cast<qsizetype>(l10n->close().size()))
             : QString();
    dialogSpec.button.objectName = QStringLiteral("info-dialog-close");
    return dialogSpec;
}

QCoro::Task<void> showInfoDialog(QQuickItem* context, QString title, QString message) {
    co_await showAppDialog(context, infoDialogSpec(context, title, message));
}

void popDialog(QObject* sheet, const QVariant& value) {
    // Calls closeWith by name, so another kind of sheet works too if it has that method.
    if (sheet) QMetaObject::invokeMethod(sheet, "closeWith", Q_ARG(QVariant, value));
}

bool sheetClosesOnRelease(double offset, double sheetHeight, double velocity) {
    // A flick down closes at any offset; a slow release closes past half the sheet.
    constexpr double kFlingVelocity = 700;
    if (velocity > kFlingVelocity) return true;
    if (velocity < -kFlingVelocity) return false;
    // With a height of 400, a slow release at 250 closes and one at exactly 200 springs back. A
    // sheet with no height yet stays open.
    return sheetHeight > 0 && offset > sheetHeight / 2;
}

}  // namespace app::kit

#include "app_dialogs.moc"
