// The core's callback record: log forwarding, fixed answers and the monitor.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "extension/file_logger/file_logger.h"
#include "extension/packet_tunnel_provider.h"
#include "extension/service_platform_interface.h"
#include "platform/netext/fake_provider_system.h"
#include "platform/system/path_monitor/fake_path_monitor.h"

namespace {

using base::Json;
using namespace platform::netext;
using extension::PacketTunnelProvider;
using extension::ServicePlatformInterface;

// The smallest provider that can be handed to the interface: it answers start and stop at once and
// does nothing else.
class BareProvider final : public TunnelProvider {
public:
    void startTunnel(Json, StartCompletion completion) override { completion(std::nullopt); }
    void stopTunnel(StopReason, Done completion) override { completion(); }
};

class PlatformInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        container_ = dir_.path().toStdString();
        // The container path is captured by value. With both versions left out no version line is
        // written, so texts() holds only what a test logs.
        extension::FileLogger::install(
            {[c = container_] { return std::optional(c); }, std::nullopt, std::nullopt});
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        // In "[00:00:00.000] [I] a" the mark "] [I] " begins at 13 and is 6 long, so the text
        // starts at 19. This suits only lines logged at level I.
        for (const auto& line : extension::FileLogger::relaySince(0).lines)
            out.push_back(line.substr(line.find("] [I] ") + 6));
        return out;
    }

    QTemporaryDir dir_;
    std::filesystem::path container_;
    BareProvider provider_;
    platform::FakePathMonitors monitors_;
};

TEST(VerboseEngineLines, DebugAndTraceAfterAnOptionalColourCode) {
    // The level word must come first, apart from one colour code, and in capitals: "INFO DEBUG"
    // and a leading blank are both not verbose.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"DEBUG dns: query", true},
        {"TRACE conn", true},
        {"\x1B[36mTRACE x", true},
        {"\x1B[36mDEBUG", true},
        {"\x1B[36mINFO x", false},
        {"INFO DEBUG", false},
        {"debug lower case", false},
        {" DEBUG leading blank", false},
        {"\x1B[DEBUG x", true},
        {"\x1B[31;1mWARN x", false},
        {"", false},
    };
    for (const auto& [line, verbose] : cases)
        EXPECT_EQ(PacketTunnelProvider::isVerboseEngineLine(line), verbose) << line;
}

TEST_F(PlatformInterfaceTest, RecordCarriesTheFixedAnswers) {
    // No monitor factory is needed here, since this test never starts a monitor.
    auto spi = ServicePlatformInterface::create(&provider_, nullptr);
    const PlatformInterface& r = *spi->record();
    EXPECT_EQ(r.underNetworkExtension, 1);
    EXPECT_EQ(r.includeAllNetworks, 0);
    EXPECT_EQ(r.useProcFS, 0);
    EXPECT_EQ(r.usePlatformAutoDetectInterfaceControl, 1);
    EXPECT_EQ(r.findConnectionOwner(6, "10.0.0.1", 1, "10.0.0.2", 2), -1);
    EXPECT_EQ(r.packageNameByUid(0), nullptr);
    EXPECT_EQ(r.uidByPackageName("x"), -1);
    EXPECT_EQ(r.autoDetectInterfaceControl(5), 0);
    EXPECT_EQ(r.readWifiState(), nullptr);
    // These two return nothing to compare; the test only shows that they can be called.
    r.sendNotification("n");
    r.clearDnsCache();
    EXPECT_EQ(r.getInterfaces, nullptr);
}

TEST_F(PlatformInterfaceTest, CoreLogIsFilteredAndSplit) {
    auto spi = ServicePlatformInterface::create(&provider_, nullptr);
    const auto writeLog = spi->record()->writeLog;
    // The filter works on each line after the split, so the DEBUG line goes and the INFO line of
    // the same call stays.
    writeLog("DEBUG first line\nINFO second line");
    writeLog("\x1B[36mTRACE hidden");
    writeLog("\x1B[36mINFO shown [colour]");
    // Lines of nothing but blanks leave no entry in the log.
    writeLog("  \n\r\n\t ");
    // The bytes E2 80 A8 are the Unicode line separator, so b and c become two lines. The literal
    // is broken in two because the letter c would otherwise be read as part of the hex escape.
    writeLog(
        "a\r\nb\xE2\x80\xA8"
        "c");
    // A null text is ignored.
    writeLog(nullptr);
    EXPECT_EQ(texts(), (std::vector<std::string>{"INFO second line", "INFO shown", "a", "b", "c"}));

    spi->detachProvider();
    writeLog("INFO after the provider went");
    // The count is still the five lines from before, so the line was dropped once the provider was
    // detached.
    EXPECT_EQ(texts().size(), 5u);
}

TEST_F(PlatformInterfaceTest, MonitorIsReplacedStoppedAndGoesWithTheObject) {
    auto spi = ServicePlatformInterface::create(&provider_, monitors_.factory());
    const PlatformInterface* record = spi->record();
    EXPECT_EQ(record->startInterfaceMonitor(7), 0);
    EXPECT_EQ(monitors_.running(), 1);
    // A second start replaces the first monitor: only one reports.
    EXPECT_EQ(record->startInterfaceMonitor(7), 0);
    // Two were made but one runs, which shows that the first was stopped and not merely forgotten.
    EXPECT_EQ(monitors_.created(), 2);
    EXPECT_EQ(monitors_.running(), 1);
    EXPECT_EQ(record->stopInterfaceMonitor(7), 0);
    EXPECT_EQ(monitors_.running(), 0);
    // Stopping with no monitor running is answered with 0 as well.
    EXPECT_EQ(record->stopInterfaceMonitor(7), 0);

    EXPECT_EQ(record->startInterfaceMonitor(8), 0);
    EXPECT_EQ(monitors_.running(), 1);
    // The callbacks are copied because spi->record() must not be read after the reset below.
    const PlatformInterface callbacks = *record;  // the record goes with its object
    // The monitor is still running here, so the object's end has to stop it.
    spi.reset();
    EXPECT_EQ(monitors_.running(), 0);

    // With no current object the callbacks answer -1 and log nothing.
    EXPECT_EQ(ServicePlatformInterface::current(), nullptr);
    EXPECT_EQ(callbacks.startInterfaceMonitor(8), -1);
    EXPECT_EQ(callbacks.stopInterfaceMonitor(8), -1);
    callbacks.writeLog("INFO nobody listens");
    EXPECT_TRUE(texts().empty());
}

TEST_F(PlatformInterfaceTest, ANewerObjectTakesOverTheCallbacks) {
    auto first = ServicePlatformInterface::create(&provider_, monitors_.factory());
    auto second = ServicePlatformInterface::create(&provider_, monitors_.factory());
    // The callbacks take no object argument; they act on the current object, which is now the
    // second.
    EXPECT_EQ(ServicePlatformInterface::current(), second);
    // The text is logged although it came through the first object's record.
    first->record()->writeLog("INFO through the first record");
    second->detachProvider();
    // The first object still has its provider, but the call goes to the second, which has lost its
    // own.
    first->record()->writeLog("INFO dropped: the current object has no provider");
    EXPECT_EQ(texts(), std::vector<std::string>{"INFO through the first record"});
}

}  // namespace
