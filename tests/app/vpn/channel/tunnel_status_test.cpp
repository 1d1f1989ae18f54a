// The one mapping between the host's status texts and TunnelStatus.
#include "app/vpn/channel/tunnel_status.h"

#include <gtest/gtest.h>

#include <string>

#include "base/log.h"

namespace {

using app::TunnelStatus;

// Reading ignores case but not white space: "started" is Started, while "STARTED " with a trailing
// blank is Unknown. A text that is not recognised therefore does not come back as itself but as
// "UNKNOWN".
TEST(TunnelStatusText, EachTextReadsAsItsStatusAndBack) {
    struct Case {
        const char* text;
        TunnelStatus status;
        const char* back;  // the text the status goes out as
    } cases[] = {
        {"STOPPED", TunnelStatus::Stopped, "STOPPED"}, {"STARTING", TunnelStatus::Starting, "STARTING"},
        {"STARTED", TunnelStatus::Started, "STARTED"}, {"STOPPING", TunnelStatus::Stopping, "STOPPING"},
        {"INVALID", TunnelStatus::Invalid, "INVALID"}, {"UNKNOWN", TunnelStatus::Unknown, "UNKNOWN"},
        {"started", TunnelStatus::Started, "STARTED"}, {"PAUSED", TunnelStatus::Unknown, "UNKNOWN"},
        {"", TunnelStatus::Unknown, "UNKNOWN"},        {"STARTED ", TunnelStatus::Unknown, "UNKNOWN"},
    };
    for (const Case& c : cases) {
        const TunnelStatus read = app::tunnelStatusFromText(c.text);
        EXPECT_EQ(read, c.status) << '"' << c.text << '"';
        EXPECT_EQ(app::tunnelStatusText(read), c.back) << '"' << c.text << '"';
    }
}

// Three reads of the same strange text leave one record. "UNKNOWN" is a proper status text and
// adds none. No other test here reads "REASSERTING", so its one record cannot have been used up
// earlier.
TEST(TunnelStatusText, AnUnknownTextIsLoggedOnceWithTheText) {
    base::LogCapture log;
    for (int i = 0; i < 3; ++i) app::tunnelStatusFromText("REASSERTING");
    app::tunnelStatusFromText("UNKNOWN");
    app::tunnelStatusFromText("STARTED");
    EXPECT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.count("Unknown tunnel status: \"REASSERTING\""), 1u);
}

}  // namespace
