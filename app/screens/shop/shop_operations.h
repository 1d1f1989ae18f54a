#pragma once
// The shop's actions as the screens call them: the display prices, the bonus
// claims, and the user's orders with their filter and the cancel of a pending
// one. The data and its loads (plans, bonuses) live in the shop's data
// (ShopData: its state and cache); every change is announced through the provider.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>

#include "app/api/provider/api_provider.h"
#include "app/screens/shop/shop_data.h"
#include "base/json.h"

namespace app {

class ApiService;

class ShopOperations : public QObject {
    Q_OBJECT
public:
    ShopOperations(ShopData* data, ApiProvider* api, QObject* parent = nullptr);

    ApiProvider* api() const { return api_.data(); }
    ShopData* data() const { return data_.data(); }
    // The raw plan maps in the backend's order; the bonus maps.
    const base::Json& plans() const;
    const base::Json& bonuses() const;
    bool isLoadingBonuses() const;
    const base::Json& orders() const;
    const std::string& orderFilter() const;
    // The orders the filter lets through ("all": every one).
    base::Json filteredOrders() const;

    // The referral rule's "display_prices" (under "rule" or directly) become the
    // display-price table; a failure keeps the table.
    QCoro::Task<void> loadDisplayPrices();

    // ---- bonuses (the list and its loads are the shop data's) ----
    // False at once when signed out. Whatever the answer, the bonus list and
    // the membership are reloaded afterwards.
    QCoro::Task<bool> claimBonus(std::string name);

    // ---- orders ----
    // Under the provider's busy flag; a failure keeps the list and leaves the
    // error text. The backend always gives its whole list: offset and limit are
    // accepted and not sent.
    QCoro::Task<void> loadOrders(std::int64_t offset = 0, std::int64_t limit = 50);
    // A success reloads the orders; a failure leaves the error text.
    QCoro::Task<bool> cancelOrder(std::string id);
    void setOrderFilter(const std::string& filter);

private:
    void notify();
    bool signedIn() const;

    bool ready() const { return api_ && data_; }

    QPointer<ShopData> data_;
    QPointer<ApiProvider> api_;
    ApiService* service_;
};

}  // namespace app
