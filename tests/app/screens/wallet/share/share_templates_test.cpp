// The share channels' URLs: the exact encoding of the values, and templates
// that could reach a shell or a local file refused.
#include <gtest/gtest.h>

#include "app/screens/wallet/share/share_channel_templates.h"

namespace {

TEST(ShareTemplates, ValuesArePercentEncodedAsUriComponents) {
    const std::string message =
        "Use my referral code AB12: check official website https://example.org/r/AB12";
    // The link passed here differs from the one inside the message, so the expected URLs show
    // which of the two each template used.
    const std::string link = "https://s.example.org/AB12";
    const app::ShareChannelTemplate* whatsapp = app::findShareChannel("whatsapp");
    const app::ShareChannelTemplate* telegram = app::findShareChannel("telegram");
    // Stops the test before either pointer is dereferenced if a channel key is unknown.
    ASSERT_TRUE(whatsapp && telegram);
    const std::string encoded =
        "Use%20my%20referral%20code%20AB12%3A%20check%20official%20website%20https%3A%2F%2Fexample.org%2Fr%"
        "2FAB12";
    // WhatsApp's result holds the message alone, so a link reaches it only as part of that text.
    EXPECT_EQ(app::fillShareTemplate(whatsapp->urlTemplate, message, link), "https://wa.me/?text=" + encoded);
    EXPECT_EQ(app::fillShareTemplate(telegram->urlTemplate, message, link),
              "https://t.me/share/url?url=https%3A%2F%2Fs.example.org%2FAB12&text=" + encoded);
    // Reddit's title is fixed wording: the message passed in appears nowhere in the result.
    EXPECT_EQ(app::fillShareTemplate(app::findShareChannel("reddit")->urlTemplate, message, link),
              "https://www.reddit.com/submit?url=https%3A%2F%2Fs.example.org%2FAB12&title="
              "Join%20Dravick%20with%20my%20referral%20code!");
    // A value that looks like a placeholder goes in as it is.
    EXPECT_EQ(app::fillShareTemplate("https://wa.me/?text={message}", "{url} & more", link),
              "https://wa.me/?text=%7Burl%7D%20%26%20more");
    // A listed template that failed this check could never be filled, since filling refuses it
    // too.
    for (const app::ShareChannelTemplate& channel : app::shareChannelTemplates())
        EXPECT_TRUE(app::isSafeShareTemplate(channel.urlTemplate)) << channel.key;
}

TEST(ShareTemplates, TemplatesThatCouldReachAShellOrAFileAreRefused) {
    // An app's own scheme is accepted as well as https, and the empty link does no harm because
    // this template has no place for it.
    EXPECT_EQ(app::fillShareTemplate("whatsapp://send?text={message}", "a b", ""),
              "whatsapp://send?text=a%20b");
    // Refused in turn: other schemes, plain http included; shell characters in the query, path or
    // host; a trailing newline; and https with no host.
    for (const char* bad :
         {"file:///etc/passwd?x={message}", "javascript:alert(1)//{message}", "http://wa.me/?text={message}",
          "https://wa.me/?text={message};rm -rf ~", "https://wa.me/$(reboot)?text={message}",
          "https://wa.me/`id`?text={message}", "https://wa.me|sh/?text={message}",
          "https://wa.me/?text={message}\n", "https://?text={message}", "https://"}) {
        EXPECT_FALSE(app::isSafeShareTemplate(bad)) << bad;
        // Filling repeats the check itself, so a caller that skips isSafeShareTemplate still gets
        // no URL.
        EXPECT_FALSE(app::fillShareTemplate(bad, "hello", "https://example.org")) << bad;
    }
}

}  // namespace
