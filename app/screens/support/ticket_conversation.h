#pragma once
// A ticket's conversation as message maps {"from", "time", "txt"}: the ticket's
// own text first (as the user's), then its responses in order.
#include "base/json.h"

namespace app {

// `trace`: the debug lines of an opened ticket (kinds and counts, never texts;
// debug builds only).
base::Json buildConversation(const base::Json& ticket, bool trace = false);

// The same conversation for the eye: both empty, or equal last messages.
bool sameConversationEnd(const base::Json& a, const base::Json& b);

// The ticket with the message appended to its "responses" (a list or the JSON
// text of one; anything unreadable starts a new list).
base::Json withAppendedResponse(base::Json ticket, const base::Json& message);

// A message is the user's own when its "from" (or "user" without one) is
// exactly "user".
bool isOwnMessage(const base::Json& message);

}  // namespace app
