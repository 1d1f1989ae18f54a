/*
 * Keeps a fixed table of share channels and turns a channel's template into an address to open. A
 * caller finds a channel by key and passes its template to fillShareTemplate, which checks the
 * fixed text first and only then puts in the encoded values. The table is constant once built, so
 * pointers and spans into it stay valid while the program runs.
 */
#include "app/screens/wallet/share/share_channel_templates.h"

#include <kestrune/settings.h>

#include <algorithm>
#include <array>

#include "app/api/endpoints/path_segment.h"

namespace app {

namespace {

std::string join(const char* address, std::string_view pathAndQuery) {
    return std::string(address) + std::string(pathAndQuery);
}

// A channel uses only the values its template names: facebook has just {url}, so the message and
// title are dropped. The wechat setting has to carry everything before the question mark.
const std::array<ShareChannelTemplate, 6>& table() {
    static const std::array<ShareChannelTemplate, 6> channels{{
        {"twitter", "X (Twitter)", "X", join(settings::kShareAddressTwitter, "/intent/tweet?text={message}")},
        {"whatsapp", "WhatsApp", "WhatsApp", join(settings::kShareAddressWhatsapp, "/?text={message}")},
        {"telegram", "Telegram", "Telegram",
         join(settings::kShareAddressTelegram, "/share/url?url={url}&text={message}")},
        {"wechat", "WeChat", "WeChat", join(settings::kShareAppLinkWechat, "?text={message}")},
        {"facebook", "Facebook", "Facebook",
         join(settings::kShareAddressFacebook, "/sharer/sharer.php?u={url}")},
        {"reddit", "Reddit", "Reddit",
         join(settings::kShareAddressReddit, "/submit?url={url}&title={title}")},
    }};
    return channels;
}

// The search resumes behind the inserted value, so a value holding the placeholder cannot loop: in
// "u={url}" with "xy" the match is at 2 and the search goes on at 4.
void replaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

}  // namespace

std::span<const ShareChannelTemplate> shareChannelTemplates() { return table(); }

const ShareChannelTemplate* findShareChannel(std::string_view key) {
    for (const ShareChannelTemplate& channel : table())
        if (channel.key == key) return &channel;
    return nullptr;
}

bool isSafeShareTemplate(std::string_view urlTemplate) {
    // The web, or a share channel's own app link; never a file, a script or data.
    std::string_view rest;
    for (std::string_view scheme : {"https://", "whatsapp://", "tg://", "weixin://"}) {
        // The comparison is case-sensitive, and a bare scheme with nothing behind it is refused.
        if (urlTemplate.size() > scheme.size() && urlTemplate.substr(0, scheme.size()) == scheme) {
            rest = urlTemplate.substr(scheme.size());
            break;
        }
    }
    if (rest.empty()) return false;
    const auto hostEnd = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, hostEnd);
    if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                   c == '-';
        }))
        return false;
    return std::none_of(rest.begin(), rest.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative; the cast lets the upper
        // bound catch them.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u >= 0x7f || std::string_view("\"'`;|$<>\\^").find(c) != std::string_view::npos;
    });
}

std::optional<std::string> fillShareTemplate(std::string_view urlTemplate, std::string_view message,
                                             std::string_view url, std::string_view title) {
    if (!isSafeShareTemplate(urlTemplate)) return std::nullopt;
    std::string filled(urlTemplate);
    // Encoding turns braces into %7B and %7D, so a message that contains "{url}" is not filled by
    // the next pass.
    replaceAll(filled, "{message}", encodePathSegment(message));
    replaceAll(filled, "{url}", encodePathSegment(url));
    replaceAll(filled, "{title}", encodePathSegment(title));
    return filled;
}

}  // namespace app
