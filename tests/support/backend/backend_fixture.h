#pragma once
// The development backend in a test.
//
// Each fixture starts its own instance on a free loopback port and stops it at the
// end; `DevBackend` runs it on threads of the test process, `BackendProcess`
// (backend_process.h) as the separate executable.
//
// Host names. The backend dispatches on the Host header: the discovery services
// answer on their names (settings::kTraceServiceUrl, kSignpostUrl, kRawContentHost,
// kCdnMirrorBase, kProxyMirrors), the API on every other name, such as the hosts
// that settings::kBaseUrlPattern builds from the labels of settings::kDevApiLabels
// ("api.edge-01.test"). Its certificate, signed by the CA at
// settings::kDevCaCertPath, names all of `loopbackNames()`. None of those names
// resolve: a client in a test build maps each of them to 127.0.0.1 and the
// fixture's port, and keeps the name for everything else (TLS server name, Host
// header, certificate check), so the certificate is checked for real. With
// cpp-httplib that is `set_hostname_addr_map({{name, "127.0.0.1"}})`; App's HTTP
// layer does the same through its test-only resolver hook. URLs without a port
// (as the settings hold them) are mapped to the fixture's port by that hook; the
// URLs below carry the port.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devbackend/hosts.h"
#include "devbackend/server.h"

namespace testsupport {

// Every name the backend's certificate covers; a test build maps them to 127.0.0.1.
std::vector<std::string> loopbackNames();
// "127.0.0.1" for a name of `loopbackNames()` (and for "127.0.0.1"), else "".
std::string loopbackAddressOf(std::string_view name);
// The development CA that test builds trust.
std::string devCaPath();

// An HTTPS client for `name` on `port`: verification on against the development CA,
// the name mapped to 127.0.0.1, short time limits.
std::unique_ptr<httplib::SSLClient> httpsClient(std::string_view name, int port);

class DevBackend {
public:
    DevBackend();  // started and accepting; throws std::runtime_error when it cannot start
    ~DevBackend();
    DevBackend(const DevBackend&) = delete;
    DevBackend& operator=(const DevBackend&) = delete;

    devbackend::Server& server() { return server_; }
    devbackend::Server* operator->() { return &server_; }
    int port() const { return server_.port(); }

    // "https://<name>:<port>"
    std::string baseUrl(std::string_view name) const;
    // The API base URL of a label: "https://api.<label>.test:<port>/v1".
    std::string apiBaseUrl(std::string_view label = "dev") const;
    std::unique_ptr<httplib::SSLClient> client(std::string_view name) const {
        return httpsClient(name, port());
    }
    // A client for the API host of `label`.
    std::unique_ptr<httplib::SSLClient> apiClient(std::string_view label = "dev") const;

private:
    devbackend::Server server_;
};

// A backend for each test.
class BackendTest : public ::testing::Test {
protected:
    DevBackend backend;
};

// One backend for a whole suite, reset before each test.
class BackendSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    static DevBackend& backend();

private:
    static DevBackend* shared_;
};

}  // namespace testsupport
