/*
 * Keeps one process-wide flag, false at start, that reading does not clear.
 */
#include "app/foundation/share_return.h"

namespace app {

namespace {
bool shareReturnFlag = false;
}  // namespace

bool returningFromShare() { return shareReturnFlag; }
void setReturningFromShare(bool up) { shareReturnFlag = up; }

}  // namespace app
