#pragma once
// What the host shows outside App: informational notices over its window and
// pages of System Settings opened by URL. Behind interfaces, so tests record
// them instead of opening windows or asking the OS.
#include <memory>
#include <string>

namespace host {

class UserNotifier {
public:
    virtual ~UserNotifier() = default;
    // An informational notice with one "OK" button over the key window, else the
    // application's first window; nothing waits for it. False when there is no
    // window to show it on.
    virtual bool presentNotice(const std::string& title, const std::string& message) = 0;
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the text is not a URL or nothing could open it.
    virtual bool openUrl(const std::string& url) = 0;
};

// The notice as a small Qt Quick window, a sheet of the host's window.
class QtUserNotifier : public UserNotifier {
public:
    bool presentNotice(const std::string& title, const std::string& message) override;
};

// Hands the URL to the desktop.
class SystemUrlOpener : public UrlOpener {
public:
    bool openUrl(const std::string& url) override;
};

// The pieces of the desktop the bridge uses.
struct Desktop {
    std::shared_ptr<UserNotifier> notifier;
    std::shared_ptr<UrlOpener> urls;
    // macOS 15 and later keep network extensions on a page of their own.
    bool extensionsSettingsPage = false;

    static Desktop system();
};

}  // namespace host
