/*
 * Serves the order page from the shop behind context_: getters read it afresh on each call, and
 * the row list orders_ is the one derived copy kept. The provider's changed signal is passed on as
 * this object's own changed, which drives updateRows to filter, format and store one map per
 * order. User actions start coroutines that await the shop and then signal changed or show a
 * toast. Each of them checks after its await that the page still exists. Prices, names and status
 * texts come from the order presentation functions, so the list and the detail dialog share them.
 */
#include "app/screens/shop/order_history_model.h"

#include <QColor>
#include <algorithm>

#include "app/api/models/model_time.h"
#include "app/api/models/order.h"
#include "app/foundation/money_text.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/haptics.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/shop/order_presentation.h"
#include "app/screens/shop/plan_presentation.h"
#include "base/async.h"

namespace app {

namespace {

QString orderQString(const std::string& s) { return QString::fromStdString(s); }

// Static because rawOrders returns a reference, which has to point at something that outlives the
// call.
const base::Json& emptyOrders() {
    static const base::Json empty = base::Json::array();
    return empty;
}

// The fallback stands in for a map that is no object, an absent key or a null; any other value
// goes through base::textOf.
std::string orderTextAt(const base::Json& map, const char* key, const char* fallback = "") {
    if (!map.is_object()) return fallback;
    auto it = map.find(key);
    return it == map.end() || it->is_null() ? std::string(fallback) : base::textOf(*it);
}

QVariantMap row(std::string_view label, const std::string& value) {
    return {{"label", QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()))},
            {"value", orderQString(value)}};
}

}  // namespace

OrderHistoryModel::OrderHistoryModel(QObject* parent) : QObject(parent) {
    // Connected first, in the constructor: Qt calls slots in connection order, so the rows are
    // already rebuilt when handlers connected later see changed.
    connect(this, &OrderHistoryModel::changed, this, &OrderHistoryModel::updateRows);
}

// Drops the old provider's connection before taking the new context, otherwise a replaced provider
// would go on refreshing this page. The provider is looked up here and nowhere else for the
// connection, so the context needs its api() before it is set. A null context is allowed: both
// signals still go out and the page empties.
void OrderHistoryModel::setContext(ShopContext* context) {
    if (context_ == context) return;
    QObject::disconnect(apiConnection_);
    context_ = context;
    if (context && context->api())
        apiConnection_ = connect(context->api(), &ApiProvider::changed, this, &OrderHistoryModel::changed);
    emit contextChanged();
    emit changed();
}

bool OrderHistoryModel::serviceAvailable() const { return context_ && context_->api() && context_->shop(); }
bool OrderHistoryModel::busy() const { return serviceAvailable() && context_->api()->loading(); }

// The result is a reference for use at once; it is not held over a co_await, during which the shop
// may change its list.
const base::Json& OrderHistoryModel::rawOrders() const {
    return serviceAvailable() ? context_->shop()->orders() : emptyOrders();
}

base::Json OrderHistoryModel::shownOrders() const {
    return serviceAvailable() ? context_->shop()->filteredOrders() : base::Json::array();
}

// Normalised anew on each call, which also cuts plan prices to whole cents: a plan at 999.9 counts
// as 999 when it prices an order.
base::Json OrderHistoryModel::plans() const {
    return serviceAvailable() ? normalizePlans(context_->shop()->plans()) : base::Json::array();
}

int OrderHistoryModel::orderCount() const { return static_cast<int>(rawOrders().size()); }

// Summed over the unfiltered orders, so choosing a filter does not change the total.
QString OrderHistoryModel::totalSpentText() const {
    const SpentTotal total = totalSpent(rawOrders(), plans());
    // An estimate is marked as such: the amount paid is not in every order.
    return orderQString((total.estimate ? "\u2248 " : "") + formatMoneyText(total.cents));
}

bool OrderHistoryModel::totalIsEstimate() const { return totalSpent(rawOrders(), plans()).estimate; }

QString OrderHistoryModel::filter() const {
    return serviceAvailable() ? orderQString(context_->shop()->orderFilter()) : QStringLiteral("all");
}

// This count and the pending one also use the unfiltered list, and match the status exactly,
// including its case.
int OrderHistoryModel::completedCount() const {
    return static_cast<int>(countOrdersWithStatus(rawOrders(), "completed"));
}
int OrderHistoryModel::pendingCount() const {
    return static_cast<int>(countOrdersWithStatus(rawOrders(), "pending"));
}

