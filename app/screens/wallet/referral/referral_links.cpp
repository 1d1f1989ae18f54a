/*
 * Builds the referral links from untrusted text: the code and domain are trimmed, the host is cut
 * out of whatever surrounds it, and whatever enters a path goes through one percent encoder. The
 * short link needs both a host and a usable code, while the website link can do without a code.
 */
#include "app/screens/wallet/referral/referral_links.h"

#include <QString>
#include <QUrl>
#include <cctype>

namespace app {

namespace {

std::string trimmed(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed().toStdString();
}

// The domain without a leading http:// or https://, cut at its first '/', '?' or
// '#'. The cut only looks past the last line break, as a tail never spans lines.
std::string bareHost(std::string host) {
    // At most one scheme is removed. The comparison is case-sensitive and relies on the caller
    // having lowered the text.
    for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (host.starts_with(scheme)) {
            host.erase(0, scheme.size());
            break;
        }
    }
    const auto lastBreak = host.find_last_of("\r\n");
    const auto cut = host.find_first_of("/?#", lastBreak == std::string::npos ? 0 : lastBreak + 1);
    if (cut != std::string::npos) host.erase(cut);
    return host;
}

// Takes an unsigned char because std::isalnum is undefined for negative values, which the bytes of
// non-ASCII UTF-8 can be as plain char.
bool keptInSegment(unsigned char c) {
    if (std::isalnum(c)) return true;
    return std::string_view("-._~!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

bool isUsableReferralCode(std::string_view code) {
    const std::string t = trimmed(code);
    return !t.empty() && t != "...";
}

std::optional<std::string> firstShortDomain(const base::Json& entries) {
    if (!entries.is_array()) return std::nullopt;
    for (const base::Json& entry : entries) {
        const base::Json* value = &entry;
        if (entry.is_object()) {
            auto it = entry.find("domain");
            if (it == entry.end()) continue;
            value = &*it;
        }
        if (!value->is_string()) continue;
        std::string t = trimmed(value->get<std::string>());
        if (!t.empty()) return t;
    }
    return std::nullopt;
}

std::optional<std::string> firstShortDomain(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        std::string t = trimmed(entry);
        if (!t.empty()) return t;
    }
    return std::nullopt;
}

std::string encodePathSegmentRfc3986(std::string_view segment) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : segment) {
        const auto c = static_cast<unsigned char>(ch);
        if (keptInSegment(c)) {
            out.push_back(ch);
        } else {
            // Each byte is escaped on its own, high half first: a space (0x20) becomes %20, a
            // slash %2F, and the two bytes of "é" %C3%A9. An escaped slash cannot split the code
            // into two segments.
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

std::string buildReferralShortLink(std::string_view code, std::string_view domain) {
    const std::string host = bareHost(QString::fromStdString(trimmed(domain)).toLower().toStdString());
    const std::string trimmedCode = trimmed(code);
    if (host.empty() || !isUsableReferralCode(trimmedCode)) return "";
    return "https://" + host + "/27272727/" + encodePathSegmentRfc3986(trimmedCode);
}

std::string buildReferralLink(std::string_view code, std::string_view websiteUrl) {
    const QUrl url(QString::fromUtf8(websiteUrl.data(), static_cast<qsizetype>(websiteUrl.size())));
    std::string out = url.scheme().toStdString() + "://";
    const QString userInfo = url.userInfo(QUrl::FullyEncoded);
    if (!userInfo.isEmpty()) out += userInfo.toStdString() + "@";
    out += url.host(QUrl::FullyEncoded).toStdString();
    // QUrl answers -1 when the URL names no port, and then none is written.
    if (url.port() != -1) out += ":" + std::to_string(url.port());
    std::vector<std::string> segments;
    // Decoded first and encoded again after, so an existing %20 stays %20 instead of turning into
    // %2520. Empty parts are dropped: "/a//b/" gives the segments a and b, and no double slash
    // appears before "r".
    for (const QString& part : url.path(QUrl::FullyDecoded).split('/'))
        if (!part.isEmpty()) segments.push_back(encodePathSegmentRfc3986(part.toStdString()));
    const std::string trimmedCode = trimmed(code);
    if (isUsableReferralCode(trimmedCode)) {
        segments.push_back("r");
        segments.push_back(encodePathSegmentRfc3986(trimmedCode));
    }
    for (const std::string& segment : segments) out += "/" + segment;
    // Added after the path, so a site query ends up behind the code and not in the middle of the
    // link.
    if (url.hasQuery()) out += "?" + url.query(QUrl::FullyEncoded).toStdString();
    return out;
}

}  // namespace app
