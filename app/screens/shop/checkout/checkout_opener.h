#pragma once
// Opens the checkout sheet over a page and waits for it to close:
//
//   std::optional<base::Json> result = co_await app::openCheckoutSheet(page, inputs, services);
//   if (app::checkoutNeedsReload(result)) ...   // membership, orders, wallet; a payment
//                                               // not yet known to be done is said so
//   if (app::checkoutSucceeded(result)) ...     // "cashback_credited" sends to the wallet
//
// Neither a tap outside nor a drag closes the sheet: only its own buttons and
// steps. A payment refused for its method closes it without a result and shows
// the method-unavailable dialog.
#include <QCoro/QCoroTask>
#include <optional>

#include "app/screens/shop/checkout/checkout_sheet_state.h"

class QQuickItem;

namespace app {

QCoro::Task<std::optional<base::Json>> openCheckoutSheet(QQuickItem* context, CheckoutInputs inputs,
                                                         CheckoutServices services);

}  // namespace app
