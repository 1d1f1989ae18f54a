// The device list against the development backend: the load with the limit and
// its fallbacks, the removal that reloads, and serials that must stay one path
// segment.
#include "tests/app/screens/account/account_ops_fixture.h"

namespace accountops {
namespace {

class DeviceOperationsTest : public AccountOpsFixture {};

TEST_F(DeviceOperationsTest, LoadTakesTheListAndAPositiveLimit) {
    const std::string id = signedIn("firstuser1", "");
    addBackendDevice(id, "PHONE-1");
    EXPECT_EQ(deviceLimit(), 10);

    settle(devices->loadDevices());
    EXPECT_EQ(serials(), (std::vector<std::string>{"GUID-1234", "PHONE-1"}));
    EXPECT_EQ(deviceLimit(), 5);
    EXPECT_FALSE(api->loading());
    EXPECT_FALSE(api->lastError());
    // The list is kept for the next start.
    EXPECT_EQ(base::parseJson(prefs()->getText("user_devices").value_or("")).value(),
              areas.account->state().devices);

    // What a later answer carries as its limit.
    struct Case {
        const char* name;
        base::Json data;
        std::int64_t limit;
        std::size_t count;
    };
    const base::Json one = base::Json::array({{{"id", "9"}, {"serial", "S9"}, {"system", "linux"}}});
    const Case cases[] = {
        {"text of a number", {{"devices", one}, {"device_limit", "7"}}, 7, 1},
        {"zero keeps", {{"devices", one}, {"device_limit", 0}}, 7, 1},
        {"not a number keeps", {{"devices", one}, {"device_limit", "many"}}, 7, 1},
        {"bare list keeps", one, 7, 1},
        {"no devices key", {{"device_limit", 3}}, 3, 0},
    };
    for (const Case& c : cases) {
        backend->script("POST /device", Answer::envelope(0, "ok", c.data), "", 1);
        settle(devices->loadDevices());
        EXPECT_EQ(deviceLimit(), c.limit) << c.name;
        EXPECT_EQ(areas.account->state().devices.size(), c.count) << c.name;
        EXPECT_FALSE(api->lastError()) << c.name;
    }
}

TEST_F(DeviceOperationsTest, RefusalsFallBackOnTheHeldList) {
    signedIn("firstuser1", "");
    settle(devices->loadDevices());
    ASSERT_EQ(serials().size(), 1u);

    // Rate limited with a held list: the list stays and the refusal is reported.
    backend->script("POST /device", Answer::envelope(429, "Too many requests").status(429), "", 1);
    settle(devices->loadDevices());
    EXPECT_EQ(serials(), (std::vector<std::string>{"GUID-1234"}));
    EXPECT_EQ(lastError(), "Rate limit exceeded. Using cached data.");

    // Another refusal keeps the backend's code and message; the next load clears it.
    backend->script("POST /device", Answer::envelope(503, "Maintenance").status(503), "", 1);
    settle(devices->loadDevices());
    EXPECT_EQ(lastError(), "Maintenance");
    EXPECT_EQ(serials().size(), 1u);
    settle(devices->loadDevices());
    EXPECT_FALSE(api->lastError());
}

TEST_F(DeviceOperationsTest, NothingHeldGivesAnEmptyListWithoutAnError) {
    signedIn("firstuser1", "");
    // Rate limited before any list is held: no error, an empty list.
    service().storeDeviceList(base::Json::array());
    backend->script("POST /device", Answer::envelope(429, "rate limit").status(429), "", 1);
    settle(devices->loadDevices());
    EXPECT_TRUE(areas.account->state().devices.empty());
    EXPECT_FALSE(api->lastError());

    // Signed out: the held list answers and nothing is sent.
    finish(api->logout(true));
    service().storeDeviceList(base::Json::array({{{"serial", "OLD"}}}));
    const auto before = requestsTo("POST /device");
    settle(devices->loadDevices());
    EXPECT_EQ(requestsTo("POST /device"), before);
    EXPECT_EQ(serials(), (std::vector<std::string>{"OLD"}));
}

TEST_F(DeviceOperationsTest, RemovalDropsEveryEntryOfTheSerialAndReloads) {
    const std::string id = signedIn("firstuser1", "");
    addBackendDevice(id, "PHONE-1");
    settle(devices->loadDevices());
    ASSERT_EQ(serials().size(), 2u);

    EXPECT_TRUE(settle(devices->removeDevice("PHONE-1")));
    EXPECT_EQ(serials(), (std::vector<std::string>{"GUID-1234"}));
    EXPECT_EQ(requestsTo("DELETE /device/{serial}"), 1u);
    EXPECT_EQ(requestsTo("POST /device"), 2u);

    // A refusal leaves the list and names the reason.
    EXPECT_FALSE(settle(devices->removeDevice("NOT-THERE")));
    EXPECT_EQ(lastError(), "Device not found");
    EXPECT_EQ(serials(), (std::vector<std::string>{"GUID-1234"}));

    // Two entries of one serial both go from the local list.
    service().storeDeviceList(
        base::Json::array({{{"serial", "TWIN"}}, {{"serial", "TWIN"}}, {{"serial", "GUID-1234"}}}));
    backend->script("DELETE /device/{serial}", Answer::envelope(0, "gone"), "", 1);
    std::vector<base::Json> pushed;
    QObject::connect(&service(), &app::ApiService::devicesStream,
                     [&](const base::Json& d) { pushed.push_back(d); });
    EXPECT_TRUE(settle(devices->removeDevice("TWIN")));
    ASSERT_FALSE(pushed.empty());
    // The shrunk list is published before the reload's.
    EXPECT_EQ(pushed.front(), base::Json::array({{{"serial", "GUID-1234"}}}));
}

TEST_F(DeviceOperationsTest, SerialsReachTheBackendAsOneSegment) {
    const std::string id = signedIn("firstuser1", "");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a/b", "/v1/device/a%2Fb"},
        {"q?x=1", "/v1/device/q%3Fx%3D1"},
        {"h#frag", "/v1/device/h%23frag"},
        {"../up", "/v1/device/..%2Fup"},
    };
    for (const auto& [serial, path] : cases) {
        addBackendDevice(id, serial);
        EXPECT_TRUE(settle(devices->removeDevice(serial))) << serial << ": " << lastError();
        const auto sent = backend->requestsTo("DELETE /device/{serial}");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().path, path);
    }
    // A serial that would name another route is refused unsent.
    const auto before = requestsTo("DELETE /device/{serial}");
    for (const char* serial : {"", ".", ".."}) {
        EXPECT_FALSE(settle(devices->removeDevice(serial))) << serial;
        EXPECT_EQ(lastError(), "Invalid path parameter");
    }
    EXPECT_EQ(requestsTo("DELETE /device/{serial}"), before);
}

}  // namespace
}  // namespace accountops
