#pragma once
// How the devices page draws one device: the masked serial, the icon and the
// label of its system text, and the rise of its card in the page's entrance.
#include <string>
#include <string_view>

namespace app {

class AppLocalizations;

// Up to 8 characters whole; longer: the first 4, four bullets, the last 4
// (characters, not bytes). For display only.
std::string maskDeviceSerial(std::string_view serial);

enum class DeviceIcon { phoneWithHomeButton, android, laptop, desktop, phone };
// Substring tests on the lower-cased system text, first match wins.
DeviceIcon deviceIconFor(std::string_view system);
// The icon registry's name of the icon.
const char* deviceIconName(DeviceIcon icon);

// Exact tests on the lower-cased system text; anything else is shown unchanged.
// Without a catalogue, "mobile" and "desktop" are shown unchanged too.
std::string deviceSystemLabel(std::string_view system, const AppLocalizations* l10n);

// The share [start, end] of the card stagger in which the card at `index` rises.
struct CardInterval {
    double start;
    double end;
};
CardInterval deviceCardInterval(int index);
// The card's value (0..1, ease-out cubic over its interval) at stagger progress t.
double deviceCardValue(int index, double t);

}  // namespace app
