// The backend's answers: any body is read as JSON, and every record reader takes
// the value itself and its envelope's "data". A reader fails only with the type
// or format failure the request pipeline answers; a record it reads is written
// and read back to the same record (plans, orders, membership and its usage
// quota, referral and support records alike).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/api/membership/usage_quota.h"
#include "app/api/models/account_models.h"
#include "app/api/models/catalog_models.h"
#include "app/api/models/membership.h"
#include "app/api/models/order.h"
#include "app/api/models/referral_models.h"
#include "app/api/models/support_models.h"
#include "app/foundation/errors.h"
#include "base/json.h"

namespace {

template <typename Model>
void read(const base::Json& value) {
    try {
        (void)Model::fromJson(value);
    } catch (const app::AppError&) {
    }
}

// What was written must read back without failing, and write the same again.
template <typename Read, typename Write>
void roundTrip(const base::Json& value, Read read, Write write) {
    base::Json written;
    try {
        written = write(read(value));
    } catch (const app::AppError&) {
        return;
    }
    if (write(read(written)) != written) std::abort();
}

template <typename Model>
void readAndRoundTrip(const base::Json& value) {
    roundTrip(
        value, [](const base::Json& v) { return Model::fromJson(v); },
        [](const Model& m) { return m.toJson(); });
}

// The order reader that never fails gives an order exactly when the map is not
// empty and the failing reader reads it.
void checkOrder(const base::Json& value) {
    roundTrip(value, &app::orderFromJson, &app::orderToJson);
    bool reads = value.is_object() && !value.empty();
    if (reads) {
        try {
            (void)app::orderFromJson(value);
        } catch (const app::AppError&) {
            reads = false;
        }
    }
    if (app::tryParseOrder(value).has_value() != reads) std::abort();
}

void readAll(const base::Json& value) {
    readAndRoundTrip<app::UserDevice>(value);
    readAndRoundTrip<app::User>(value);
    readAndRoundTrip<app::Device>(value);
    read<app::DeviceList>(value);
    readAndRoundTrip<app::AuthResult>(value);
    readAndRoundTrip<app::Server>(value);
    readAndRoundTrip<app::Product>(value);
    read<app::ProductList>(value);
    read<app::WalletInfo>(value);
    read<app::WalletTransactions>(value);
    roundTrip(value, &app::Membership::fromJson, &app::membershipToJson);
    roundTrip(value, &app::readUsageQuota, &app::usageQuotaToJson);
    checkOrder(value);
    readAndRoundTrip<app::AffiliateInfo>(value);
    readAndRoundTrip<app::DownlineMember>(value);
    readAndRoundTrip<app::Downline>(value);
    readAndRoundTrip<app::CommissionStats>(value);
    readAndRoundTrip<app::CommissionRecord>(value);
    readAndRoundTrip<app::CommissionHistory>(value);
    readAndRoundTrip<app::Bonus>(value);
    read<app::Notice>(value);
    readAndRoundTrip<app::TicketResponse>(value);
    readAndRoundTrip<app::SupportTicket>(value);
    readAndRoundTrip<app::LegalDocument>(value);
    readAndRoundTrip<app::AppRating>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed = base::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    const base::Json& value = parsed.value();
    readAll(value);
    if (value.is_object())
        if (auto it = value.find("data"); it != value.end()) readAll(*it);
    return 0;
}
