#pragma once
// What the tunnel is doing. The host sends it as text on the core and status
// channels; OstrelChannel reads that text into this enum once, and it becomes
// text again only where it leaves App's logic (a log line, a label).
//
//   if (ostrel->status() == app::TunnelStatus::Started) ...
//   StatusOrb { status: TunnelStatus.Started }   // QML, import Kestrune.Vpn
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <string_view>

namespace app {
namespace tunnel {
Q_NAMESPACE
QML_NAMED_ELEMENT(TunnelStatus)

enum class TunnelStatus {
    Stopped,
    Starting,
    Started,
    Stopping,
    Invalid,
    // The host's "UNKNOWN", and any text that names no status.
    Unknown,
};
Q_ENUM_NS(TunnelStatus)
}  // namespace tunnel

using tunnel::TunnelStatus;

// The status a channel text names, read regardless of case. Any other text,
// the empty one included, is Unknown and logged the first time it arrives.
TunnelStatus tunnelStatusFromText(std::string_view text);

// The channel's text of a status: "STARTED", "STOPPED", ...; "UNKNOWN" for Unknown.
std::string_view tunnelStatusText(TunnelStatus status);

}  // namespace app