// The order of the tests decides what wins. Loading shows only while there are no orders at all,
// so a refresh leaves a filled list on screen. An error comes before Shown and so replaces even a
// filled list. Empty covers a missing service as well as a filter that matches nothing.
kit::ListState OrderHistoryModel::listState() const {
    if (busy() && rawOrders().empty()) return kit::ListState::Loading;
    if (serviceAvailable() && context_->api()->lastError()) return kit::ListState::Error;
    if (!shownOrders().empty()) return kit::ListState::Shown;
    return kit::ListState::Empty;
}

QString OrderHistoryModel::errorText() const {
    if (!serviceAvailable() || !context_->api()->lastError()) return {};
    return orderQString(*context_->api()->lastError());
}

// With the filter "all" the user has no orders yet and is invited to shop; with another filter the
// message names the status that found nothing.
QString OrderHistoryModel::emptyMessage() const {
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    if (!l10n) return {};
    const std::string current = filter().toStdString();
    if (current == "all") return orderQString(std::string(l10n->startShoppingToSeeOrders()));
    return orderQString(l10n->noStatusOrdersFound(orderStatusLabel(*l10n, current)));
}

// Each card starts 0.08 after the one before: index 3 starts at 0.24 and ends at 0.54. From index
// 12 on (0.96) the start stays at 0.9, so late cards enter together.
double OrderHistoryModel::enterStart(int index) { return std::clamp(0.08 * index, 0.0, 0.9); }
double OrderHistoryModel::enterEnd(int index) {
    const double start = enterStart(index);
    // Index 9 gives 0.72 + 0.3 = 1.02, cut to 1.0. The lower bound keeps the end from preceding
    // the start.
    return std::clamp(start + 0.3, start, 1.0);
}

void OrderHistoryModel::updateRows() {
    QList<QVariantMap> out;
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    const base::Json shown = shownOrders();
    const base::Json normalized = plans();
    // Taken once, so that the relative times of all rows are measured from the same instant.
    const base::UtcTime now = base::UtcTime::now();
    int index = 0;
    for (const base::Json& map : shown) {
        QVariantMap card;
        // An order that does not parse still gets a row, with only valid and the entrance
        // fractions. Skipping it would shift the later rows against shownOrders, which detail()
        // indexes by the same position.
        const std::optional<Order> order = tryParseOrder(map);
        card["valid"] = order.has_value();
        card["enterStart"] = enterStart(index);
        card["enterEnd"] = enterEnd(index);
        ++index;
        if (order) {
            const std::string status = order->status;
            card["id"] = orderQString(order->id);
            // Name and price are worked out from the raw map, since those functions look up fields
            // such as "product_id" themselves.
            card["productName"] = l10n ? orderQString(orderProductName(*l10n, map, normalized)) : QString();
            if (l10n)
                card["timeText"] = orderQString(formatRelativeTime(
                    *l10n, order->createdAt ? std::optional(order->createdAt->instant()) : std::nullopt,
                    now));
            card["statusLabel"] = l10n ? orderQString(orderStatusLabel(*l10n, status)) : orderQString(status);
            card["statusIcon"] = orderQString(orderStatusIcon(status));
            const auto color = orderStatusColor(status);
            card["hasStatusColor"] = color.has_value();
            // fromRgba keeps the alpha byte, which the plain QColor(QRgb) constructor ignores.
            card["statusColor"] = color ? QColor::fromRgba(*color) : QColor();
            card["priceText"] = orderQString(formatMoneyText(orderLinePrice(map, normalized).cents));
        }
        out.push_back(card);
    }
    orders_.setRows(std::move(out));
}

