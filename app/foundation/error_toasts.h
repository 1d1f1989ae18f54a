#pragma once
// Where code without a view of its own shows an error toast: the app root's
// messenger implements it and is handed to whoever needs it. A toast for a
// context that is gone (a destroyed screen) is not shown.
#include <string>

class QObject;

namespace app {

class ErrorToasts {
public:
    virtual ~ErrorToasts() = default;
    // `context` is alive when this is called; it may be null.
    virtual void showErrorToast(QObject* context, const std::string& text) = 0;
};

}  // namespace app
