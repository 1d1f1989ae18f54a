// The devices page in the app's real QML against the development backend: the
// count against the limit, the cards, the details dialog with its masked serial
// and copy, a removal that reloads, the error and empty views, and pictures.
#include "tests/app/screens/account/account_view_fixture.h"

namespace accountview {
namespace {

class DevicesPage : public AccountViewFixture {
protected:
    void addDevice(const std::string& userId, const std::string& serial, const std::string& system) {
        backend->withState([&](devbackend::State& s) {
            devbackend::Device d;
            d.id = std::to_string(s.nextNumber());
            d.name = "Phone " + serial;
            d.serial = serial;
            d.system = system;
            d.createdAt = d.updatedAt = "2026-03-04T05:06:07Z";
            s.userById(userId)->devices.push_back(d);
            return 0;
        });
    }
    void openPage() {
        push("/device", "page-devices");
        ASSERT_TRUE(waitUntil([&] { return !api()->loading() && textOf("devices-count") != "0 / 10"; }));
        // The cards' entrance has run.
        ASSERT_TRUE(waitUntil([&] { return item("page-devices")->property("stagger").toDouble() >= 1; }));
        nextFrame();
    }
    // The card at `index`, once the stagger has let it in.
    QString cardText(int index, const QString& part) {
        QQuickItem* card = item(QString("device-card-%1").arg(index));
        QQuickItem* text = card ? testsupport::findShownItem(card, part) : nullptr;
        return text ? text->property("text").toString() : QString("<none>");
    }
};

TEST_F(DevicesPage, CardsDetailsCopyAndRemoval) {
    const std::string id = signedIn("deviceuser1", "");
    addDevice(id, "IPHONE-123456789", "iOS 17.2");
    openPage();

    // This computer's record first, in the backend's order, against the plan's limit.
    EXPECT_EQ(textOf("devices-count"), "2 / 5");
    EXPECT_EQ(cardText(0, "device-card-name"), "Mac14,2");
    EXPECT_EQ(cardText(1, "device-card-name"), "Phone IPHONE-123456789");
    // A system text that only contains ios is shown as it came.
    EXPECT_EQ(cardText(1, "device-card-system"), "iOS 17.2");

    click("device-card-1");
    ASSERT_TRUE(waitUntil([&] { return shown("device-details-serial"); }));
    EXPECT_EQ(textOf("device-details-serial"), QString::fromUtf8("IPHO\u2022\u2022\u2022\u20226789"));
    EXPECT_EQ(item("device-details-created")->property("value").toString(), "2026-03-04T05:06:07.000Z");
    click("device-details-copy");
    EXPECT_EQ(clipboard(), "IPHONE-123456789");
    EXPECT_EQ(toast(), "Copied to clipboard");

    // The dialog is the confirmation: the removal closes it and the list reloads.
    click("device-details-remove");
    ASSERT_TRUE(waitUntil([&] { return textOf("devices-count") == "1 / 5"; }));
    EXPECT_TRUE(waitUntil([&] { return !shown("device-details-serial"); }));
    EXPECT_TRUE(waitUntil([&] { return toast() == "Device removed successfully"; }));
    const auto sent = backend->requestsTo("DELETE /device/{serial}");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.back().path, "/v1/device/IPHONE-123456789");
}

TEST_F(DevicesPage, AFailedRemovalShowsTheErrorViewAndRetryReloads) {
    const std::string id = signedIn("deviceuser2", "");
    addDevice(id, "TABLET-1", "android");
    openPage();
    backend->script("DELETE /device/{serial}", Answer::envelope(500, "Removal is down").status(500), "", 1);

    click("device-card-1");
    ASSERT_TRUE(waitUntil([&] { return shown("device-details-remove"); }));
    click("device-details-remove");
    ASSERT_TRUE(waitUntil([&] { return shown("devices-error"); }));
    EXPECT_EQ(textOf("devices-error-text"), "Removal is down");
    EXPECT_FALSE(shown("devices-list"));
    EXPECT_EQ(textOf("devices-count"), "2 / 5");

    // The closed sheet is gone before the page takes taps again.
    ASSERT_TRUE(waitUntil([&] { return item("device-details-remove") == nullptr; }));
    click("devices-retry");
    ASSERT_TRUE(waitUntil([&] { return shown("devices-list") && !api()->loading(); }));
    EXPECT_FALSE(shown("devices-error"));
}

TEST_F(DevicesPage, AnEmptyListShowsTheEmptyView) {
    signedIn("deviceuser3", "");
    backend->script("POST /device",
                    Answer::envelope(0, "ok", {{"devices", base::Json::array()}, {"device_limit", 3}}), "",
                    1);
    push("/device", "page-devices");
    ASSERT_TRUE(waitUntil([&] { return shown("devices-empty") && !api()->loading(); }));
    EXPECT_EQ(textOf("devices-count"), "0 / 3");
    EXPECT_FALSE(shown("devices-list"));
}

TEST_F(DevicesPage, Screenshots) {
    const std::string id = signedIn("deviceuser4", "");
    addDevice(id, "IPHONE-123456789", "ios");
    addDevice(id, "WIN-PC-0001", "windows");
    openPage();
    for (const app::ThemeMode mode : {app::ThemeMode::light, app::ThemeMode::dark}) {
        theme(mode);
        picture("devices", mode == app::ThemeMode::dark ? "dark" : "light", "devices");
    }
    // The page built again in a right-to-left language, with a device's details open.
    language("ar");
    router()->pop();
    ASSERT_TRUE(waitUntil([&] { return !item("page-devices"); }));
    openPage();
    EXPECT_EQ(textOf("devices-count"), "3 / 5");
    picture("devices", "rtl", "devices");
    click("device-card-1");
    // Done sliding in: a picture of a sheet on its way shows only the dimmed page.
    ASSERT_TRUE(waitUntil([&] {
        QObject* sheet = window()->findChild<QObject*>(QStringLiteral("device-details-dialog"));
        return shown("device-details-serial") && sheet && sheet->property("opened").toBool();
    }));
    nextFrame();
    picture("devices", "rtl", "details");
}

}  // namespace
}  // namespace accountview
