#pragma once
// The session fields that start-up restores from the preference store. The API
// service owns them; start-up reaches them only through this interface.
#include <memory>
#include <optional>
#include <string>

#include "base/json.h"

namespace platform {
class PreferenceStore;
}

namespace app {

class SessionHolder {
public:
    virtual ~SessionHolder() = default;

    virtual platform::PreferenceStore* sessionStorage() const = 0;
    virtual void setSessionStorage(std::shared_ptr<platform::PreferenceStore> storage) = 0;

    virtual const std::optional<std::string>& sessionToken() const = 0;
    virtual void setSessionToken(std::optional<std::string> token) = 0;
    virtual const std::optional<std::string>& currentDeviceId() const = 0;
    virtual void setCurrentDeviceId(std::optional<std::string> id) = 0;
    virtual bool hasCurrentUser() const = 0;
    // currentUser and restoredUser = user, restoredAtLaunch = true.
    virtual void restoreUser(base::Json user) = 0;
    // Hands the session token to the request core.
    virtual void applySessionToken() = 0;
    // Stores the list of device maps and publishes it to the devices' listeners.
    virtual void setDeviceList(base::Json devices) = 0;
    virtual void setBonusStatus(base::Json status) = 0;
};

// The plain holder used until the API service takes these fields over.
class BasicSessionHolder : public SessionHolder {
public:
    platform::PreferenceStore* sessionStorage() const override { return storage_.get(); }
    void setSessionStorage(std::shared_ptr<platform::PreferenceStore> storage) override {
        storage_ = std::move(storage);
    }
    const std::optional<std::string>& sessionToken() const override { return sessionToken_; }
    void setSessionToken(std::optional<std::string> token) override { sessionToken_ = std::move(token); }
    const std::optional<std::string>& currentDeviceId() const override { return currentDeviceId_; }
    void setCurrentDeviceId(std::optional<std::string> id) override { currentDeviceId_ = std::move(id); }
    bool hasCurrentUser() const override { return currentUser_.has_value(); }
    void restoreUser(base::Json user) override;
    void applySessionToken() override;
    void setDeviceList(base::Json devices) override;
    void setBonusStatus(base::Json status) override { bonusStatus_ = std::move(status); }

    const std::optional<base::Json>& currentUser() const { return currentUser_; }
    const std::optional<base::Json>& restoredUser() const { return restoredUser_; }
    bool restoredAtLaunch() const { return restoredAtLaunch_; }
    const base::Json& deviceList() const { return deviceList_; }
    const base::Json& bonusStatus() const { return bonusStatus_; }
    int devicesPublished() const { return devicesPublished_; }

private:
    std::shared_ptr<platform::PreferenceStore> storage_;
    std::optional<std::string> sessionToken_;
    std::optional<std::string> currentDeviceId_;
    std::optional<base::Json> currentUser_;
    std::optional<base::Json> restoredUser_;
    bool restoredAtLaunch_ = false;
    base::Json deviceList_ = base::Json::array();
    base::Json bonusStatus_ = base::Json::object();
    int devicesPublished_ = 0;
};

}  // namespace app
