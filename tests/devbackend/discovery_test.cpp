// The discovery services on their own names, the rule-set files, and the
// certificate that covers every name a test maps to loopback.
#include <httplib.h>

#include <regex>

#include "base/base64.h"
#include "kestrune/settings.h"
#include "tests/support/backend/backend_fixture.h"

namespace {

using testsupport::BackendSuite;

// Requests the trace, signpost, seed and rule-set services under their own host names and checks
// what a client would read from them. `backend().client(host)` selects the service by name, and
// `lines` splits the text answers and seed files into entries. Tests that need known content
// install it first, then compare the served bytes and the recorded requests. The last test ties
// these names to the certificate, by connecting to the mapped ones and to one that is not covered.
class DiscoveryTest : public BackendSuite {};

// Splits at newlines and drops empty lines; a last line without a newline is kept. "a\n\nb" gives
// "a" and "b": the second newline yields an empty piece, which is skipped.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        // `min` turns npos into the text's size, so `end + 1` passes the end and stops the loop.
        // With npos itself, `end + 1` would wrap to 0 and the loop would start over forever.
        const auto end = std::min(text.find('\n', start), text.size());
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

TEST_F(DiscoveryTest, TraceAnswersKeyValueLines) {
    auto res = backend().client(devbackend::traceHost())->Get(devbackend::tracePath().c_str());
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
    std::map<std::string, std::string> values;
    for (const auto& line : lines(res->body)) {
        // Splits at the first '=', so a value may itself contain one.
        const auto eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << line;
        values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    EXPECT_EQ(values["ip"], "127.0.0.1");
    EXPECT_FALSE(values["loc"].empty());
    EXPECT_FALSE(values["colo"].empty());
}

TEST_F(DiscoveryTest, SignpostRedirectNamesTheRawSeedFileThatIsServed) {
    auto client = backend().client(devbackend::signpostHost());
    // The redirect itself is under test; following it would replace the answer whose Location
    // header is read below.
    client->set_follow_location(false);
    auto res = client->Get(devbackend::signpostPath().c_str());
    ASSERT_TRUE(res);
    const std::string location = res->get_header_value("Location");
    const std::string rawPrefix = backend().baseUrl(settings::kRawContentHost) + "/";
    ASSERT_EQ(location.rfind(rawPrefix, 0), 0u) << location;
    EXPECT_EQ(location.substr(rawPrefix.size()), settings::kSeedFileDefaults);

    auto raw =
        backend().client(settings::kRawContentHost)->Get(("/" + location.substr(rawPrefix.size())).c_str());
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->status, 200);
    // The form of one DNS label, at most 63 characters, because a decoded seed becomes part of a
    // host name.
    const std::regex label("^[A-Za-z0-9-]{1,63}$");
    const auto seeds = lines(raw->body);
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds) {
        const auto decoded = base::base64Decode(seed);
        ASSERT_TRUE(decoded) << seed;
        EXPECT_TRUE(std::regex_match(*decoded, label)) << *decoded;
    }
}

TEST_F(DiscoveryTest, EverySeedSourceServesTheSameFileAndOthersPathsAreNotFound) {
    backend()->setSeedFile("c2VlZC0x\nc2VlZC0y\n");
    const devbackend::SeedCoordinates c = devbackend::seedCoordinates();
    const std::string rawPath = "/" + c.org + "/" + c.repo + "/" + c.branch + "/" + c.path;
    const std::string rawUrl = "https://" + std::string(settings::kRawContentHost) + rawPath;
    struct Source {
        std::string host, path;
    };
    std::vector<Source> sources = {
        {settings::kRawContentHost, rawPath},
        {settings::kRawContentHost, "/" + c.org + "/" + c.repo + "/refs/heads/" + c.branch + "/" + c.path},
        {devbackend::cdnHost(), "/gh/" + c.org + "/" + c.repo + "@" + c.branch + "/" + c.path},
    };
    for (const auto& mirror : devbackend::mirrorHosts()) sources.push_back({mirror, "/" + rawUrl});
    ASSERT_EQ(devbackend::mirrorHosts().size(), 5u);
    for (const auto& s : sources) {
        SCOPED_TRACE(s.host + s.path);
        auto res = backend().client(s.host)->Get(s.path.c_str());
        ASSERT_TRUE(res) << httplib::to_string(res.error());
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, "c2VlZC0x\nc2VlZC0y\n");
    }
    EXPECT_EQ(backend().client(settings::kRawContentHost)->Get("/short")->status, 404);
    // The mirror must refuse a URL for another host even though its path has enough parts.
    EXPECT_EQ(backend().client(devbackend::mirrorHosts()[0])->Get("/https://elsewhere.test/a/b/c/d")->status,
              404);
    EXPECT_EQ(backend().client(devbackend::traceHost())->Get("/other")->status, 404);
    // One of the sources uses the CDN name, so filtering the log by that host must leave exactly
    // one request.
    EXPECT_EQ(backend()->requestsTo("GET *", devbackend::cdnHost()).size(), 1u);
}

