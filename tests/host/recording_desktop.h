#pragma once
// The desktop of the bridge tests: notices and opened URLs are recorded, no
// window is shown and nothing is asked of the OS.
#include <memory>
#include <string>
#include <vector>

#include "host/sysext_notices.h"
#include "host/user_notifier.h"

namespace testsupport {

struct RecordingNotifier : host::UserNotifier {
    std::vector<host::Notice> notices;
    bool hasWindow = true;
    bool presentNotice(const std::string& title, const std::string& message) override {
        if (!hasWindow) return false;
        notices.push_back({title, message});
        return true;
    }
};

struct RecordingUrlOpener : host::UrlOpener {
    std::vector<std::string> urls;
    bool openUrl(const std::string& url) override {
        urls.push_back(url);
        return true;
    }
};

struct RecordingDesktop {
    std::shared_ptr<RecordingNotifier> notifier = std::make_shared<RecordingNotifier>();
    std::shared_ptr<RecordingUrlOpener> urls = std::make_shared<RecordingUrlOpener>();
    bool extensionsSettingsPage = true;
    host::Desktop desktop() const { return {notifier, urls, extensionsSettingsPage}; }
};

}  // namespace testsupport
