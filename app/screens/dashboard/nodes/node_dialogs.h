#pragma once
// The dashboard's two dialogs over its view: the node picker and the
// route-mode choice.
#include <QCoro/QCoroTask>

class QObject;

namespace app {

class NodeChoiceController;

inline constexpr const char* kNodePickerUrl = "qrc:/qt/qml/Kestrune/Dashboard/Nodes/NodePicker.qml";
inline constexpr const char* kRouteModeOptionsUrl =
    "qrc:/qt/qml/Kestrune/Dashboard/Nodes/RouteModeOptions.qml";

// Opens the picker with a fresh NodePickerModel whose apply is `controller`'s
// applyConfigAndRestart; completes once it is open (at once without a window).
QCoro::Task<void> presentNodePicker(QObject* context, NodeChoiceController* controller);
// Smart and global rows; a row's tap closes the dialog and starts the switch.
void presentRouteModeDialog(QObject* context, NodeChoiceController* controller, bool global);

}  // namespace app
