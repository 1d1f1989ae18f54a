/*
 * Reads an error's text from what(), so an AppException keeps its "Exception: " prefix.
 */
#include "app/foundation/errors.h"

namespace app {

std::string errorTextForm(const std::exception& error) { return error.what(); }

}  // namespace app
