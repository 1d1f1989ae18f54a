#pragma once
// Money texts and the currency texts they use. The currency texts start with
// the English forms and are refreshed from the message catalogue whenever the
// router app builds.
#include <string>

namespace app {

const std::string& audLabel();   // "AUD"
const std::string& audPrefix();  // "A$"
const std::string& usdLabel();   // "USD"
const std::string& usdPrefix();  // "US$"
void setCurrencyTexts(std::string audLabel, std::string audPrefix, std::string usdLabel,
                      std::string usdPrefix);

// audPrefix() and the cents as a fixed two-decimal amount: 123456 -> "A$1234.56".
std::string formatMoneyText(double cents);
// The same with usdPrefix().
std::string formatUsdMoneyText(double cents);

}  // namespace app
