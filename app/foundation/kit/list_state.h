#pragma once
// What a list section shows, for QML as ListState of Kestrune.Kit: a spinner
// while it loads, its empty or its error message, or its rows.
#include <QtQml/qqmlregistration.h>

#include <QObject>

namespace app::kit {

namespace list_state {
Q_NAMESPACE
QML_NAMED_ELEMENT(ListState)
enum class ListState { Loading, Empty, Error, Shown };
Q_ENUM_NS(ListState)
}  // namespace list_state
using list_state::ListState;

}  // namespace app::kit
