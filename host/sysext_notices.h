#pragma once
// The notices of the system-extension activation, in English and Chinese.
// `vpnName` is the VPN's display name, `extensionName` the extension's and
// `appBundleName` the application bundle's folder name.
#include <string>

namespace host {

struct Notice {
    std::string title;
    std::string message;
    bool operator==(const Notice&) const = default;
};

Notice approvalNotice(const std::string& vpnName, const std::string& extensionName);
Notice restartNotice(const std::string& vpnName);
Notice moveNotice(const std::string& vpnName, const std::string& appBundleName);

}  // namespace host