TEST_F(DiscoveryTest, RuleSetsCarryEntityTagsAndAnswer304ForAMatch) {
    auto client = backend().apiClient();
    auto first = client->Get("/rules/geoip-cn.srs");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    const std::string etag = first->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());

    // The header name is sent in lower case, so the server has to match it regardless of case.
    auto same = client->Get("/rules/geoip-cn.srs", {{"if-none-match", etag}});
    ASSERT_TRUE(same);
    EXPECT_EQ(same->status, 304);
    EXPECT_TRUE(same->body.empty());

    // "\x01" ends before the 'n' because that is no hex digit. Text starting with 0-9 or a-f would
    // be absorbed into the escape.
    backend()->setRuleSet("geoip-cn.srs", "SRS\x01new content");
    auto changed = client->Get("/rules/geoip-cn.srs", {{"if-none-match", etag}});
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->status, 200);
    EXPECT_EQ(changed->body, "SRS\x01new content");
    EXPECT_NE(changed->get_header_value("ETag"), etag);
    EXPECT_EQ(client->Get("/rules/none.srs")->status, 404);
    // Four requests: the first, the 304, the changed one and the 404. They are logged under the
    // route's pattern and not under the file name.
    EXPECT_EQ(backend()->requestsTo("GET /rules/{name}").size(), 4u);
}

TEST_F(DiscoveryTest, CertificateCoversEveryMappedNameAndNoOther) {
    for (const auto& name : testsupport::loopbackNames()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(testsupport::loopbackAddressOf(name), "127.0.0.1");
        // The status is not checked: an answer of any kind means that the TLS handshake and the
        // name check succeeded.
        auto res = backend().client(name)->Get("/v1/ed25519.pub");
        EXPECT_TRUE(res) << httplib::to_string(res.error());
    }
    // The initial endpoint, the fallback seeds and the seed file's labels are covered.
    const auto names = testsupport::loopbackNames();
    auto covered = [&](const std::string& host) {
        return std::find(names.begin(), names.end(), host) != names.end();
    };
    EXPECT_TRUE(covered(devbackend::hostOfUrl(settings::kInitialBaseUrl)));
    // Seeds are base64 labels. `value()` throws on one that does not decode, which fails the test
    // too.
    for (const auto& seed : devbackend::splitList(settings::kFallbackSeeds))
        EXPECT_TRUE(covered(devbackend::apiHost(base::base64Decode(seed).value()))) << seed;
    for (const auto& seed : lines(devbackend::defaultSeedFile()))
        EXPECT_TRUE(covered(devbackend::apiHost(base::base64Decode(seed).value()))) << seed;

    auto stranger = backend().client(devbackend::apiHost("not-in-the-certificate"));
    auto res = stranger->Get("/v1/ed25519.pub");
    EXPECT_FALSE(res);
    // The exact error matters: a refused connection or a failed lookup would also give an empty
    // result, without showing that the certificate was rejected.
    EXPECT_EQ(res.error(), httplib::Error::SSLServerVerification);
}

}  // namespace
