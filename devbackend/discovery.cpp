/*
 * Builds the answers of the discovery services: a trace text, a redirect to the seed file, the
 * seed file itself and the rule sets. The signpost's redirect leads to the raw host, where
 * seedFileAnswer serves the bytes held in State. Nothing here changes the state, and a path or
 * name that doesn't fit gets the same plain 404.
 */
#include "devbackend/router.h"
#include "devbackend/services.h"
#include "devbackend/state.h"

namespace devbackend {

namespace {

Reply notFound() { return rawReply(404, "Not Found\n", "text/plain; charset=utf-8"); }

// Keeps the colon, so "localhost:8443" gives ":8443" and can be appended to another host name as
// it is. A bracketed IPv6 literal gives "", since its own colons would be taken for the port's.
std::string portSuffix(const std::string& hostHeader) {
    if (hostHeader.empty() || hostHeader.front() == '[') return "";
    const auto colon = hostHeader.rfind(':');
    return colon == std::string::npos ? "" : hostHeader.substr(colon);
}

// "/org/repo/branch/path..." or "/org/repo/refs/heads/branch/path...".
bool isRawFilePath(const std::string& path) { return pathSegments(path).size() >= 4; }

}  // namespace

Reply traceAnswer(const std::string& path, const std::string& remoteAddr) {
    if (path != tracePath()) return notFound();
    std::string body;
    body += "fl=dev\n";
    // One "key=value" pair per line. Only the address and the time vary between answers.
    body += "ip=" + remoteAddr + "\n";
    body += "ts=" + std::to_string(nowSeconds()) + "\n";
    body += "visit_scheme=https\n";
    body += "colo=SYD\n";
    body += "http=http/1.1\n";
    body += "loc=AU\n";
    return rawReply(200, std::move(body), "text/plain; charset=utf-8");
}

Reply signpostAnswer(const std::string& path, const std::string& hostHeader) {
    if (path != signpostPath()) return notFound();
    const SeedCoordinates c = seedCoordinates();
    // The port comes from the request, so a client that reached the backend on a port of its own
    // is sent back to that same port under the raw host's name.
    const std::string location = "https://" + rawHost() + portSuffix(hostHeader) + "/" + c.org + "/" +
                                 c.repo + "/" + c.branch + "/" + c.path;
    Reply r = rawReply(301, "<html><body><a href=\"" + location + "\">moved here</a></body></html>\n",
                       "text/html; charset=utf-8");
    r.headers.emplace_back("Location", location);
    return r;
}

// Checks only the shape of the path, by service: whatever org, repo or branch it names, a fitting
// path gets the same seed file. A service other than the three here gets the 404.
Reply seedFileAnswer(Service service, const std::string& path, const State& state) {
    bool found = false;
    if (service == Service::Raw) {
        found = isRawFilePath(path);
    } else if (service == Service::Cdn) {
        found = path.rfind("/gh/", 0) == 0 && path.find('@') != std::string::npos;
    } else if (service == Service::Mirror) {
        // "/https://<raw host>/org/repo/branch/path"
        const std::string prefix = "/https://" + rawHost();
        if (path.rfind(prefix, 0) == 0) {
            std::string rest = path.substr(prefix.size());
            // Skips a port after the raw host: ":8443/o/r/main/f" becomes "/o/r/main/f", which has
            // the four segments needed. With no slash after the port, find gives npos, the minimum
            // turns that into the size, and the empty rest is not found.
            if (!rest.empty() && rest.front() == ':')
                rest = rest.substr(std::min(rest.find('/'), rest.size()));
            found = isRawFilePath(rest);
        }
    }
    if (!found) return notFound();
    return rawReply(200, state.seedFile, "text/plain; charset=utf-8");
}

Reply ruleSetAnswer(const std::string& name, const std::string& ifNoneMatch, const State& state) {
    const RuleSet* rules = state.ruleSet(name);
    if (!rules) return notFound();
    // The header is compared as one whole string, so just the exact stored tag gives a 304. That
    // answer repeats the ETag and has no body.
    if (!ifNoneMatch.empty() && ifNoneMatch == rules->etag) {
        Reply r = rawReply(304, "", "application/octet-stream");
        r.headers.emplace_back("ETag", rules->etag);
        return r;
    }
    Reply r = rawReply(200, rules->bytes, "application/octet-stream");
    r.headers.emplace_back("ETag", rules->etag);
    return r;
}

}  // namespace devbackend
