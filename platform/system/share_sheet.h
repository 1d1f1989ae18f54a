#pragma once
// The system share sheet: hands a text to the user's choice of application. It
// answers whether the text was shared, the user dismissed the sheet, the
// system cannot tell, or the sheet could not be shown. The desktop stand-in has
// no sheet of its own: it puts the text on the clipboard and cannot tell what
// the user does with it. Tests install the fake.
#include <QCoro/QCoroTask>
#include <QRect>

#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class ShareOutcome { shared, dismissed, unknown, failed };

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // `anchor`: where the sheet points from, in screen coordinates.
    virtual QCoro::Task<ShareOutcome> share(std::string text, QRect anchor) = 0;
};

// The process's share sheet: the desktop one unless a test set another.
ShareSheet& shareSheet();
void setShareSheet(std::shared_ptr<ShareSheet> sheet);

class ClipboardShareSheet : public ShareSheet {
public:
    QCoro::Task<ShareOutcome> share(std::string text, QRect anchor) override;
};

// Answers as told and records what it was handed.
class FakeShareSheet : public ShareSheet {
public:
    QCoro::Task<ShareOutcome> share(std::string text, QRect anchor) override;

    ShareOutcome outcome = ShareOutcome::shared;
    std::vector<std::string> texts;
    std::vector<QRect> anchors;
};

}  // namespace platform
