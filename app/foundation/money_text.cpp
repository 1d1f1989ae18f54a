/*
 * Builds money texts by dividing a cent count by 100, printing it with two decimals and putting a
 * currency prefix in front. The labels and prefixes live in one process-wide object that the
 * setter replaces and the formatters read at each call, so a new prefix shows only in texts
 * formatted afterwards.
 */
#include "app/foundation/money_text.h"

#include <cmath>
#include <cstdio>

namespace app {

namespace {
struct CurrencyTexts {
    std::string audLabel = "AUD";
    std::string audPrefix = "A$";
    std::string usdLabel = "USD";
    std::string usdPrefix = "US$";
};
CurrencyTexts& texts() {
    static CurrencyTexts t;
    return t;
}

std::string fixedAmount(double cents) {
    const double amount = cents / 100.0;
    // The printf spelling of NaN and infinity differs between C libraries, so these get fixed
    // texts.
    if (std::isnan(amount)) return "NaN";
    if (std::isinf(amount)) return amount > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", amount);
    return buf;
}
}  // namespace

const std::string& audLabel() { return texts().audLabel; }
const std::string& audPrefix() { return texts().audPrefix; }
const std::string& usdLabel() { return texts().usdLabel; }
const std::string& usdPrefix() { return texts().usdPrefix; }

void setCurrencyTexts(std::string audLabel, std::string audPrefix, std::string usdLabel,
                      std::string usdPrefix) {
    texts() = {std::move(audLabel), std::move(audPrefix), std::move(usdLabel), std::move(usdPrefix)};
}

// The minus sign follows the prefix: with the initial texts, -500 cents give "A$-5.00".
std::string formatMoneyText(double cents) { return audPrefix() + fixedAmount(cents); }
std::string formatUsdMoneyText(double cents) { return usdPrefix() + fixedAmount(cents); }

}  // namespace app
