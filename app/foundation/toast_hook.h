#pragma once
// Where code without a view shows an error toast: the messenger installs the
// handler; until then toasts go nowhere.
#include <QObject>
#include <QPointer>

#include <functional>
#include <string>

namespace app {

using ErrorToastHandler = std::function<void(QObject* context, const std::string& text)>;

void setErrorToastHandler(ErrorToastHandler handler);
// Shown only while `context` lives (a destroyed screen shows nothing).
void showErrorToast(const QPointer<QObject>& context, const std::string& text);

}  // namespace app
