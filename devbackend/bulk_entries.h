#pragma once
// Development only: long lists for the list benchmark. With a count set
// (devbackend --bulk-entries N), the list routes (notices, orders, wallet
// transactions, tickets and their messages, devices, the downline and the
// commission history) answer N generated entries instead of the user's data.
#include <optional>
#include <string>

#include "devbackend/answer.h"

namespace devbackend {

struct Call;

// The generated answer of the route `key` ("GET /notices", as the router names
// it) for `count` entries; nothing for a route without a list.
std::optional<Reply> bulkListAnswer(const std::string& key, Call& call, int count);

}  // namespace devbackend
