/*
 * Holds the backend's data in memory: accounts with their sessions, devices, codes and wallet, the
 * fixed plans and notices, and the rule sets. Routes look up a `User` and change it through the
 * returned pointer, and the Json builders turn the records into the shape the API answers. The
 * methods here take no lock, so callers must hold the server's state lock for as long as they use
 * the object or a pointer it returned.
 */
#include "devbackend/state.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <chrono>
#include <stdexcept>

#include "base/base64.h"
#include "base/time.h"

namespace devbackend {

std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string isoAt(std::int64_t epochSeconds) {
    return base::UtcTime::fromEpochMs(epochSeconds * 1000).toIso8601();
}
std::string isoNow() { return isoAt(nowSeconds()); }

namespace {

std::string hexOf(const unsigned char* bytes, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}

// A failed draw throws, so no token, salt or code is made from an unfilled buffer.
std::string randomBytes(std::size_t n) {
    std::string out(n, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1)
        throw std::runtime_error("no random bytes");
    return out;
}

// PBKDF2 with SHA-256 gives 32 bytes, so 64 hex digits. The salt goes in as its hex text, not
// decoded. `setPassword` and `checkPassword` both come through here; hashes compare equal only
// while rounds and length stay the same.
std::string passwordHash(const std::string& salt, const std::string& password) {
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                      10000, EVP_sha256(), sizeof out, out);
    return hexOf(out, sizeof out);
}

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kGigabyte = 1000000000;

// The quotes are part of an HTTP entity tag. Eight bytes of the digest make 16 digits, 18
// characters with the quotes.
std::string etagOf(const std::string& bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    return "\"" + hexOf(digest, 8) + "\"";
}

}  // namespace