// The index counts within the list as filtered at this moment, not within all orders. An index out
// of range or missing localizations gives an empty map.
QVariantMap OrderHistoryModel::detail(int index) const {
    const base::Json shown = shownOrders();
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    if (!l10n || index < 0 || static_cast<std::size_t>(index) >= shown.size()) return {};
    // Points into the local copy `shown`, which must therefore live until the function returns.
    const base::Json& map = shown[static_cast<std::size_t>(index)];
    const std::string status = orderTextAt(map, "status");
    QVariantList orderRows;
    orderRows << row(l10n->orderId(), orderTextAt(map, "id"));
    // An empty status stays blank here, because orderStatusLabel would turn it into the pending
    // word.
    orderRows << row(l10n->status(), status.empty() ? std::string() : orderStatusLabel(*l10n, status));
    orderRows << row(l10n->quantity(), orderTextAt(map, "amount", "1"));
    // The row is left out when the key is absent; a time that cannot be parsed is shown as the
    // backend wrote it.
    if (map.is_object() && map.contains("created_at")) {
        // A time without a zone is the user's local time here.
        const std::optional<DateTime> created = tryParseDate(orderTextAt(map, "created_at"));
        orderRows << row(l10n->created(),
                         created ? formatRelativeTime(*l10n, created->instant(), base::UtcTime::now())
                                 : orderTextAt(map, "created_at"));
    }
    QVariantList productRows;
    productRows << row(l10n->productLabel(), orderProductName(*l10n, map, plans()));
    productRows << row(l10n->productId(), orderTextAt(map, "product_id"));
    QVariantMap out;
    out["id"] = orderQString(orderTextAt(map, "id"));
    out["title"] = orderQString(std::string(l10n->orderDetails()));
    out["orderTitle"] = orderQString(std::string(l10n->orderInformation()));
    out["productTitle"] = orderQString(std::string(l10n->productDetails()));
    out["orderRows"] = orderRows;
    out["productRows"] = productRows;
    // The comparison is exact, so "Pending" offers no cancel. The object and key checks come first
    // because the const lookup needs an existing key.
    out["canCancel"] =
        map.is_object() && map.contains("status") && map["status"].is_string() && map["status"] == "pending";
    out["cancelLabel"] = orderQString(std::string(l10n->cancelOrderButton()));
    out["closeLabel"] = orderQString(std::string(l10n->close()));
    return out;
}

void OrderHistoryModel::refresh() { base::spawn(runRefresh(), "order history refresh"); }

// Without a session nothing is loaded, yet both signals still go out, so a view waiting on
// refreshFinished is released. The result of loadOrders is not examined; a failure shows through
// lastError() in listState.
QCoro::Task<void> OrderHistoryModel::runRefresh() {
    QPointer<OrderHistoryModel> self(this);
    if (serviceAvailable() && context_->api()->hasSession()) co_await context_->shop()->loadOrders();
    if (!self) co_return;
    emit changed();
    emit refreshFinished();
}

void OrderHistoryModel::retry() { base::spawn(runRetry(), "order history retry"); }

// Unlike a refresh, this asks without checking for a session and does not emit refreshFinished.
QCoro::Task<void> OrderHistoryModel::runRetry() {
    QPointer<OrderHistoryModel> self(this);
    if (serviceAvailable()) co_await context_->shop()->loadOrders();
    if (self) emit changed();
}

// Emits nothing itself: the filter lives in the shop, and the rows are rebuilt when the provider
// signals changed.
void OrderHistoryModel::setFilter(const QString& filter) {
    if (!serviceAvailable()) return;
    selectionHaptic();
    context_->shop()->setOrderFilter(filter.toStdString());
}

void OrderHistoryModel::cancelOrder(const QString& id) {
    base::spawn(runCancel(id.toStdString()), "order cancel");
}

// The id is taken by value because the coroutine can outlive the caller's string. It does not emit
// changed; a new status reaches the rows through the provider's signal.
QCoro::Task<void> OrderHistoryModel::runCancel(std::string id) {
    QPointer<OrderHistoryModel> self(this);
    if (!serviceAvailable()) co_return;
    // Keeps the context the cancel began with, so the toast goes to its messenger even if the page
    // was given another one during the wait.
    QPointer<ShopContext> context = context_;
    const bool cancelled = co_await context_->shop()->cancelOrder(id);
    // A page that has closed drops the answer.
    if (!self || !context) co_return;
    const AppLocalizations* l10n = context->localizations();
    OstrelMessenger* messenger = context->messenger();
    if (!messenger || !l10n) co_return;
    if (cancelled) {
        messenger->showSuccess(std::string(l10n->orderCancelledSuccessfully()));
    } else {
        // A failed cancel returns only false, so the text is the provider's last error, or the
        // general message when there is none.
        const auto& error = context->api() ? context->api()->lastError() : std::nullopt;
        messenger->showError(error ? *error : std::string(l10n->somethingWentWrong()));
    }
}

void OrderHistoryModel::back() {
    if (context_ && context_->router()) context_->router()->pop();
}

}  // namespace app
