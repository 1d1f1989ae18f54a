#pragma once
// The clipboard: App puts texts on it. Tests install the fake.
#include <QCoro/QCoroTask>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Whether the text is on the clipboard now.
    virtual QCoro::Task<bool> setText(std::string text) = 0;
};

// The process's clipboard: the system one unless a test set another.
Clipboard& clipboard();
void setClipboard(std::shared_ptr<Clipboard> clipboard);

class SystemClipboard : public Clipboard {
public:
    QCoro::Task<bool> setText(std::string text) override;
};

class FakeClipboard : public Clipboard {
public:
    QCoro::Task<bool> setText(std::string text) override;
    std::vector<std::string> texts;
};

}  // namespace platform
