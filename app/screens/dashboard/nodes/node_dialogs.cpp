/*
 * Opens two dialogs with QML content and connects what the user picks in them to the
 * NodeChoiceController. Both go through openWithContent, which creates the content component,
 * opens the sheet with a close button and returns sheet and content, or nulls when nothing could
 * be opened. The picker model and the mode handler are children of the sheet and end with it,
 * while the controller is held through a QPointer because it may be gone first.
 */
#include "app/screens/dashboard/nodes/node_dialogs.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include "app/foundation/kit/app_dialogs.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/dashboard/nodes/node_choice_controller.h"
#include "app/screens/dashboard/nodes/node_picker_model.h"
#include "base/log.h"

namespace app {

namespace {
constexpr std::string_view kNodeDialogsTag = "Dashboard";

QString dialogQs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The pointer is a by-value parameter, so it lives in the coroutine's own frame and stays valid
// after the picker and its callback are destroyed.
QCoro::Task<void> applyThrough(QPointer<NodeChoiceController> controller, ApplyConfigOptions options) {
    if (controller) co_await controller->applyConfigAndRestart(std::move(options));
}

// The item that the dialog's content loader built, or nullptr.
QObject* loadedContent(QObject* sheet) {
    QObject* loader = sheet ? sheet->findChild<QObject*>(QStringLiteral("app-dialog-content")) : nullptr;
    return loader ? loader->property("item").value<QObject*>() : nullptr;
}

// A sheet can be open while content is null, when the loader has built no item, so callers test
// both.
struct OpenedDialog {
    QObject* sheet = nullptr;
    QObject* content = nullptr;
};

// The component has no parent at first, so each failure after its creation deletes it here; once
// the sheet exists, the sheet takes it over.
OpenedDialog openWithContent(QObject* context, const AppLocalizations* t, const char* url, QString title,
                             QString icon, QString objectName) {
    // The context must be a QQuickItem that belongs to a QML engine; otherwise no dialog is
    // opened.
    auto* item = qobject_cast<QQuickItem*>(context);
    QQmlEngine* engine = item ? qmlEngine(item) : nullptr;
    if (!engine) return {};
    auto* component = new QQmlComponent(engine, QUrl(QString::fromLatin1(url)));
    if (component->isError()) {
        base::logError(kNodeDialogsTag, component->errorString().toStdString());
        delete component;
        return {};
    }
    kit::AppDialogSpec dialogSpec;
    dialogSpec.title = std::move(title);
    dialogSpec.icon = std::move(icon);
    dialogSpec.content = component;
    dialogSpec.heightFraction = 0.85;
    dialogSpec.objectName = std::move(objectName);
    dialogSpec.button.label = t ? dialogQs(t->close()) : QString();
    dialogSpec.button.objectName = QStringLiteral("node-dialog-close");
    dialogSpec.button.onPressed = [](QObject* sheet) { kit::popDialog(sheet); };
    QObject* sheet = kit::openAppDialog(item, dialogSpec);
    if (!sheet) {
        delete component;
        return {};
    }
    // Ties the component to the sheet, so it lasts as long as the content built from it and is
    // freed with the dialog.
    component->setParent(sheet);
    return {sheet, loadedContent(sheet)};
}

// Turns the options' chosen(bool) into the switch.
class RouteModeChoice : public QObject {
    Q_OBJECT
public:
    // The sheet is also the parent, which is why nobody keeps or deletes this object.
    RouteModeChoice(QObject* sheet, NodeChoiceController* controller)
        : QObject(sheet), sheet_(sheet), controller_(controller) {}

public slots:
    void onChosen(bool global) {
        kit::popDialog(sheet_);
        // The row does not wait for the switch.
        if (controller_) controller_->chooseRouteMode(global);
    }

private:
    QPointer<QObject> sheet_;
    QPointer<NodeChoiceController> controller_;
};
}  // namespace

QCoro::Task<void> presentNodePicker(QObject* context, NodeChoiceController* controller) {
    const AppLocalizations* t = controller->services().localizations();
    OpenedDialog opened =
        openWithContent(context, t, kNodePickerUrl, t ? dialogQs(t->selectServerLocation()) : QString(),
                        QStringLiteral("server"), QStringLiteral("node-picker-dialog"));
    if (!opened.sheet || !opened.content) co_return;
    QPointer<QObject> sheet(opened.sheet);
    QPointer<NodeChoiceController> target(controller);
    // The model gets two callbacks that hold their targets weakly: one applies the choice through
    // the controller, the other closes the sheet. Either target may be gone when a row is tapped.
    auto* model = new NodePickerModel(
        controller->services(), context, opened.content,
        [target](ApplyConfigOptions options) { return applyThrough(target, std::move(options)); },
        [sheet] { kit::popDialog(sheet); }, opened.sheet);
    // The content receives the model before build() fills it, so the rows reach a view that
    // already knows its picker.
    opened.content->setProperty("picker", QVariant::fromValue<QObject*>(model));
    model->build();
}

void presentRouteModeDialog(QObject* context, NodeChoiceController* controller, bool global) {
    const AppLocalizations* t = controller->services().localizations();
    OpenedDialog opened =
        openWithContent(context, t, kRouteModeOptionsUrl, t ? dialogQs(t->routingMode()) : QString(),
                        QStringLiteral("star"), QStringLiteral("route-mode-dialog"));
    if (!opened.sheet || !opened.content) return;
    QObject* options = opened.content;
    // Set apart from the texts, so the current mode is passed on even without localizations.
    options->setProperty("global", global);
    if (t) {
        options->setProperty("smartTitle", dialogQs(t->smartRouting()));
        options->setProperty("smartDescription", dialogQs(t->trafficOwnCountryGoesDirect()));
        options->setProperty("globalTitle", dialogQs(t->globalRouting()));
        options->setProperty("globalDescription", dialogQs(t->everythingGoesThroughTunnel()));
    }
    auto* choice = new RouteModeChoice(opened.sheet, controller);
    // Connected by signal name because chosen(bool) is declared in QML and has no C++ member to
    // point to.
    QObject::connect(options, SIGNAL(chosen(bool)), choice, SLOT(onChosen(bool)));
}

}  // namespace app

#include "node_dialogs.moc"
