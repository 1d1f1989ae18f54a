#pragma once
// Raised when the user is sent out to share for the share bonus; the shop
// clears it at the next return to the foreground and reloads the bonuses.
namespace app {

bool returningFromShare();
void setReturningFromShare(bool up);

}  // namespace app
