#pragma once
// The control routes of a backend run as its own process, under
// "/_control/<token>/" (the token is chosen by the test that starts it):
//   POST script    {"route", "host", "times", "answer": Answer::toJson form}
//   GET  requests  {"requests": [RecordedRequest::toJson ...]}
//   POST reset
//   GET  code?address=...   {"code": the last code sent there, or null}
//   PUT  seed-file          the raw body becomes the seed file
//   PUT  rule-set/<name>    the raw body becomes that rule-set file
#include <string>

#include "devbackend/answer.h"

namespace devbackend {

class Server;

Reply controlAnswer(Server& server, const std::string& method, const std::string& rest,
                    const std::string& query, const std::string& body);

}  // namespace devbackend
