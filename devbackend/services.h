#pragma once
// The public discovery services (trace, signpost, raw file, CDN, mirrors) and the
// files the API hosts serve outside "/v1" (rule sets, the urltest target).
#include <string>

#include "devbackend/answer.h"
#include "devbackend/hosts.h"

namespace devbackend {

class State;

// `hostHeader` keeps the port the client used, so that a redirect leads back here.
Reply traceAnswer(const std::string& path, const std::string& remoteAddr);
Reply signpostAnswer(const std::string& path, const std::string& hostHeader);
// Raw host, CDN or a mirror: the seed file where that service keeps it.
Reply seedFileAnswer(Service service, const std::string& path, const State& state);
// GET /rules/<name>: the file with its entity tag, 304 when "if-none-match" names it.
Reply ruleSetAnswer(const std::string& name, const std::string& ifNoneMatch, const State& state);
// The card processor: POST /v1/tokens turns a form-encoded card into a one-time token.
Reply cardProcessorAnswer(const std::string& method, const std::string& path,
                          const std::string& authorization, const std::string& body, State& state);

}  // namespace devbackend
