/*
 * Passes error toasts to one process-wide handler, which a later call to the setter replaces.
 */
#include "app/foundation/toast_hook.h"

namespace app {

namespace {
ErrorToastHandler& handler() {
    static ErrorToastHandler h;
    return h;
}
}  // namespace

void setErrorToastHandler(ErrorToastHandler h) { handler() = std::move(h); }

void showErrorToast(const QPointer<QObject>& context, const std::string& text) {
    // A destroyed context or an unset handler drops the text; it is not kept for later.
    if (!context || !handler()) return;
    handler()(context.data(), text);
}

}  // namespace app
