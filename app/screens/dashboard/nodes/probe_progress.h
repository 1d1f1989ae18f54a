#pragma once
// The progress of a reachability test over a group of servers, and how the
// node picker's latency chip shows it.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <optional>
#include <string>

namespace app {

struct ProbeProgress {
    int totalCount = 0;
    int doneCount = 0;
    std::optional<int> bestLatencyMs;

    // One server's answer: its connect time, or none when it did not answer.
    void report(std::optional<int> latencyMs);
};

// The chip's symbol; LatencySymbol in QML.
namespace latency_symbol {
Q_NAMESPACE
QML_NAMED_ELEMENT(LatencySymbol)
enum class LatencySymbol { Spinner, NoSignal, WeakSignal, FullSignal };
Q_ENUM_NS(LatencySymbol)
}  // namespace latency_symbol
using latency_symbol::LatencySymbol;

struct LatencyChipLook {
    LatencySymbol symbol = LatencySymbol::Spinner;
    // "outline" while waiting, else a colour "#RRGGBB".
    std::string color;
    // The measured time followed by " ms"; empty without one.
    std::string text;
};

inline constexpr int kSlowLatencyMs = 2000;
inline constexpr const char* kLatencyRed = "#F44336";
inline constexpr const char* kLatencyGreen = "#4CAF50";
inline constexpr const char* kLatencyWaiting = "outline";

LatencyChipLook latencyChipLook(const std::optional<ProbeProgress>& progress);

}  // namespace app
