/*
 * Feeds JSON text to the API records and compares what they write back, or how they fail, with
 * fixed expectations. Tests of whole records hand rows to runCases, which parses the input, calls
 * the row's read-and-write function and checks the result under a virtual clock, so that times
 * defaulting to the present are predictable. The expected texts get those times from now() while
 * the rows are being built. What a round trip would hide, such as an empty optional or a derived
 * balance, is read from the record's fields directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/api/models/account_models.h"
#include "app/api/models/catalog_models.h"
#include "app/api/models/membership.h"
#include "app/api/models/order.h"
#include "app/api/models/referral_models.h"
#include "app/api/models/support_models.h"
#include "app/foundation/errors.h"
#include "tests/support/wait.h"

namespace {

using base::Json;
using ReadWrite = std::function<Json(const Json&)>;

// Reads a T and writes it again, so one expected text covers both directions. A throw from
// fromJson passes through to runCases, which the failure rows rely on. T needs a static fromJson
// and a toJson member; records without that pair get their own wrappers further down.
template <typename T>
Json roundTrip(const Json& j) {
    return T::fromJson(j).toJson();
}

// The virtual wall clock starts at 2026-01-01T00:00:00Z; the test zone is +05:30.
constexpr const char* kNowUtc = "2026-01-01T00:00:00.000Z";
// The same instant as kNowUtc in the test zone, 00:00 plus 5:30, with no Z because local times are
// written bare.
constexpr const char* kNowLocal = "2026-01-01T05:30:00.000";

// `expected` is the written JSON, or a failure: "type:<text>" for a type failure
// (answered "Unexpected error: ..."), "format:<text>" for a FormatException, each
// with a part of the failure's text.
struct Case {
    const char* name;
    ReadWrite readWrite;
    // Must be well-formed JSON, since the parse result is dereferenced before the row's function
    // runs. A row can test a wrong shape, such as [1], but not broken syntax.
    const char* input;
    std::string expected;
};

void runCases(const std::vector<Case>& cases) {
    // Must be alive before the first read, because a record without a time can take the current
    // one while it is being read. One clock serves all rows of a call.
    testsupport::VirtualTime time;
    for (const auto& c : cases) {
        // The checks below are shared by all rows, so the trace is what tells which row failed.
        SCOPED_TRACE(c.name);
        const Json input = *base::parseJson(c.input);
        const std::string& e = c.expected;
        // With position 0, rfind matches only at the start of the text. A written record starts
        // with a brace, so it can't be mistaken for a failure marker.
        if (e.rfind("type:", 0) == 0 || e.rfind("format:", 0) == 0) {
            const bool format = e[0] == 'f';
            // Splits at the first colon alone, so the rest may hold colons itself:
            // "type:Exception: API missing required field: tier" leaves "Exception: API missing
            // required field: tier".
            const std::string part = e.substr(e.find(':') + 1);
            try {
                c.readWrite(input);
                // Without this a reader that accepts bad input would pass its failure row
                // unnoticed. The macro records the failure and doesn't throw, so neither handler
                // below runs.
                ADD_FAILURE() << "read without failure";
            } catch (const app::FormatException& error) {
                // FormatException has its own handler ahead of the one for AppError, so a failure
                // with the right text but of the wrong kind still fails the row.
                EXPECT_TRUE(format) << "format failure where a type failure was due: " << error.what();
                EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
            } catch (const app::AppError& error) {
                EXPECT_FALSE(format) << "type failure where a format failure was due: " << error.what();
                EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
            }
        } else {
            // The texts must match character for character: key order, left-out keys and 3.0
            // against 3 all count.
            EXPECT_EQ(base::dumpJson(c.readWrite(input)), e);
        }
    }
}

// The pattern with $UTC and $LOCAL replaced by the current time.
std::string now(std::string text) {
    // The first pair spells out its type, which gives the list its element type; the bare braces
    // after it convert to that. Each search restarts at the beginning, and the inner loop ends
    // because neither time text contains a token.
    for (auto [token, value] : {std::pair<std::string, std::string>{"$UTC", kNowUtc}, {"$LOCAL", kNowLocal}})
        for (auto at = text.find(token); at != std::string::npos; at = text.find(token))
            text.replace(at, token.size(), value);
    return text;
}

// User and UserDevice keep a zone-less time as local and write it without Z, while Device takes
// the same text as UTC and writes Z. A time with an offset becomes UTC in both: 12:00 at +02:00
// and 15:30 at +05:30 are written as 10:00 with Z. Numeric ids turn into text, but the user_id of
// a UserDevice is strict and fails on the number 7, though Device accepts a number there.
TEST(Models, AccountRecords) {
    // Absent or null optional parts, such as username, code and device, are left out of the
    // written User rather than written as null. For a Device an empty time text counts as absent
    // and gives the current time, whereas a bare date is a format failure because it has no time
    // part.
    runCases({
        {"User full", roundTrip<app::User>,
         R"({"id":7,"email":"a@b.c","username":"u","code":"X1","status":"guest",
             "device":{"id":3,"name":"Mac","serial":"S1","system":"macOS","status":"ok","address":"1.2.3.4",
                       "user_id":"7","created_at":"2024-05-01T10:00:00Z","updated_at":"2024-05-01T10:00:00"},
             "created_at":"2024-05-01T10:00:00","updated_at":"2024-05-01T12:00:00+02:00"})",
         R"({"id":"7","email":"a@b.c","username":"u","code":"X1","status":"guest",)"
         R"("device":{"id":"3","name":"Mac","serial":"S1","system":"macOS","status":"ok","address":"1.2.3.4",)"
         R"("user_id":"7","created_at":"2024-05-01T10:00:00.000Z","updated_at":"2024-05-01T10:00:00.000"},)"
         R"("created_at":"2024-05-01T10:00:00.000","updated_at":"2024-05-01T10:00:00.000Z"})"},
        {"User defaults: local now without Z", roundTrip<app::User>, R"({"username":null,"device":null})",
         now(R"({"id":"","email":"","status":"active","created_at":"$LOCAL","updated_at":"$LOCAL"})")},
        {"User e-mail not a text", roundTrip<app::User>, R"({"email":5})", "type:\"email\""},
        {"User plain time not a text", roundTrip<app::User>, R"({"created_at":5})", "type:\"created_at\""},
        {"User unreadable time", roundTrip<app::User>, R"({"updated_at":"soon"})", "format:\"updated_at\""},
        {"User device not an object", roundTrip<app::User>, R"({"device":[]})", "type:\"device\""},
        {"UserDevice user_id must be a text", roundTrip<app::UserDevice>, R"({"user_id":7})",
         "type:\"user_id\""},
        {"Device times: zone-less is UTC, offset honoured", roundTrip<app::Device>,
         R"({"id":1,"user_id":2,"name":"n","serial":"s","system":"y",
             "created_at":"2024-05-01T10:00:00","updated_at":"2024-05-01T15:30:00+05:30"})",
         R"({"id":"1","user_id":"2","name":"n","serial":"s","system":"y",)"
         R"("created_at":"2024-05-01T10:00:00.000Z","updated_at":"2024-05-01T10:00:00.000Z"})"},
        {"Device defaults: UTC now with Z", roundTrip<app::Device>, R"({"created_at":""})",
         now(R"({"id":"","user_id":"","name":"","serial":"","system":"","created_at":"$UTC","updated_at":"$UTC"})")},
        {"Device unreadable time", roundTrip<app::Device>, R"({"created_at":"2024-05-01"})",
         "format:\"created_at\""},
        {"Device name not a text", roundTrip<app::Device>, R"({"name":true})", "type:\"name\""},
        {"AuthResult", roundTrip<app::AuthResult>, R"({"token":"t","id":12})", R"({"id":"12","token":"t"})"},
        {"AuthResult token not a text", roundTrip<app::AuthResult>, R"({"token":1})", "type:\"token\""},
        {"a record that is no object", roundTrip<app::AuthResult>, R"([1])", "type:not a JSON object"},
    });
}

// The outer value may have any shape: an array is taken as the device list itself, and a text or
// null gives an empty list. Known parts inside it are still checked, as the failing inputs at the
// end show.
TEST(Models, DeviceListAcceptsAnyValue) {
    struct Case {
        const char* input;
        std::size_t devices;
        std::optional<std::int64_t> limit;
    };
    // A limit is kept only when it reads as a positive whole number: "3" gives 3 and 4.7 is cut to
    // 4. Zero, a negative number, a word and an empty text all give no limit, so callers have to
    // handle its absence.
    const Case cases[] = {
        {R"({"devices":[],"device_limit":"3"})", 0, 3},
        {R"({"devices":[{"id":1},{"id":2}],"device_limit":4.7,"total":2})", 2, 4},
        {R"({"device_limit":0})", 0, std::nullopt},
        {R"({"device_limit":-2})", 0, std::nullopt},
        {R"({"device_limit":"three"})", 0, std::nullopt},
        {R"({"device_limit":""})", 0, std::nullopt},
        {R"({})", 0, std::nullopt},
        {R"([{"id":1}])", 1, std::nullopt},
        {R"("devices")", 0, std::nullopt},
        {R"(null)", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        auto list = app::DeviceList::fromJson(*base::parseJson(c.input));
        EXPECT_EQ(list.devices.size(), c.devices) << c.input;
        EXPECT_EQ(list.deviceLimit, c.limit) << c.input;
    }
    // A present part of the wrong type is a failure, unlike a missing one: total as text, devices
    // as an object, an item that is no object, or a device whose name is a number. Only the throw
    // is checked here, not its text.
    for (const char* bad : {R"({"total":"2"})", R"({"devices":{}})", R"([1])", R"({"devices":[{"name":1}]})"})
        EXPECT_THROW(app::DeviceList::fromJson(*base::parseJson(bad)), app::AppError) << bad;
}

// A ticket's responses may come as an array or as JSON text holding one, and both are written as
// an array. Within a message the sender defaults to user and an unreadable time becomes null, but
// a non-text sender drops the whole message. The ticket's own times are stricter: an unreadable
// updated_at fails the read.
TEST(Models, SupportRecords) {
    // AppRating is the lenient record among these: 4.9 stars are cut to 4, an unreadable
    // created_at is dropped and a zone-less time stays local, so it is written without Z. A time
    // that is not a text still fails. LegalDocument carries its id through as whatever JSON it
    // was, an object included, and null when absent.
    runCases({
        {"SupportTicket responses as JSON text, one staff message", roundTrip<app::SupportTicket>,
         R"({"id":4,"user_id":9,"subject":"s","content":"c","status":"closed",
             "responses":"[{\"from\":\"staff\",\"time\":\"2024-05-01T10:00:00.123456789Z\",\"txt\":\"hi\"}]",
             "created_at":"2024-05-01T10:00:00","updated_at":"2024-05-01T10:00:00Z"})",
         R"({"id":4,"user_id":"9","subject":"s","content":"c","status":"closed",)"
         R"("responses":[{"from":"staff","time":"2024-05-01T10:00:00.123456Z","txt":"hi"}],)"
         R"("created_at":"2024-05-01T10:00:00.000Z","updated_at":"2024-05-01T10:00:00.000Z"})"},
        {"SupportTicket responses as an array", roundTrip<app::SupportTicket>,
         R"({"responses":[{"txt":"a","time":"2024-05-01T10:00:00Z"}],"created_at":"2024-05-01T10:00:00Z",
             "updated_at":"2024-05-01T10:00:00Z"})",
         R"({"id":0,"user_id":"","subject":"","content":"","status":"open",)"
         R"("responses":[{"from":"user","time":"2024-05-01T10:00:00.000Z","txt":"a"}],)"
         R"("created_at":"2024-05-01T10:00:00.000Z","updated_at":"2024-05-01T10:00:00.000Z"})"},
        {"SupportTicket unreadable responses give an empty list, never a failure",
         roundTrip<app::SupportTicket>,
         R"({"responses":"not json","created_at":"2024-05-01T10:00:00Z","updated_at":"2024-05-01T10:00:00Z"})",
         R"({"id":0,"user_id":"","subject":"","content":"","status":"open","responses":[],)"
         R"("created_at":"2024-05-01T10:00:00.000Z","updated_at":"2024-05-01T10:00:00.000Z"})"},
        {"SupportTicket skips an unreadable message and keeps the rest", roundTrip<app::SupportTicket>,
         R"({"responses":[5,{"from":1,"txt":"x"},{"txt":"kept","time":"yesterday"},{"from":"staff","txt":"b"}],
             "created_at":"2024-05-01T10:00:00Z","updated_at":"2024-05-01T10:00:00Z"})",
         R"({"id":0,"user_id":"","subject":"","content":"","status":"open",)"
         R"("responses":[{"from":"user","time":null,"txt":"kept"},{"from":"staff","time":null,"txt":"b"}],)"
         R"("created_at":"2024-05-01T10:00:00.000Z","updated_at":"2024-05-01T10:00:00.000Z"})"},
        {"SupportTicket id real", roundTrip<app::SupportTicket>, R"({"id":1.5})", "type:\"id\""},
        {"SupportTicket unreadable time", roundTrip<app::SupportTicket>, R"({"updated_at":"x"})",
         "format:\"updated_at\""},
        {"LegalDocument keeps any id", roundTrip<app::LegalDocument>,
         R"({"id":{"v":1},"hash":"h","user_agreement":"ua","privacy_policy":"pp","created_at":"2024-05-01T10:00:00"})",
         now(R"({"id":{"v":1},"hash":"h","user_agreement":"ua","privacy_policy":"pp",)"
             R"("created_at":"2024-05-01T10:00:00.000Z","updated_at":"$UTC"})")},
        {"LegalDocument defaults", roundTrip<app::LegalDocument>, R"({})",
         now(R"({"id":null,"hash":"","user_agreement":"","privacy_policy":"","created_at":"$UTC","updated_at":"$UTC"})")},
        {"AppRating only set keys", roundTrip<app::AppRating>, R"({"stars":4.9,"created_at":"bad",
             "updated_at":"2024-05-01T10:00:00"})",
         R"({"stars":4,"updated_at":"2024-05-01T10:00:00.000"})"},
        {"AppRating empty", roundTrip<app::AppRating>, R"({})", R"({})"},
        {"AppRating time not a text", roundTrip<app::AppRating>, R"({"created_at":1})",
         "type:\"created_at\""},
    });

    // An empty responses text is no conversation: none, written back as [].
    auto ticket = app::SupportTicket::fromJson(*base::parseJson(R"({"responses":""})"));
    // The field has to be checked directly, because no conversation and an empty one are both
    // written as []. Empty text and a number leave the optional empty, while text that can't be
    // parsed gives a list without messages.
    EXPECT_FALSE(ticket.responses.has_value());
    EXPECT_EQ(base::dumpJson(ticket.toJson()["responses"]), "[]");
    EXPECT_TRUE(app::SupportTicket::fromJson(*base::parseJson(R"({"responses":5})")).responses ==
                std::nullopt);
}

// Numbers in text fields are turned into text here, where User and Device would fail.
TEST(Models, NoticeIsLenient) {
    auto n = app::Notice::fromJson(
        *base::parseJson(R"({"id":5,"title":1,"created_at":"no date","is_read":"true"})"));
    EXPECT_EQ(n.id, "5");
    EXPECT_EQ(n.title, "1");
    EXPECT_EQ(n.status, "published");
    // An unreadable creation time falls back to the fixed epoch, not to the current time, so such
    // a notice doesn't look new.
    EXPECT_EQ(n.createdAt, app::DateTime::epoch());
    EXPECT_FALSE(n.updatedAt);
    // The text "true" is not taken as the boolean, so the notice counts as unread.
    EXPECT_FALSE(n.isRead);
    // Marking as read must leave both times as they were, including whether each is UTC or local.
    auto read = app::copyNoticeAsRead(app::Notice::fromJson(*base::parseJson(
        R"({"id":"a","created_at":"2024-05-01T10:00:00Z","updated_at":"2024-05-01T10:00:00"})")));
    EXPECT_TRUE(read.isRead);
    EXPECT_EQ(read.createdAt.toIso8601(), "2024-05-01T10:00:00.000Z");
    EXPECT_EQ(read.updatedAt->toIso8601(), "2024-05-01T10:00:00.000");  // local, as written
}

// The required keys of AffiliateInfo are checked before its time is parsed: the row without tier
// also has the unreadable time "x" and no status, yet the failure names tier. A null is treated
// like an absent key. Once all are present, created_at is read as UTC when it has no zone.
TEST(Models, ReferralRecords) {
    const char* affiliate =
        R"({"id":1,"code":"ABC","tier":2,"total_count":3,"total_commission":450,"status":"active",
            "created_at":"2024-05-01T10:00:00"})";
    // In a Downline a null level becomes an empty list, which keeps the later levels at their
    // positions, while a level of another type fails. In by_distance a null amount becomes 0, a
    // key that is no decimal number is a format failure and an amount of 1.5 a type failure. Bonus
    // writes just the keys that were set, in its own fixed order, so false is written but an
    // absent flag is not.
    runCases({
        {"AffiliateInfo", roundTrip<app::AffiliateInfo>, affiliate,
         R"({"id":1,"code":"ABC","tier":2,"total_count":3,"total_commission":450,"status":"active",)"
         R"("created_at":"2024-05-01T10:00:00.000Z"})"},
        {"AffiliateInfo names the first missing key", roundTrip<app::AffiliateInfo>,
         R"({"id":1,"code":"ABC","total_count":3,"total_commission":450,"created_at":"x"})",
         "type:Exception: API missing required field: tier"},
        {"AffiliateInfo null counts as missing", roundTrip<app::AffiliateInfo>, R"({"id":null,"code":"ABC"})",
         "type:API missing required field: id"},
        {"AffiliateInfo created_at must be a text", roundTrip<app::AffiliateInfo>,
         R"({"id":1,"code":"ABC","tier":2,"total_count":3,"total_commission":450,"status":"a","created_at":5})",
         "type:\"created_at\""},
        {"Downline with a null level", roundTrip<app::Downline>,
         R"({"levels":2,"downline":[[{"id":5,"code":"c","user_id":8,"referrer_id":1,"count":1,"commission":20,
             "created_at":"2024-05-01T10:00:00Z","updated_at":"2024-05-01T10:00:00Z"}],null]})",
         R"({"levels":2,"downline":[[{"id":5,"code":"c","user_id":"8","referrer_id":"1","count":1,)"
         R"("commission":20,"status":"active","created_at":"2024-05-01T10:00:00.000Z",)"
         R"("updated_at":"2024-05-01T10:00:00.000Z"}],[]]})"},
        // No creation time stays none, so the member is never counted as new this month.
        {"DownlineMember without referrer or creation time", roundTrip<app::DownlineMember>, R"({"id":5})",
         now(R"({"id":5,"code":"","user_id":"","count":0,"commission":0,"status":"active",)"
             R"("created_at":null,"updated_at":"$UTC"})")},
        {"Downline level not a list", roundTrip<app::Downline>, R"({"downline":[{}]})", "type:level"},
        {"Downline member not an object", roundTrip<app::Downline>, R"({"downline":[[1]]})",
         "type:not an object"},
        {"CommissionStats by_distance with null", roundTrip<app::CommissionStats>,
         R"({"total_earned":900,"this_month":100,"by_distance":{"1":500,"2":null}})",
         R"({"total_earned":900,"this_month":100,"total_count":0,"total_commission":0,)"
         R"("by_distance":{"1":500,"2":0}})"},
        {"CommissionStats level not decimal", roundTrip<app::CommissionStats>, R"({"by_distance":{"one":1}})",
         "format:by_distance"},
        {"CommissionStats level value real", roundTrip<app::CommissionStats>, R"({"by_distance":{"1":1.5}})",
         "type:\"1\""},
        {"CommissionHistory", roundTrip<app::CommissionHistory>,
         R"({"total":1,"commissions":[{"id":1,"aff_id":2,"src_id":3,"amount":40,"distance":1,
             "created_at":"2024-05-01T10:00:00"}]})",
         R"({"total":1,"commissions":[{"id":1,"aff_id":2,"src_id":3,"amount":40,"distance":1,)"
         R"("created_at":"2024-05-01T10:00:00.000Z"}]})"},
        {"CommissionRecord amount real", roundTrip<app::CommissionRecord>, R"({"amount":4.5})",
         "type:\"amount\""},
        {"Bonus days written as a real", roundTrip<app::Bonus>,
         R"({"name":"share_bonus","days":3,"claimed":false})",
         R"({"name":"share_bonus","days":3.0,"claimed":false})"},
        {"Bonus all keys", roundTrip<app::Bonus>,
         R"({"reason":"r","available":true,"claimed":true,"days":1.5,"name":"n"})",
         R"({"name":"n","days":1.5,"available":true,"claimed":true,"reason":"r"})"},
        {"Bonus available not a boolean", roundTrip<app::Bonus>, R"({"available":1})", "type:\"available\""},
    });
}

// The two prices of a Product follow different rules: price must be a whole number and fails on
// 9.5, while original_price is cut from 12.9 to 12. A missing original_price is written as null,
// not left out. The period is a real, so 1 comes back as 1.0. Server times are read as UTC, and
// 19:00 at +09:00 gives 10:00.
TEST(Models, CatalogRecords) {
    runCases({
        {"Server", roundTrip<app::Server>,
         R"({"id":3,"zone":"jp1","addr":"a","city":"Tokyo","country":"JP","premium":true,
             "created_at":"2024-05-01T10:00:00","updated_at":"2024-05-01T19:00:00+09:00"})",
         R"({"id":3,"zone":"jp1","addr":"a","city":"Tokyo","country":"JP","status":"active","premium":true,)"
         R"("created_at":"2024-05-01T10:00:00.000Z","updated_at":"2024-05-01T10:00:00.000Z"})"},
        {"Server premium not a boolean", roundTrip<app::Server>, R"({"premium":"yes"})", "type:\"premium\""},
        {"Product original price truncated", roundTrip<app::Product>,
         R"({"id":9,"name":"Month","price":990,"original_price":12.9,"period":1,
             "created_at":"2024-05-01T10:00:00Z","updated_at":"2024-05-01T10:00:00Z"})",
         R"({"id":"9","name":"Month","price":990,"original_price":12,"period":1.0,"status":"active",)"
         R"("created_at":"2024-05-01T10:00:00.000Z","updated_at":"2024-05-01T10:00:00.000Z"})"},
        {"Product defaults", roundTrip<app::Product>, R"({})",
         now(R"({"id":"","name":"","price":0,"original_price":null,"period":0.0,"status":"active",)"
             R"("created_at":"$UTC","updated_at":"$UTC"})")},
        {"Product price real", roundTrip<app::Product>, R"({"price":9.5})", "type:\"price\""},
    });

    // Returns just the number of products, which is enough to tell which key the list was taken
    // from. A failure while reading passes through to the throw checks below.
    auto fromText = [](const char* text) {
        return app::ProductList::fromJson(*base::parseJson(text)).products.size();
    };
    EXPECT_EQ(fromText(R"({"data":[{"id":1},{"id":2}]})"), 2u);
    // When both keys are present, products wins over data: the result is 1, not the 2 items under
    // data. The row before shows data being used when products is absent.
    EXPECT_EQ(fromText(R"({"products":[{"id":1}],"data":[{"id":1},{"id":2}],"total":1})"), 1u);
    EXPECT_EQ(fromText(R"([{"id":1}])"), 1u);
    EXPECT_EQ(fromText(R"({})"), 0u);
    EXPECT_EQ(fromText(R"(7)"), 0u);
    // Missing lists give zero products, but a list of the wrong type fails, and so does a total
    // given as text or an item that is itself an array.
    for (const char* bad : {R"({"total":"1"})", R"({"products":{}})", R"({"data":"x"})", R"([[]])"})
        EXPECT_THROW(fromText(bad), app::AppError) << bad;
}

TEST(Models, WalletRecords) {
    auto wallet = [](const char* text) { return app::WalletInfo::fromJson(*base::parseJson(text)); };
    auto w = wallet(R"({"id":"w1","balance":500,"clearing_balance":30,"held_balance":99,"currency":"AUD",
                        "status":"active","next_available_at":"2024-05-01T10:00:00Z"})");
    // The clearing balance takes precedence over the held one when both are sent, so 30 is kept
    // and 99 ignored.
    EXPECT_EQ(w.heldBalance, 30);
    // Without an available_balance the full balance is used. The held 30 is not subtracted, which
    // would give 470.
    EXPECT_EQ(w.availableBalance, 500);
    EXPECT_EQ(w.nextAvailableAt->toIso8601(), "2024-05-01T10:00:00.000Z");
    w = wallet(R"({"id":"w1","balance":500,"held_balance":99,"available_balance":401,"currency":"AUD",
                   "status":"active","next_available_at":"later"})");
    EXPECT_EQ(w.heldBalance, 99);
    // A sent available balance is kept as it is.
    EXPECT_EQ(w.availableBalance, 401);
    // Text that can't be read as a time gives none, but a number in the same key makes the read
    // fail, as the last of the failing inputs below shows.
    EXPECT_FALSE(w.nextAvailableAt);
    EXPECT_EQ(wallet(R"({"id":"w","balance":1,"currency":"AUD","status":"a"})").heldBalance, 0);
    // The first input lacks the id and the second has a balance of 1.5; neither is replaced by a
    // default.
    for (const char* bad : {R"({"balance":1,"currency":"AUD","status":"a"})",
                            R"({"id":"w","balance":1.5,"currency":"AUD","status":"a"})",
                            R"({"id":"w","balance":1,"currency":"AUD","status":"a","next_available_at":5})"})
        EXPECT_THROW(wallet(bad), app::AppError) << bad;

    auto movements = app::WalletTransactions::fromJson(
        *base::parseJson(R"({"wallet_id":"w","balance":5,"currency":"AUD","transactions":[{"z":1,"a":2}]})"));
    // Stops the test on a wrong count, since the next check indexes the first element.
    ASSERT_EQ(movements.transactions.size(), 1u);
    // Transactions are kept as raw JSON with unknown keys and in the order received: z stays ahead
    // of a, so sorting the keys would break this.
    EXPECT_EQ(base::dumpJson(movements.transactions[0]), R"({"z":1,"a":2})");
    // The balance is missing here, and the list doesn't default it to 0.
    EXPECT_THROW(app::WalletTransactions::fromJson(*base::parseJson(R"({"wallet_id":"w","currency":"AUD"})")),
                 app::AppError);
    // An item that is not an object is left out; the list itself still reads.
    EXPECT_TRUE(app::WalletTransactions::fromJson(
                    *base::parseJson(R"({"wallet_id":"w","balance":5,"currency":"AUD","transactions":[1]})"))
                    .transactions.empty());
}

// Orders and memberships are written by free functions, so roundTrip can't be used for them. These
// two wrappers give them the signature that a row's readWrite needs.
Json orderRoundTrip(const Json& j) { return app::orderToJson(app::orderFromJson(j)); }
Json membershipRoundTrip(const Json& j) { return app::membershipToJson(app::Membership::fromJson(j)); }

// An order's amount must be a JSON integer: both "2" and 2.0 fail, although the latter is whole,
// and an absent amount gives 1. Payment methods are lenient: the number 7 becomes text and a value
// that is no list gives an empty one. Times that can't be read are left out of the written order
// instead of being set to the present.
TEST(Models, OrderAndMembership) {
    // A Membership keeps its times as plain text without parsing them, so 2026-02-01 comes back
    // unchanged and null becomes an empty text; created_at is not written at all. Byte counts may
    // arrive as reals, 1.9e9 giving 1900000000, and need more than 32 bits, as the cap of
    // 5000000000 shows. Countries are read only from inside usage, so a list beside it is ignored.
    runCases({
        {"Order full", orderRoundTrip,
         R"({"id":12,"product_id":3,"amount":2,"status":"completed","payment_methods":["card",7],"pk":"cGs=",
             "created_at":"2024-05-01T10:00:00","updated_at":"2024-05-01T12:00:00+02:00"})",
         R"({"id":"12","product_id":"3","amount":2,"status":"completed","payment_methods":["card","7"],)"
         R"("pk":"cGs=","created_at":"2024-05-01T10:00:00.000Z","updated_at":"2024-05-01T10:00:00.000Z"})"},
        {"Order defaults; unreadable times are none", orderRoundTrip,
         R"({"payment_methods":"card","created_at":"","updated_at":"soon"})",
         R"({"id":"","product_id":"","amount":1,"status":"pending","payment_methods":[]})"},
        {"Order amount as text", orderRoundTrip, R"({"amount":"2"})", "type:\"amount\""},
        {"Order amount real", orderRoundTrip, R"({"amount":2.0})", "type:\"amount\""},
        {"Membership", membershipRoundTrip,
         R"({"id":4,"status":"active","expired_at":"2026-02-01T00:00:00Z","updated_at":null,"paid":true,
             "created_at":"x","usage":{"month_bytes":1.9e9,"cap_bytes":5000000000,"show_warning":true,
             "over_quota":false,"allowed_countries":["JP",1],"resets_at":"2026-02-01"}})",
         R"({"id":"4","status":"active","expired_at":"2026-02-01T00:00:00Z","updated_at":"","paid":true,)"
         R"("usage":{"month_bytes":1900000000,"cap_bytes":5000000000,"show_warning":true,"over_quota":false,)"
         R"("allowed_countries":["JP","1"],"resets_at":"2026-02-01"}})"},
        {"Membership without usage", membershipRoundTrip, R"({"usage":"none","allowed_countries":["x"]})",
         R"({"id":"","status":"inactive","expired_at":"","updated_at":"","paid":false,)"
         R"("usage":{"month_bytes":0,"cap_bytes":0,"show_warning":false,"over_quota":false,)"
         R"("allowed_countries":[],"resets_at":""}})"},
        {"Membership countries not a list", membershipRoundTrip, R"({"usage":{"allowed_countries":"JP"}})",
         R"({"id":"","status":"inactive","expired_at":"","updated_at":"","paid":false,)"
         R"("usage":{"month_bytes":0,"cap_bytes":0,"show_warning":false,"over_quota":false,)"
         R"("allowed_countries":[],"resets_at":""}})"},
        {"Membership status not a text", membershipRoundTrip, R"({"status":1})", "type:\"status\""},
        {"Membership over_quota not a boolean", membershipRoundTrip, R"({"usage":{"over_quota":"yes"}})",
         "type:\"over_quota\""},
    });
    // The inputs share an id and differ in status, "x" against none given, yet the orders must
    // compare equal. A change to the comparison has to keep that.
    EXPECT_EQ(app::orderFromJson(*base::parseJson(R"({"id":"a","status":"x"})")),
              app::orderFromJson(*base::parseJson(R"({"id":"a"})")));
}

}  // namespace
