#pragma once
// The host names the backend answers on, from the build settings that App uses
// too. Dispatch goes by the Host header: a discovery name gets its service, any
// other name (an API host from a seed, 127.0.0.1, localhost) the API.
#include <string>
#include <string_view>
#include <vector>

namespace devbackend {

enum class Service { Api, Trace, Signpost, Raw, Cdn, Mirror, Cards };

struct SeedCoordinates {
    std::string org, repo, branch, path;
};

Service serviceOf(std::string_view host);
std::string traceHost();
std::string tracePath();
std::string signpostHost();
std::string signpostPath();
std::string rawHost();
std::string cdnHost();
std::vector<std::string> mirrorHosts();
std::string cardProcessorHost();
SeedCoordinates seedCoordinates();

// "api.<label>.test" for a label, after the base-URL pattern.
std::string apiHost(std::string_view label);
std::vector<std::string> apiLabels();
// The proxy nodes of the development configuration, and their TLS names.
std::vector<std::string> nodeNames();
std::string nodeHost(std::string_view node);
// Every host name the server certificate covers (the names a test maps to loopback).
std::vector<std::string> loopbackNames();

std::string hostOfUrl(std::string_view url);
std::string pathOfUrl(std::string_view url);
std::vector<std::string> splitList(std::string_view text, char separator = ',');
// The Host header without its port.
std::string stripPort(std::string_view hostHeader);

}  // namespace devbackend
