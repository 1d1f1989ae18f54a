#pragma once
// The share channels' URL templates: each channel's share address (a setting)
// followed by its path and query, with the placeholders {message}, {url} and
// {title} standing in the query values. A filled template is an address whose
// values are percent-encoded as URI components (a blank is %20, never a plus
// sign), or none when the channel's address from the settings is neither a
// plain https address nor a share channel's app link (whatsapp, tg, weixin): a
// template that could reach a shell or a local file is refused before anything
// is opened.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

struct ShareChannelTemplate {
    std::string_view key;        // "whatsapp", "telegram", ...
    std::string_view name;       // display name
    std::string_view errorName;  // in "Could not open " messages
    std::string urlTemplate;
};

inline constexpr std::string_view kShareTitle = "Join Dravick with my referral code!";

// The six channels in table order, their addresses from the build's settings.
std::span<const ShareChannelTemplate> shareChannelTemplates();
const ShareChannelTemplate* findShareChannel(std::string_view key);

// The template with its three values put in, or none when the template is refused.
std::optional<std::string> fillShareTemplate(std::string_view urlTemplate, std::string_view message,
                                             std::string_view url, std::string_view title = kShareTitle);

// An https address or a share app link with a host, whose fixed part holds nothing a shell or a URL
// parser could take another way (blanks, quotes, ;, |, &&, `, $, <, >, \, control characters).
bool isSafeShareTemplate(std::string_view urlTemplate);

}  // namespace app
