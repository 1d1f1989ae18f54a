#pragma once
// The URL launcher: asks whether a URL can be opened and opens it in an
// external application. Only web addresses (http, https) and the share
// channels' app links (whatsapp, tg, weixin) are handed on; any other scheme, a
// URL without a host, or one holding a blank or a control character is refused
// before anything runs. The desktop launcher starts the
// system's opener with the URL as its one argument, never through a shell.
// Tests install the fake.
#include <QCoro/QCoroTask>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An http, https or share-channel URL with a host and nothing a command line could misread.
bool isLaunchableUrl(std::string_view url);

class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    virtual QCoro::Task<bool> canLaunch(std::string url) = 0;
    // True when the opener was started.
    virtual QCoro::Task<bool> launch(std::string url) = 0;
};

// The process's launcher: the desktop one unless a test set another.
UrlLauncher& urlLauncher();
void setUrlLauncher(std::shared_ptr<UrlLauncher> launcher);

// Opens through "xdg-open" (or the program given) with the URL as its only argument.
class DesktopUrlLauncher : public UrlLauncher {
public:
    explicit DesktopUrlLauncher(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
    QCoro::Task<bool> canLaunch(std::string url) override;
    QCoro::Task<bool> launch(std::string url) override;

private:
    std::string opener_;
};

// Development runs driven by a test: opens nothing and appends each URL it is
// asked to open as one line of `file`, so the run never starts a browser.
class RecordingUrlLauncher : public UrlLauncher {
public:
    explicit RecordingUrlLauncher(std::string file) : file_(std::move(file)) {}
    QCoro::Task<bool> canLaunch(std::string url) override;
    // True when the URL was written down.
    QCoro::Task<bool> launch(std::string url) override;

private:
    std::string file_;
};

// Answers as told and records what it was asked to open.
class FakeUrlLauncher : public UrlLauncher {
public:
    QCoro::Task<bool> canLaunch(std::string url) override;
    QCoro::Task<bool> launch(std::string url) override;

    bool canOpen = true;
    bool opens = true;
    std::vector<std::string> asked;
    std::vector<std::string> opened;
};

}  // namespace platform
