/*
 * Runs the development backend inside the test process and builds HTTPS clients that reach it by
 * name over loopback. The URLs and clients of a DevBackend both take their port from its running
 * server. A suite shares one instance, created before its first test, reset before each and
 * deleted after the last.
 */
#include "tests/support/backend/backend_fixture.h"

#include <httplib.h>

#include <algorithm>
#include <stdexcept>

#include "kestrune/settings.h"

namespace testsupport {

std::vector<std::string> loopbackNames() { return devbackend::loopbackNames(); }

std::string loopbackAddressOf(std::string_view name) {
    if (name == "127.0.0.1") return "127.0.0.1";
    const auto names = loopbackNames();
    return std::find(names.begin(), names.end(), name) != names.end() ? "127.0.0.1" : "";
}

std::string devCaPath() { return settings::kDevCaCertPath; }

std::unique_ptr<httplib::SSLClient> httpsClient(std::string_view name, int port) {
    auto client = std::make_unique<httplib::SSLClient>(std::string(name), port);
    client->set_ca_cert_path(devCaPath().c_str());
    client->enable_server_certificate_verification(true);
    // Tests may reach names the certificate does not cover: map every name, so that
    // the check (not the resolver) is what fails.
    client->set_hostname_addr_map({{std::string(name), "127.0.0.1"}});
    client->set_connection_timeout(std::chrono::seconds(5));
    client->set_read_timeout(std::chrono::seconds(10));
    client->set_write_timeout(std::chrono::seconds(5));
    return client;
}

DevBackend::DevBackend() {
    // A throw here leaves the object unbuilt, so the destructor does not run and stop() is not
    // called after a failed start.
    if (!server_.start()) throw std::runtime_error("the development backend did not start");
}

DevBackend::~DevBackend() { server_.stop(); }

std::string DevBackend::baseUrl(std::string_view name) const {
    return "https://" + std::string(name) + ":" + std::to_string(port());
}

std::string DevBackend::apiBaseUrl(std::string_view label) const {
    return baseUrl(devbackend::apiHost(label)) + "/v1";
}

std::unique_ptr<httplib::SSLClient> DevBackend::apiClient(std::string_view label) const {
    return client(devbackend::apiHost(label));
}

DevBackend* BackendSuite::shared_ = nullptr;

// A derived suite that defines its own SetUpTestSuite hides this one and must call it, since SetUp
// and backend() dereference shared_.
void BackendSuite::SetUpTestSuite() { shared_ = new DevBackend(); }

void BackendSuite::TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
}

void BackendSuite::SetUp() { shared_->server().reset(); }

DevBackend& BackendSuite::backend() { return *shared_; }

}  // namespace testsupport