std::string randomHex(std::size_t bytes) {
    const std::string raw = randomBytes(bytes);
    return hexOf(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
}

// A byte from 250 up is drawn again: 0 to 249 holds each last digit 25 times, so 137 gives '7'
// with the same chance as another digit. Leading zeros are kept, as the result is text.
std::string randomDigits(std::size_t count) {
    std::string out;
    while (out.size() < count) {
        const unsigned char b = static_cast<unsigned char>(randomBytes(1)[0]);
        if (b < 250) out.push_back(static_cast<char>('0' + b % 10));  // no modulo bias
    }
    return out;
}

std::string defaultSeedFile() {
    std::string out;
    for (const char* label : {"edge-01", "edge-02", "edge-03"}) out += base::base64Encode(label) + "\n";
    return out;
}

State::State() : publicKey(base::base64Encode(randomBytes(32))), seedFile(defaultSeedFile()) {
    // The second price is what the same time costs by the month: 3 x 999 is 2997 and 12 x 999 is
    // 11988. The monthly plan has none.
    products_ = {
        {"plan-monthly", "Monthly", 999, std::nullopt, 30},
        {"plan-quarterly", "Quarterly", 2499, 2997, 90},
        {"plan-yearly", "Yearly", 7999, 11988, 365},
    };
    bonusOffers_ = {{"welcome_bonus", 3}, {"share_bonus", 1}, {"refer_bonus", 7}, {"daily_checkin", 0.5}};
    const std::int64_t now = nowSeconds();
    const std::pair<const char*, const char*> notices[] = {
        {"Welcome", "Thanks for trying Kestrune. Pick a zone or let Auto choose for you."},
        {"New zones", "Frankfurt and Osaka are now available to every member."},
        {"Maintenance", "Singapore nodes restart briefly on Sunday at 02:00 UTC."},
    };
    // Counts down 3, 2, 1, so the list runs from the oldest notice to the newest.
    std::int64_t age = 3;
    for (const auto& [title, content] : notices) {
        Json n = Json::object();
        n["id"] = std::to_string(nextNumber());
        n["title"] = title;
        n["content"] = content;
        n["status"] = "published";
        n["created_at"] = isoAt(now - age * kDay);
        n["updated_at"] = isoAt(now - age * kDay);
        notices_.push_back(std::move(n));
        --age;
    }
    for (const char* name : {"geosite-cn.srs", "geoip-cn.srs", "geosite-ads.srs"}) {
        std::string bytes = "SRS";
        // Appended by itself: inside one literal the escape would run on into the "de" of the next
        // word, which are hex digits too.
        bytes.push_back('\x01');
        bytes.append("development rule set ").append(name).push_back('\n');
        setRuleSet(name, std::move(bytes));
    }
}

// Makes the account together with its membership. A guest gets an unpaid 3-day trial with 5 GB;
// another status gets 30 paid days, a 100 GB cap and 12,345,678,901 bytes already used. Email,
// password and devices are left for the caller to set.
User& State::createUser(std::string status) {
    const std::string id = std::to_string(nextNumber());
    User& u = users_[id];
    u.id = id;
    u.status = std::move(status);
    u.createdAt = u.updatedAt = isoNow();
    u.referralCode = "K" + randomHex(3);
    for (auto& c : u.referralCode) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::int64_t now = nowSeconds();
    Membership& m = u.membership;
    m.id = std::to_string(nextNumber());
    m.createdAt = m.updatedAt = isoAt(now);
    // Read from `u.status`, because the parameter has been moved from.
    const bool guest = u.status == "guest";
    m.status = guest ? "trial" : "active";
    m.expiredAt = isoAt(now + (guest ? 3 : 30) * kDay);
    m.paid = !guest;
    m.capBytes = (guest ? 5 : 100) * kGigabyte;
    m.monthBytes = guest ? 0 : 12 * kGigabyte + 345678901;
    m.allowedCountries = {"US", "JP", "SG", "DE"};
    m.resetsAt = isoAt(now + 30 * kDay);
    // The sample balance is the two sample commissions, paid in.
    if (!guest) {
        moveBalance(u, 1000, "commission", "commission:9000");
        moveBalance(u, 250, "commission", "commission:9001");
    }
    return u;
}

// Changes the balance and writes the matching movement together, which keeps the list adding up to
// the balance. The amount is signed, so a negative one takes money out. The entry goes in front,
// so the list runs from new to old.
void State::moveBalance(User& user, std::int64_t amount, const std::string& reason,
                        const std::string& reference) {
    user.balance += amount;
    Json movement = Json::object();
    movement["id"] = "txn_" + randomHex(6);
    movement["amount"] = amount;
    movement["reason"] = reason;
    movement["status"] = "completed";
    movement["reference"] = reference;
    movement["created_at"] = isoNow();
    user.walletTransactions.insert(user.walletTransactions.begin(), std::move(movement));
}

User* State::userById(const std::string& id) {
    auto it = users_.find(id);
    return it == users_.end() ? nullptr : &it->second;
}

User* State::userByToken(const std::string& token) {
    if (token.empty()) return nullptr;
    auto it = sessions_.find(token);
    return it == sessions_.end() ? nullptr : userById(it->second);
}

// An account made by `createUser` starts with an empty email, so without the first check an empty
// search could find one of those. The comparison is exact, upper and lower case included.
User* State::userByEmail(const std::string& email) {
    if (email.empty()) return nullptr;
    for (auto& [id, u] : users_)
        if (u.email == email) return &u;
    return nullptr;
}

User* State::userByUsername(const std::string& name) {
    if (name.empty()) return nullptr;
    for (auto& [id, u] : users_)
        if (u.username == name) return &u;
    return nullptr;
}

// Only guests are searched: the serial of a device bound to another kind of account does not lead
// back to that account.
User* State::guestBySerial(const std::string& serial) {
    for (auto& [id, u] : users_)
        if (u.status == "guest")
            for (const auto& d : u.devices)
                if (d.serial == serial) return &u;
    return nullptr;
}

std::string State::openSession(const User& user) {
    std::string token = randomHex(24);
    sessions_[token] = user.id;
    return token;
}

void State::closeSessionsOf(const std::string& userId) {
    std::erase_if(sessions_, [&](const auto& s) { return s.second == userId; });
}

// Sessions go first: `userId` may refer to the id inside the user itself, which the erase
// destroys. Pointers to that user are invalid afterwards.
void State::deleteUser(const std::string& userId) {
    closeSessionsOf(userId);
    users_.erase(userId);
}

// A new salt is drawn each time, so setting the same password again gives a different hash. Open
// sessions are not touched.
void State::setPassword(User& user, const std::string& password) {
    user.passwordSalt = randomHex(16);
    user.passwordHash = passwordHash(user.passwordSalt, password);
}

bool State::checkPassword(const User& user, const std::string& password) {
    if (user.passwordHash.empty()) return false;
    const std::string candidate = passwordHash(user.passwordSalt, password);
    // Both sides are 64 digits from `passwordHash`, so comparing by the candidate's length stays
    // inside the stored one.
    return CRYPTO_memcmp(candidate.data(), user.passwordHash.data(), candidate.size()) == 0;
}

// The serial decides: a known one is updated where it stands and keeps its id and creation time, a
// new one goes to the end, and without one nothing is bound. A missing or non-text name or system
// is stored as empty, also over an earlier value.
void State::bindDevice(User& user, const Json& body) {
    auto text = [&](const char* key) {
        auto it = body.find(key);
        return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const std::string serial = text("serial");
    if (serial.empty()) return;
    for (auto& d : user.devices)
        if (d.serial == serial) {
            d.name = text("name");
            d.system = text("system");
            d.updatedAt = isoNow();
            return;
        }
    Device d;
    d.id = std::to_string(nextNumber());
    d.name = text("name");
    d.serial = serial;
    d.system = text("system");
    d.createdAt = d.updatedAt = isoNow();
    user.devices.push_back(std::move(d));
}

// A new code for the same purpose and address replaces the one before, which then no longer works.
// `lastCodes_` is kept by address alone, so it holds the newest code of whatever purpose.
std::string State::sendCode(const std::string& purpose, const std::string& address) {
    std::string code = randomDigits(6);
    codes_[purpose + "|" + address] = code;
    lastCodes_[address] = code;
    if (mailbox) mailbox(address, code);
    return code;
}

// A code works once: a match removes it, a mismatch leaves it for another try. The size is tested
// first because the comparison reads that many bytes from both.
bool State::takeCode(const std::string& purpose, const std::string& address, const std::string& code) {
    auto it = codes_.find(purpose + "|" + address);
    if (it == codes_.end() || code.size() != it->second.size() ||
        CRYPTO_memcmp(code.data(), it->second.data(), code.size()) != 0)
        return false;
    codes_.erase(it);
    return true;
}

// Still gives the code after `takeCode` has used it up.
std::optional<std::string> State::lastCode(const std::string& address) const {
    auto it = lastCodes_.find(address);
    if (it == lastCodes_.end()) return std::nullopt;
    return it->second;
}

const Product* State::product(const std::string& id) const {
    for (const auto& p : products_)
        if (p.id == id) return &p;
    return nullptr;
}

Order* State::order(User& user, const std::string& id) {
    for (auto& o : user.orders)
        if (o.id == id) return &o;
    return nullptr;
}

// Adds to what is left: with 10 days remaining, 30 more end 40 days from now. A past or unreadable
// expiry counts from now instead. Days may be fractions: 0.5 becomes 43200 seconds. The traffic
// cap is not changed, even when a trial becomes a paid membership here.
void State::extendMembership(User& user, double days) {
    Membership& m = user.membership;
    const std::int64_t now = nowSeconds();
    auto until = base::parseIso8601(m.expiredAt);
    std::int64_t from = until ? until->epochMs() / 1000 : now;
    if (from < now) from = now;
    m.expiredAt = isoAt(from + static_cast<std::int64_t>(days * kDay));
    m.status = "active";
    m.paid = true;
    m.updatedAt = isoAt(now);
}

void State::setRuleSet(const std::string& name, std::string bytes) {
    RuleSet r;
    // Must come before the move, which takes the bytes away.
    r.etag = etagOf(bytes);
    r.bytes = std::move(bytes);
    ruleSets_[name] = std::move(r);
}

const RuleSet* State::ruleSet(const std::string& name) const {
    auto it = ruleSets_.find(name);
    return it == ruleSets_.end() ? nullptr : &it->second;
}

std::vector<std::string> State::ruleSetNames() const {
    std::vector<std::string> out;
    out.reserve(ruleSets_.size());
    for (const auto& [name, r] : ruleSets_) out.push_back(name);
    return out;
}

Json State::deviceJson(const Device& d, const std::string& userId) {
    Json j = Json::object();
    j["id"] = d.id;
    j["user_id"] = userId;
    j["name"] = d.name;
    j["serial"] = d.serial;
    j["system"] = d.system;
    j["created_at"] = d.createdAt;
    j["updated_at"] = d.updatedAt;
    return j;
}

// The username and the device are left out when there are none, while an empty email is sent as it
// is. `device` is the one added last, not the one last updated.
Json State::userJson(const User& u) {
    Json j = Json::object();
    j["id"] = u.id;
    j["email"] = u.email;
    if (!u.username.empty()) j["username"] = u.username;
    j["code"] = u.referralCode;
    j["status"] = u.status;
    if (!u.devices.empty()) {
        const Device& d = u.devices.back();
        Json dev = Json::object();
        dev["id"] = d.id;
        dev["name"] = d.name;
        dev["serial"] = d.serial;
        dev["system"] = d.system;
        dev["status"] = "active";
        dev["address"] = "127.0.0.1";
        dev["user_id"] = u.id;
        dev["created_at"] = d.createdAt;
        dev["updated_at"] = d.updatedAt;
        j["device"] = std::move(dev);
    }
    j["balance"] = u.balance;
    j["created_at"] = u.createdAt;
    j["updated_at"] = u.updatedAt;
    return j;
}

Json State::membershipJson(const Membership& m) {
    Json usage = Json::object();
    usage["month_bytes"] = m.monthBytes;
    usage["cap_bytes"] = m.capBytes;
    usage["show_warning"] = m.showWarning;
    usage["over_quota"] = m.overQuota;
    usage["allowed_countries"] = m.allowedCountries;
    usage["resets_at"] = m.resetsAt;
    Json j = Json::object();
    j["id"] = m.id;
    j["status"] = m.status;
    j["expired_at"] = m.expiredAt;
    j["created_at"] = m.createdAt;
    j["updated_at"] = m.updatedAt;
    j["paid"] = m.paid;
    j["usage"] = std::move(usage);
    return j;
}

Json State::ticketJson(const Ticket& t, const std::string& userId) {
    Json j = Json::object();
    j["id"] = t.id;
    j["user_id"] = userId;
    j["subject"] = t.subject;
    j["content"] = t.content;
    j["status"] = t.status;
    j["responses"] = t.responses;
    j["created_at"] = t.createdAt;
    j["updated_at"] = t.updatedAt;
    return j;
}

Json State::orderJson(const Order& o) {
    Json j = Json::object();
    j["id"] = o.id;
    j["product_id"] = o.productId;
    j["amount"] = o.amount;
    j["status"] = o.status;
    // Present only when the order has a price, so a reader of the answer must not count on it.
    if (o.price) j["price"] = *o.price;
    j["payment_methods"] = Json::array({"card", "wallet"});
    j["pk"] = "pk_dev_" + o.id;
    j["created_at"] = o.createdAt;
    j["updated_at"] = o.updatedAt;
    return j;
}

}  // namespace devbackend
