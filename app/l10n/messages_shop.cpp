// Texts of the shop messages in every language. Edited by hand:
// a language lists the messages it translates; one it leaves out answers the text
// of its fallback language (zh_SG: zh, then English; every other: English).
// Placeholders are the message's argument names in braces.
#include "app/l10n/catalogue_tables.h"

namespace app::l10n {

namespace {

using enum MessageId;

constexpr LanguageTexts kTexts[] = {
    {Language::en, {
        // Purchase sheet and purchase gates
        text(purchaseNow, "Purchase Now"),
        // Shop tab and plans
        text(availableProducts, "Available Products"),
        text(oneTimeOffer, "One-time offer"),
        text(noProductsAvailable, "No products available"),
        text(chooseYourMembershipPackage, "Choose your membership package"),
        // Orders
        text(orderCancelledSuccessfully, "Order cancelled successfully"),
        text(cancelOrderButton, "Cancel Order"),
        text(productLabel, "Product"),
        text(noOrdersFound, "No orders found"),
        // Checkout titles and buttons
        text(processingTitle, "Processing"),
        // Orders
        text(totalOrders, "Total Orders"),
        text(orderDetails, "Order Details"),
        text(orderLabel, "Order"),
        text(orders, "Orders"),
        // Shown by other screens
        text(serialNumber, "Serial Number"),
        // Orders
        text(productId, "Product ID"),
        text(paymentLabel, "Payment"),
        // Promo code
        text(promoCodeMustBe8Characters, "Promo code must be 8 characters (A-Z, 0-9)."),
        text(appliedCodePercentOff, "Applied {code} ({percent}% off)"),
        // Shown by other screens
        text(comingSoon, "Coming soon"),
        // Payment progress
        text(openWeChatOnAnotherDevice, "Open WeChat on another device and scan this code to pay."),
        // Shown by other screens
        text(currencyAud, "AUD"),
        // Checkout titles and buttons
        text(enterCardDetails, "Enter Card Details"),
        text(scanToPay, "Scan to Pay"),
        text(redirectingTitle, "Redirecting..."),
        text(confirmingPayment, "Confirming Payment..."),
        text(paymentFailed, "Payment Failed"),
        // Payment progress
        text(scanWithYourPhoneToComplete, "Scan with your phone to complete payment"),
        text(waitingForPayment, "Waiting for payment..."),
        text(completePaymentInYourBrowser, "Complete payment in your browser"),
        text(confirmingYourPayment, "Confirming your payment..."),
        text(thisMayTakeAMoment, "This may take a moment"),
        text(nextCheckInSeconds, "Next check in {seconds}s"),
        // Checkout titles and buttons
        text(payNow, "Pay Now"),
        text(tryAgain, "Try Again"),
        text(pleaseWaitSeconds, "Please Wait... {seconds}s"),
        // Payment errors
        text(paymentWasDeclined, "Payment was declined"),
        text(paymentConfigurationError, "Payment configuration error"),
        text(invalidExpiryDate, "Invalid expiry date"),
        text(paymentVerificationTimedOut, "Payment verification timed out. Please check your order status."),
        // Payment methods and card form
        text(paymentMethodComingSoon, "Coming Soon"),
        text(paymentMethodNotAvailableYet, "This payment method is not available yet. Please select another payment method."),
        text(fastCheckoutByStripe, "Fast checkout by Stripe"),
        text(buyNowPayLater, "Buy now, pay later"),
        text(payLaterIn4InterestFree, "Pay later in 4 interest-free payments"),
        text(payIn4InterestFree, "Pay in 4 interest-free payments"),
        text(cardInformation, "Card information"),
        text(paymentsAreSecureAndEncrypted, "Payments are secure and encrypted"),
        // Orders
        text(statusRefunded, "Refunded"),
        // Shown by other screens
        text(becauseThisProductUses, "Because this product uses our own private data encryption and a distributed node algorithm, a first-time connection can take one to two minutes. After that, connecting usually takes only one or two seconds. You can report your connection speed to us at any time with 「Rate the speed」 on the 「Profile」 page, or open a ticket under 「Support」 there to tell us what you are seeing."),
        // Shop tab and plans
        text(purchase, "Purchase"),
        // Shown by other screens
        text(serviceConfigurationNotAvailable, "Service configuration not available. Please try again."),
        // Shop tab and plans
        text(freeCaps, "FREE"),
        // Promo code
        text(promoCode, "Promo code"),
        // Purchase sheet and purchase gates
        text(price, "Price"),
        text(packageDetails, "Package Details"),
        text(features, "Features"),
        text(pleaseLoginFirstToPurchase, "Please login first to purchase packages"),
        // Checkout titles and buttons
        text(paymentSuccessful, "Payment Successful"),
        // Payment errors
        text(failedToProcessCard, "Failed to process card"),
        // Purchase sheet and purchase gates
        text(quantity, "Quantity"),
        // Payment methods and card form
        text(creditCard, "Credit Card"),
        text(weChatPay, "WeChat Pay"),
        // Checkout titles and buttons
        text(selectPaymentMethod, "Select Payment Method"),
        // Purchase sheet and purchase gates
        text(advancedSecurityFeatures, "Advanced security features"),
        text(unlimitedBandwidth, "Unlimited bandwidth"),
        // Shop tab and plans
        text(greatDeal, "Great Deal"),
        text(mostPopular, "Most Popular"),
        text(bestValue, "Best Value"),
        // Product names
        text(daysPackage, "{days} Days Package"),
        text(twoYearPackage, "2 Year Package"),
        text(annualPackage, "Annual Package"),
        text(semiAnnualPackage, "Semi-Annual Package"),
        text(quarterlyPackage, "Quarterly Package"),
        text(monthlyPackage, "Monthly Package"),
        text(weeklyPackage, "Weekly Package"),
        text(dailyPackage, "Daily Package"),
        // Purchase sheet and purchase gates
        text(youreOnATemporaryAccount, "You're on a temporary account with no email. Add an email and password now so you never lose this purchase if you log out. Your current account and membership are kept — nothing is reset."),
        text(secureYourAccountToPay, "Secure your account to pay"),
        // Orders
        text(productDetails, "Product Details"),
        text(orderInformation, "Order Information"),
        text(noStatusOrdersFound, "No {statusLabel} orders found"),
        text(startShoppingToSeeOrders, "Start shopping to see your orders here"),
        text(totalSpent, "Total Spent"),
    }},
    {Language::fil, {}},
    {Language::fr, {}},
    {Language::de, {}},
    {Language::id, {}},
    {Language::it, {}},
    {Language::jv, {}},
    {Language::ms, {}},
    {Language::pt, {}},
    {Language::es, {}},
    {Language::tr, {}},
    {Language::vi, {}},
    {Language::zh, {}},
    {Language::zhSg, {}},
    {Language::bn, {}},
    {Language::my, {}},
    {Language::km, {}},
    {Language::hi, {}},
    {Language::ja, {}},
    {Language::ko, {}},
    {Language::ru, {}},
    {Language::ta, {}},
    {Language::te, {}},
    {Language::th, {}},
    {Language::ar, {}},
    {Language::fa, {}},
    {Language::ur, {}},
};

}  // namespace

AreaTexts shopTexts() { return kTexts; }

}  // namespace app::l10n
