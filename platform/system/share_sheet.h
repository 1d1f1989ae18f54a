#pragma once
// The system share sheet: hands a text to the user's choice of application. It
// answers whether the text was shared, the user dismissed the sheet, the
// system cannot tell, or the sheet could not be shown. The desktop stand-in has
// no sheet of its own: it puts the text on the clipboard and cannot tell what
// the user does with it. Files go with a text: the desktop stand-in writes them
// into a folder (the user's downloads) and answers where they went, so App can
// say what was handed over. Tests install the fake.
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QRect>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class ShareOutcome { shared, dismissed, unknown, failed };

struct ShareFile {
    QByteArray bytes;
    std::string mimeType;  // "image/png"
    std::string name;      // a file name without folders
};

struct FileShareResult {
    ShareOutcome outcome = ShareOutcome::unknown;
    std::vector<std::string> savedPaths;  // where a stand-in put the files
    std::string error;                    // with `failed`
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // `anchor`: where the sheet points from, in screen coordinates.
    virtual QCoro::Task<ShareOutcome> share(std::string text, QRect anchor) = 0;
    virtual QCoro::Task<FileShareResult> shareFiles(std::string text, std::vector<ShareFile> files,
                                                    QRect anchor) = 0;
};

// The process's share sheet: the desktop one unless a test set another.
ShareSheet& shareSheet();
void setShareSheet(std::shared_ptr<ShareSheet> sheet);

class ClipboardShareSheet : public ShareSheet {
public:
    // `folder`: where files go; empty: the user's downloads folder.
    explicit ClipboardShareSheet(QString folder = {});
    QCoro::Task<ShareOutcome> share(std::string text, QRect anchor) override;
    QCoro::Task<FileShareResult> shareFiles(std::string text, std::vector<ShareFile> files,
                                            QRect anchor) override;

private:
    QString folder_;
};

// Answers as told and records what it was handed.
class FakeShareSheet : public ShareSheet {
public:
    QCoro::Task<ShareOutcome> share(std::string text, QRect anchor) override;
    QCoro::Task<FileShareResult> shareFiles(std::string text, std::vector<ShareFile> files,
                                            QRect anchor) override;

    ShareOutcome outcome = ShareOutcome::shared;
    std::vector<std::string> texts;
    std::vector<QRect> anchors;
    std::vector<std::vector<ShareFile>> files;  // one entry per share, empty for a text
};

}  // namespace platform
