#pragma once
// The app's standard dialog as a modal bottom sheet, for C++ callers:
//
//   app::kit::AppDialogSpec dialogSpec;
//   dialogSpec.title = ...; dialogSpec.icon = "circle-info"; dialogSpec.message = text;
//   dialogSpec.button = {.label = close, .onPressed = [](QObject* sheet) { app::kit::popDialog(sheet); }};
//   QVariant value = co_await app::kit::showAppDialog(pageItem, std::move(dialogSpec));
//
// QML callers use Kit.showAppDialog(item, {title, icon, content, button, ...}), which
// answers the sheet; its sheetClosed(value) tells when it has gone.
#include <QColor>
#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QObject;
class QQmlComponent;
class QQuickItem;

namespace app::kit {

struct DialogButtonSpec {
    QString label;
    // Without one the button closes the sheet.
    std::function<void(QObject* sheet)> onPressed;
    bool primary = true;
    bool destructive = false;
    std::optional<QColor> background;
    QString objectName;
};

struct AppDialogSpec {
    QString title;
    QString icon;  // an icon registry name
    std::optional<QColor> accent;
    // The content: a component built inside the sheet, else a DialogMessage with `message`.
    QQmlComponent* content = nullptr;
    QString message;
    DialogButtonSpec button;
    std::optional<DialogButtonSpec> secondButton;
    // Of the window's height, up to all of it.
    double heightFraction = 0.7;
    // False: neither a tap outside nor a drag closes it, only its buttons.
    bool dismissible = true;
    QString objectName;
};

// Opens the sheet over the navigator of `context`; the sheet, or nullptr when the
// context is in no window.
QObject* openAppDialog(QQuickItem* context, const AppDialogSpec& dialogSpec);
// Completes when the sheet has closed, with the value it was closed with (none
// when dismissed).
QCoro::Task<QVariant> showAppDialog(QQuickItem* context, AppDialogSpec dialogSpec);
// The information icon, the title, the message and one button with the
// catalogue's closing text.
QCoro::Task<void> showInfoDialog(QQuickItem* context, QString title, QString message);
AppDialogSpec infoDialogSpec(QQuickItem* context, const QString& title, const QString& message);

// Closes a sheet (a dialog's or another one) with an optional value.
void popDialog(QObject* sheet, const QVariant& value = {});

// Opens the dialog sheet from a property map as QML builds it.
QObject* openDialogSheet(QQuickItem* context, const QVariantMap& properties);

// Whether a sheet dragged down by `offset` and let go at `velocity` (downwards
// positive, per second) closes or springs back.
bool sheetClosesOnRelease(double offset, double sheetHeight, double velocity);

}  // namespace app::kit
