#pragma once
// The development backend as its own process: the executable started on a free
// (or a given) port with a control token only this object knows, driven through its control
// route, and ended (SIGTERM, then waited for) when the object goes.
#include <sys/types.h>

#include <string>
#include <vector>

#include "devbackend/answer.h"
#include "devbackend/request_log.h"

namespace testsupport {

class BackendProcess {
public:
    // On `port`, 0 for a free one, with `extraArgs` after the port and token
    // ("--bulk-entries", "5000"). Throws std::runtime_error when the process gives
    // no port within 10 s (a fixed port may be taken).
    explicit BackendProcess(int port = 0, std::vector<std::string> extraArgs = {});
    ~BackendProcess();
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    int port() const { return port_; }
    std::string baseUrl(std::string_view name) const;

    void script(const std::string& route, const devbackend::Answer& answer, const std::string& host = "",
                int times = 0);
    std::vector<devbackend::RecordedRequest> requests();
    void reset();
    // A control call: "GET requests", "POST reset", ... (see devbackend/control.h).
    // Answers the envelope; throws std::runtime_error without one.
    devbackend::Json control(const std::string& method, const std::string& route,
                             const std::string& body = "");

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string token_;
};

}  // namespace testsupport
