/*
 * Checks how arbitrary text becomes exactly one segment of a request path. One function
 * percent-encodes the bytes, the other also refuses the few values that would alter the route, and
 * the last test parses a whole URL to see that the id comes back unchanged.
 */
#include "app/api/endpoints/path_segment.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace {

TEST(PathSegment, EncodesEverythingButTheUnreservedSet) {
    const std::pair<const char*, const char*> cases[] = {
        {"abcXYZ019", "abcXYZ019"},
        {"-_.!~*'()", "-_.!~*'()"},
        {"n 1", "n%201"},
        {"a/b", "a%2Fb"},
        {"a?b#c", "a%3Fb%23c"},
        {"100%", "100%25"},
        {"a+b&c=d;e", "a%2Bb%26c%3Dd%3Be"},
        {"\\", "%5C"},
        {"é", "%C3%A9"},
        {"..x", "..x"},
    };
    for (const auto& [text, encoded] : cases) EXPECT_EQ(app::encodePathSegment(text), encoded) << text;
    // The length is given explicitly because a plain literal would end at the NUL byte.
    EXPECT_EQ(app::encodePathSegment(std::string("a\0b", 3)), "a%00b");
}

TEST(PathSegment, RefusesSegmentsThatWouldChangeTheRoute) {
    for (const char* bad : {"", ".", ".."}) EXPECT_FALSE(app::pathSegment(bad)) << bad;
    for (const char* good : {"...", ". ", "%2e%2e", "a"}) EXPECT_TRUE(app::pathSegment(good)) << good;
}

TEST(PathSegment, AnIdNeverLeavesItsSegment) {
    // What the request URL is made of: the base URL followed by the route.
    for (const char* id : {"a/../../admin", "x?debug=1", "y#frag", "%2F", "a b"}) {
        const QUrl url(QString::fromStdString("https://127.0.0.1:1/v1/device/" + *app::pathSegment(id)),
                       QUrl::StrictMode);
        ASSERT_TRUE(url.isValid()) << id;
        EXPECT_FALSE(url.hasQuery()) << id;
        EXPECT_FALSE(url.hasFragment()) << id;
        const QString path = url.path(QUrl::FullyEncoded);
        EXPECT_TRUE(path.startsWith("/v1/device/")) << id;
        // The three slashes are those of "/v1/device/", which is 11 characters long; mid(11) below
        // therefore starts exactly at the encoded id.
        EXPECT_EQ(path.count('/'), 3) << id;
        EXPECT_EQ(QUrl::fromPercentEncoding(path.mid(11).toUtf8()).toStdString(), id);
    }
}

}  // namespace
