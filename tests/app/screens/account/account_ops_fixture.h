#pragma once
// The account area's operations over the real HTTP stack against the
// development backend: a signed-in session, the API provider over it, the
// device operations and the logout and deletion operations installed.
#include "app/api/provider/api_provider.h"
#include "app/entry/area_objects.h"
#include "app/foundation/tap_throttle.h"
#include "app/screens/account/account_data.h"
#include "app/screens/account/devices/device_operations.h"
#include "app/screens/account/user/account_removal.h"
#include "app/screens/wallet/wallet_data.h"
#include "tests/app/api/session/account_fixture.h"

namespace accountops {

using namespace std::chrono_literals;
using devbackend::Answer;
using testsupport::waitUntil;

class AccountOpsFixture : public accounttest::AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        app::resetTapThrottle();
        service().setAuthDeviceInfo(app::deviceInfoJson(app::collectDeviceInfo()));
        api = std::make_unique<app::ApiProvider>(&service());
        areaHolder = std::make_unique<QObject>();
        areas = app::makeAreaObjects(service(), api.get(), nullptr, {}, areaHolder.get());
        devices = std::make_unique<app::DeviceOperations>(&service(), api.get(), areas.account);
        removal = std::make_unique<app::AccountRemoval>(&service(), api.get());
        api->setLogoutSession(removal->logoutSessionHook());
    }
    void TearDown() override {
        removal.reset();
        devices.reset();
        api.reset();
        areaHolder.reset();
        AccountFixture::TearDown();
    }

    // Signs in as a new backend user (bound to this Mac's serial); its id.
    std::string signedIn(const std::string& username, const std::string& email,
                         const std::string& password = "secret-1") {
        std::string id = backendUser(username, email, password);
        const base::Json answer = signIn(email.empty() ? username : email, password);
        EXPECT_EQ(answer.value("code", -1), 0) << answer.dump();
        return id;
    }
    // Adds a device record to a backend user.
    void addBackendDevice(const std::string& userId, const std::string& serial,
                          const std::string& system = "ios 17") {
        backend->withState([&](devbackend::State& s) {
            devbackend::Device d;
            d.id = std::to_string(s.nextNumber());
            d.name = "Phone " + serial;
            d.serial = serial;
            d.system = system;
            d.createdAt = d.updatedAt = devbackend::isoNow();
            s.userById(userId)->devices.push_back(d);
            return 0;
        });
    }
    std::vector<std::string> serials() const {
        std::vector<std::string> out;
        for (const auto& d : areas.account->state().devices) out.push_back(d.value("serial", ""));
        return out;
    }
    std::int64_t deviceLimit() const { return areas.account->state().deviceLimitOrDefault(); }
    std::string lastError() const { return api->lastError().value_or(""); }

    // Real time for the backend's answers, and the virtual clock moving no
    // faster than real time for the operations' own short waits.
    void passTime(const std::function<bool()>& done, int rounds = 400) {
        for (int i = 0; i < rounds && !done(); ++i) {
            if (waitUntil(done, 50ms)) return;
            time_.advance(50ms);
        }
    }
    template <typename T>
    T settle(QCoro::Task<T> task) {
        base::Shared<T> shared(std::move(task));
        passTime([&] { return shared.done(); });
        EXPECT_TRUE(shared.done());
        if (!shared.done()) throw std::runtime_error("the operation did not finish");
        shared.rethrowIfFailed();
        if constexpr (!std::is_void_v<T>) return *shared.peek();
    }

    std::unique_ptr<app::ApiProvider> api;
    std::unique_ptr<QObject> areaHolder;
    app::AreaObjects areas;
    std::unique_ptr<app::DeviceOperations> devices;
    std::unique_ptr<app::AccountRemoval> removal;
};

}  // namespace accountops
