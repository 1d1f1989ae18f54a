// The ticket list's and the conversation's texts: chips, the device footer,
// relative times and dates, the counters' levels, and the conversation built
// from the forms "responses" comes in.
#include "app/screens/support/ticket_texts.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "app/l10n/app_localizations.h"
#include "app/screens/support/ticket_conversation.h"

using base::Json;

namespace {

const app::AppLocalizationsEn en;

TEST(TicketTexts, StatusChips) {
    struct Case {
        Json status;
        std::string label;
        std::string colour;
    };
    const Case cases[] = {
        {"open", std::string(en.statusOpenCaps()), "#4CAF50"},
        {"Admin_Responded", std::string(en.statusRespondedCaps()), "#2196F3"},
        {"user_responded", std::string(en.statusPendingCaps()), "#FF9800"},
        {"Closed", std::string(en.statusClosedCaps()), "#E53935"},
        {"pending", "PENDING", "#9E9E9E"},
        {Json(nullptr), "UNKNOWN", "#9E9E9E"},
    };
    for (const auto& c : cases) {
        const app::TicketStatusChip chip = app::ticketStatusChip(en, c.status);
        EXPECT_EQ(chip.label, c.label) << c.status.dump();
        EXPECT_EQ(chip.colour, c.colour) << c.status.dump();
    }
}

TEST(TicketTexts, DeviceFooterOnlyAtTheEnd) {
    const std::string longDevice(100'000, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {"It drops.\n\n---\nDevice: Mac, macOS 14", "It drops."},
        {"It drops.\n\n---\nDevice: Mac\r", "It drops."},
        {"\n\n---\nDevice: ", ""},
        {"a\n\n---\nDevice: one\n\n---\nDevice: two", "a\n\n---\nDevice: one"},
        {"It drops.\n\n---\nDevice: Mac\nmore", "It drops.\n\n---\nDevice: Mac\nmore"},
        {"It drops.\n\n---\nDevice: Mac\n", "It drops.\n\n---\nDevice: Mac\n"},
        {"It drops.\n---\nDevice: Mac", "It drops.\n---\nDevice: Mac"},
        {"\n---\nDevice: Mac", "\n---\nDevice: Mac"},
        {"plain", "plain"},
        {"", ""},
        {"It drops.\n\n---\nDevice: " + longDevice, "It drops."},
        {"\n\n---\nDevice: " + longDevice + "\n", "\n\n---\nDevice: " + longDevice + "\n"},
    };
    for (const auto& [content, expected] : cases)
        EXPECT_EQ(app::stripDeviceFooter(content), expected) << content.substr(0, 40);
}

TEST(TicketTexts, LongFractionsCutToSixDigits) {
    const std::pair<std::string, std::string> cases[] = {
        {"10:00:00.1234567", "10:00:00.123456"},
        {"10:00:00.123456", "10:00:00.123456"},
        {"10:00:00.12345", "10:00:00.12345"},
        {"a.1234567.12345678Z", "a.123456.123456Z"},
        {"..1234567.", "..123456."},
        {"1.2.3456789", "1.2.345678"},
        {"no fraction", "no fraction"},
        {"", ""},
        {"." + std::string(100'000, '7') + "Z", ".777777Z"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(app::cutLongFractions(text), expected) << text.substr(0, 40);
}

TEST(TicketTexts, RelativeTimesAndDates) {
    const base::UtcTime now = base::UtcTime::fromCivil(2026, 3, 20, 12, 0, 0);
    auto ago = [&](std::int64_t minutes) {
        return Json(base::UtcTime::fromEpochMicros(now.epochMicros() - minutes * 60'000'000).toIso8601());
    };
    auto localDate = [](base::UtcTime t) {
        const QDate d = QDateTime::fromMSecsSinceEpoch(t.epochMs(), Qt::LocalTime).date();
        return std::to_string(d.day()) + "/" + std::to_string(d.month()) + "/" + std::to_string(d.year());
    };
    const base::UtcTime eightDays = base::UtcTime::fromEpochMicros(now.epochMicros() - 8LL * 86'400'000'000);
    const std::string date = localDate(eightDays);
    struct Case {
        Json value;
        std::string ticket;
        std::string message;
    };
    const Case cases[] = {
        {ago(7 * 1440 + 23 * 60), en.daysAgo(7), en.daysAgo(7)},
        {Json(eightDays.toIso8601()), date, en.daysAgo(8)},
        {ago(90), en.hoursAgo(1), en.hoursAgo(1)},
        {ago(5), en.minutesAgo(5), en.minutesAgo(5)},
        {ago(-60), std::string(en.justNow()), std::string(en.justNow())},
        {Json("2026-03-20T11:59:30"), std::string(en.justNow()), std::string(en.justNow())},
        {Json("2026-03-10T11:59:59.123456789Z"), localDate(base::UtcTime::fromCivil(2026, 3, 10, 11, 59, 59)),
         en.daysAgo(10)},
        {Json("not a time"), "not a time", "not a time"},
        {Json(nullptr), "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::formatTicketDate(en, c.value, now), c.ticket) << c.value.dump();
        EXPECT_EQ(app::formatMessageTime(en, c.value, now), c.message) << c.value.dump();
    }
}

TEST(TicketTexts, CounterLevels) {
    using L = app::CounterLevel;
    EXPECT_EQ(app::subjectCounterLevel(80), L::Normal);
    EXPECT_EQ(app::subjectCounterLevel(81), L::Warning);
    EXPECT_EQ(app::contentCounterLevel(900), L::Normal);
    EXPECT_EQ(app::contentCounterLevel(901), L::Warning);
    EXPECT_EQ(app::contentCounterLevel(950), L::Warning);
    EXPECT_EQ(app::contentCounterLevel(951), L::Limit);
    EXPECT_EQ(app::replyCounterLevel(450), L::Normal);
    EXPECT_EQ(app::replyCounterLevel(451), L::Warning);
    EXPECT_EQ(app::replyCounterLevel(481), L::Limit);
}

TEST(TicketConversation, BuiltFromEveryFormOfResponses) {
    const Json asText = {{"content", "Help\n\n---\nDevice: Mac"},
                         {"created_at", "2026-01-01T00:00:00Z"},
                         {"responses", R"([{"from":"support","txt":"a"},{"txt":"b"}])"}};
    const Json conversation = app::buildConversation(asText);
    ASSERT_EQ(conversation.size(), 3u);
    EXPECT_EQ(conversation[0], (Json{{"from", "user"}, {"time", "2026-01-01T00:00:00Z"}, {"txt", "Help"}}));
    EXPECT_EQ(app::buildConversation(Json{{"responses", "not json"}}).size(), 1u);
    EXPECT_EQ(app::buildConversation(Json{{"responses", Json::array({1, Json{{"txt", "x"}}})}}).size(), 2u);

    // Without "from" a message is drawn as the user's own; "User" is the staff's.
    EXPECT_TRUE(app::isOwnMessage(conversation[2]));
    EXPECT_FALSE(app::isOwnMessage(Json{{"from", "User"}}));

    const Json appended = app::withAppendedResponse(asText, Json{{"txt", "c"}});
    EXPECT_EQ(appended["responses"].size(), 3u);
    EXPECT_EQ(app::withAppendedResponse(Json{{"responses", "{}"}}, Json{{"txt", "c"}})["responses"].size(),
              1u);

    EXPECT_TRUE(app::sameConversationEnd(Json::array(), Json::array()));
    EXPECT_TRUE(app::sameConversationEnd(conversation, app::buildConversation(asText)));
    EXPECT_FALSE(app::sameConversationEnd(conversation, app::buildConversation(appended)));
}

}  // namespace
