/*
 * Derives the backend's host names and paths from the build settings and maps a host back to the
 * service it stands for. Most names pass through hostOfUrl and stripPort, which drop scheme, path
 * and port and lower-case the rest. serviceOf compares text exactly, so it expects a host already
 * in that form. Nothing is cached: each call reads the settings again.
 */
#include "devbackend/hosts.h"

#include <algorithm>

#include "kestrune/settings.h"

namespace devbackend {

std::vector<std::string> splitList(std::string_view text, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The "<=" allows a last pass at the very end of the text, where the empty item is dropped;
    // `end + 1` then ends the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        std::string item(text.substr(start, end - start));
        // Trims both ends. For a blank item the first erase removes everything and the second has
        // nothing left, so " a, ,b" gives "a" and "b".
        item.erase(0, item.find_first_not_of(" \t"));
        item.erase(item.find_last_not_of(" \t") + 1);
        if (!item.empty()) out.push_back(std::move(item));
        start = end + 1;
    }
    return out;
}

std::string hostOfUrl(std::string_view url) {
    const auto scheme = url.find("://");
    std::string_view rest = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
    rest = rest.substr(0, rest.find('/'));
    return stripPort(rest);
}

std::string pathOfUrl(std::string_view url) {
    const auto scheme = url.find("://");
    std::string_view rest = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
    const auto slash = rest.find('/');
    // A URL without a path gives "/", the path a client would request; a query stays attached to
    // the path.
    return slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
}

std::string stripPort(std::string_view hostHeader) {
    // An IPv6 literal keeps its brackets, because the colons inside are not a port separator:
    // "[::1]:8443" gives "[::1]". Without a closing bracket the text is returned whole.
    if (!hostHeader.empty() && hostHeader.front() == '[') {
        const auto close = hostHeader.find(']');
        return std::string(
            hostHeader.substr(0, close == std::string_view::npos ? hostHeader.size() : close + 1));
    }
    std::string host(hostHeader.substr(0, hostHeader.find(':')));
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold.
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    return host;
}

std::string traceHost() { return hostOfUrl(settings::kTraceServiceUrl); }
std::string tracePath() { return pathOfUrl(settings::kTraceServiceUrl); }
std::string signpostHost() { return hostOfUrl(settings::kSignpostUrl); }
std::string signpostPath() { return pathOfUrl(settings::kSignpostUrl); }
// The setting is used as a bare host name and, unlike the other hosts, is not passed through
// hostOfUrl.
std::string rawHost() { return settings::kRawContentHost; }
std::string cdnHost() { return hostOfUrl(settings::kCdnMirrorBase); }

std::string cardProcessorHost() { return hostOfUrl(settings::kCardProcessorUrl); }

std::vector<std::string> mirrorHosts() {
    std::vector<std::string> out;
    for (const auto& url : splitList(settings::kProxyMirrors)) out.push_back(hostOfUrl(url));
    return out;
}

SeedCoordinates seedCoordinates() {
    const auto parts = splitList(settings::kSeedFileDefaults, '/');
    SeedCoordinates c;
    // With fewer than four parts all fields stay empty, so a caller gets either full coordinates
    // or none.
    if (parts.size() < 4) return c;
    c.org = parts[0];
    c.repo = parts[1];
    c.branch = parts[2];
    // Joins the remaining parts again: "o/r/main/a/b" gives the path "a/b".
    for (std::size_t i = 3; i < parts.size(); ++i) c.path += (i > 3 ? "/" : "") + parts[i];
    return c;
}

// The order decides when two settings name the same host: the earlier test wins. Any unknown host
// counts as the API.
Service serviceOf(std::string_view host) {
    if (host == traceHost()) return Service::Trace;
    if (host == signpostHost()) return Service::Signpost;
    if (host == rawHost()) return Service::Raw;
    if (host == cdnHost()) return Service::Cdn;
    if (host == cardProcessorHost()) return Service::Cards;
    const auto mirrors = mirrorHosts();
    if (std::find(mirrors.begin(), mirrors.end(), host) != mirrors.end()) return Service::Mirror;
    return Service::Api;
}

std::string apiHost(std::string_view label) {
    std::string url = settings::kBaseUrlPattern;
    const auto at = url.find("{label}");
    // 7 is the length of "{label}". A pattern without that placeholder gives the same host for
    // each label.
    if (at != std::string::npos) url.replace(at, 7, label);
    return hostOfUrl(url);
}

std::vector<std::string> apiLabels() { return splitList(settings::kDevApiLabels); }
std::vector<std::string> nodeNames() { return splitList(settings::kDevNodeHosts); }
std::string nodeHost(std::string_view node) { return std::string(node) + "." + settings::kDevNodeDomain; }

std::vector<std::string> loopbackNames() {
    std::vector<std::string> out{"localhost", traceHost(), signpostHost(),
                                 rawHost(),   cdnHost(),   cardProcessorHost()};
    for (auto& m : mirrorHosts()) out.push_back(std::move(m));
    out.push_back(hostOfUrl(settings::kInitialBaseUrl));
    for (const auto& label : apiLabels()) out.push_back(apiHost(label));
    for (const auto& node : nodeNames()) out.push_back(nodeHost(node));
    // Settings may share a host, so repeats are dropped while the first occurrence keeps its
    // place, with "localhost" at the front.
    std::vector<std::string> unique;
    for (auto& n : out)
        if (std::find(unique.begin(), unique.end(), n) == unique.end()) unique.push_back(std::move(n));
    return unique;
}

}  // namespace devbackend
