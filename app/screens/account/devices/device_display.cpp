/*
 * Turns a device's serial and system text into what the devices page shows, and times the entrance
 * of its cards. Icon and label test the same system text differently: the icon searches within it,
 * the label compares the whole, so "iOS 17" gets the iOS icon but keeps its own text as the label.
 * The card value maps one shared progress onto the card's own interval and then eases it. Nothing
 * here keeps state between calls.
 */
#include "app/screens/account/devices/device_display.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/l10n/app_localizations.h"

namespace app {

namespace {

std::string lowerCase(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed: tolower is undefined for negative values, which
    // non-ASCII bytes give where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Byte offsets of the UTF-8 characters of `text`.
std::vector<std::size_t> characterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}

// The ease-out-cubic curve (0.215, 0.61, 0.355, 1.0) at x, solved for the curve's t.
double easeOutCubic(double x) {
    constexpr double x1 = 0.215, y1 = 0.61, x2 = 0.355, y2 = 1.0;
    auto bezier = [](double t, double a, double b) {
        const double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    double lo = 0, hi = 1, t = x;
    // x rises steadily with t on this curve, so halving the range converges; 40 halvings leave t
    // within about 1e-12.
    for (int i = 0; i < 40; ++i) {
        t = (lo + hi) / 2;
        if (bezier(t, x1, x2) < x)
            lo = t;
        else
            hi = t;
    }
    return bezier(t, y1, y2);
}

}  // namespace

std::string maskDeviceSerial(std::string_view serial) {
    const std::vector<std::size_t> starts = characterStarts(serial);
    if (starts.size() <= 8) return std::string(serial);
    const std::size_t headEnd = starts[4];
    const std::size_t tailStart = starts[starts.size() - 4];
    return std::string(serial.substr(0, headEnd)) + "\u2022\u2022\u2022\u2022" +
           std::string(serial.substr(tailStart));
}

DeviceIcon deviceIconFor(std::string_view system) {
    const std::string lower = lowerCase(system);
    if (lower.find("ios") != std::string::npos) return DeviceIcon::phoneWithHomeButton;
    if (lower.find("android") != std::string::npos) return DeviceIcon::android;
    if (lower.find("macos") != std::string::npos) return DeviceIcon::laptop;
    if (lower.find("windows") != std::string::npos || lower.find("linux") != std::string::npos)
        return DeviceIcon::desktop;
    return DeviceIcon::phone;
}

const char* deviceIconName(DeviceIcon icon) {
    switch (icon) {
        case DeviceIcon::phoneWithHomeButton:
            return "tablet-button";
        case DeviceIcon::android:
            return "android";
        case DeviceIcon::laptop:
            return "laptop";
        case DeviceIcon::desktop:
            return "desktop";
        case DeviceIcon::phone:
            break;
    }
    return "mobile-screen";
}

std::string deviceSystemLabel(std::string_view system, const AppLocalizations* l10n) {
    const std::string lower = lowerCase(system);
    if (l10n && lower == "mobile") return std::string(l10n->text(MessageId::deviceKindMobile));
    if (l10n && lower == "desktop") return std::string(l10n->text(MessageId::deviceKindDesktop));
    if (lower == "ios") return "iOS";
    if (lower == "android") return "Android";
    if (lower == "windows") return "Windows";
    if (lower == "macos" || lower == "mac") return "macOS";
    if (lower == "linux") return "Linux";
    return std::string(system);
}

CardInterval deviceCardInterval(int index) {
    // Card 5 rises from 0.4 to 0.7. From card 12 on (0.96 before clamping) the cards share 0.9 to
    // 1.0, so no interval is shorter than about 0.1 and deviceCardValue never divides by zero.
    const double start = std::clamp(index * 0.08, 0.0, 0.9);
    const double end = std::clamp(start + 0.3, start, 1.0);
    return {start, end};
}

double deviceCardValue(int index, double t) {
    const CardInterval interval = deviceCardInterval(index);
    if (t <= interval.start) return 0;
    if (t >= interval.end) return 1;
    return easeOutCubic((t - interval.start) / (interval.end - interval.start));
}

}  // namespace app
