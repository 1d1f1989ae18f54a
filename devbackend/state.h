#pragma once
// The backend's data for the life of the process: accounts, sessions, codes,
// orders, tickets, notices, the seed file and the rule-set files. The server
// guards it with one lock; handlers never block while holding it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "devbackend/checkout_book.h"

namespace devbackend {

using Json = base::Json;

// Wall-clock seconds since the epoch, and ISO 8601 texts of them. The backend is
// a separate party: its clock is the real one, never the tests' virtual time.
std::int64_t nowSeconds();
std::string isoAt(std::int64_t epochSeconds);
std::string isoNow();
// Random bytes as lower-case hex; six random decimal digits.
std::string randomHex(std::size_t bytes);
std::string randomDigits(std::size_t count);

struct Device {
    std::string id, name, serial, system, createdAt, updatedAt;
};

struct Membership {
    std::string id, status, expiredAt, createdAt, updatedAt;
    bool paid = false;
    std::int64_t monthBytes = 0, capBytes = 0;
    bool showWarning = false, overQuota = false;
    std::vector<std::string> allowedCountries;
    std::string resetsAt;
};

struct Ticket {
    std::int64_t id = 0;
    std::string subject, content, status = "open";
    Json responses = Json::array();
    std::string createdAt, updatedAt;
};

struct Order {
    std::string id, productId, status = "pending";
    std::int64_t amount = 1;
    // The unit price the order was made at (cents).
    std::optional<std::int64_t> price;
    std::string createdAt, updatedAt;
};

struct User {
    std::string id, email, username, status;
    std::string passwordSalt, passwordHash;
    std::string referralCode, referrer;
    std::string createdAt, updatedAt;
    std::vector<Device> devices;
    Membership membership;
    std::int64_t balance = 0;
    // The wallet and referral routes' data; tests set it. None: built-in samples.
    std::int64_t heldBalance = 0;
    Json walletTransactions = Json::array();
    std::int64_t affiliateTier = 1;
    std::optional<Json> downline;  // the list of levels, each a list of members
    std::optional<Json> commissionStats;
    std::optional<Json> commissionRecords;  // the list under "commissions"
    std::optional<int> stars;
    std::string ratedAt;
    std::set<std::string> claimedBonuses;
    std::vector<Ticket> tickets;
    std::vector<Order> orders;
    std::map<std::int64_t, Json> payments;
    std::set<std::string> readNotices;
};

struct Product {
    std::string id, name;
    std::int64_t price = 0;
    std::optional<std::int64_t> originalPrice;
    double periodDays = 0;
};

// A bonus the backend grants by name: free membership days.
struct BonusOffer {
    std::string name;
    double days = 0;
};

struct RuleSet {
    std::string bytes;
    std::string etag;
};

class State {
public:
    State();

    // Accounts and sessions.
    User& createUser(std::string status);
    User* userById(const std::string& id);
    User* userByToken(const std::string& token);
    User* userByEmail(const std::string& email);
    User* userByUsername(const std::string& name);
    User* guestBySerial(const std::string& serial);
    std::string openSession(const User& user);
    void closeSessionsOf(const std::string& userId);
    void deleteUser(const std::string& userId);
    static void setPassword(User& user, const std::string& password);
    static bool checkPassword(const User& user, const std::string& password);
    // Binds the device of the request's body ("name", "serial", "system") to the user.
    void bindDevice(User& user, const Json& body);

    // Six-digit codes "sent" for a purpose ("register", "reset", "delete") to an address.
    std::string sendCode(const std::string& purpose, const std::string& address);
    bool takeCode(const std::string& purpose, const std::string& address, const std::string& code);
    std::optional<std::string> lastCode(const std::string& address) const;
    // Stands in for the mail service: told every code sent.
    std::function<void(const std::string& address, const std::string& code)> mailbox;

    std::vector<Product>& products() { return products_; }
    std::vector<BonusOffer>& bonusOffers() { return bonusOffers_; }
    const Product* product(const std::string& id) const;
    Json& notices() { return notices_; }
    Order* order(User& user, const std::string& id);
    // Adds days to the membership (from now when it has run out) and marks it active.
    static void extendMembership(User& user, double days);
    // Moves `amount` (cents, negative for a debit) in or out of the balance and
    // lists it first among the wallet's transactions.
    static void moveBalance(User& user, std::int64_t amount, const std::string& reason,
                            const std::string& reference);
    std::int64_t nextNumber() { return nextNumber_++; }

    CheckoutBook checkout;
    // The public referral rule GET /public/rule answers; none: a built-in one.
    std::optional<Json> referralRule;

    // The probe route's key (its value is never checked by App).
    std::string publicKey;

    // Discovery and rule sets.
    std::string seedFile;
    void setRuleSet(const std::string& name, std::string bytes);
    const RuleSet* ruleSet(const std::string& name) const;
    std::vector<std::string> ruleSetNames() const;

    // Records.
    static Json userJson(const User& user);
    static Json deviceJson(const Device& device, const std::string& userId);
    static Json membershipJson(const Membership& m);
    static Json ticketJson(const Ticket& t, const std::string& userId);
    static Json orderJson(const Order& o);

private:
    std::map<std::string, User> users_;
    std::map<std::string, std::string> sessions_;   // token -> user id
    std::map<std::string, std::string> codes_;      // purpose + "|" + address -> code
    std::map<std::string, std::string> lastCodes_;  // address -> last code sent
    std::vector<Product> products_;
    std::vector<BonusOffer> bonusOffers_;
    Json notices_ = Json::array();
    std::map<std::string, RuleSet> ruleSets_;
    std::int64_t nextNumber_ = 1000;
};

// The seed file served by the raw host, the CDN and the mirrors: one Base64 host
// label per line.
std::string defaultSeedFile();

}  // namespace devbackend
