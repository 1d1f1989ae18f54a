/*
 * Hands texts and files over through one process-wide sheet, which is created on first use unless
 * one was installed before. The clipboard sheet writes files under cleaned names first and sets
 * the clipboard last, so a failed write leaves the clipboard as it was. The fake only records its
 * arguments and answers with the outcome it was given.
 */
#include "platform/system/share_sheet.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {

std::shared_ptr<ShareSheet>& installed() {
    static std::shared_ptr<ShareSheet> sheet;
    return sheet;
}

}  // namespace

ShareSheet& shareSheet() {
    auto& sheet = installed();
    if (!sheet) sheet = std::make_shared<ClipboardShareSheet>();
    return *sheet;
}

// Null is allowed: the next shareSheet() then creates a clipboard sheet. The slot gives up its
// share of the old sheet, so a reference taken earlier may no longer be valid.
void setShareSheet(std::shared_ptr<ShareSheet> sheet) { installed() = std::move(sheet); }

// Folders and anything but [A-Za-z0-9._-] are dropped from a shared file's name.
static QString safeFileName(const std::string& name) {
    QString out;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        // Works byte by byte, so a non-ASCII UTF-8 character is dropped whole. "../my pic.png"
        // becomes "..mypic.png" here and "mypic.png" once the leading dots are gone.
        if (ok) out += QLatin1Char(c);
    }
    while (out.startsWith(QLatin1Char('.'))) out.remove(0, 1);
    return out.isEmpty() ? QStringLiteral("shared") : out;
}

ClipboardShareSheet::ClipboardShareSheet(QString folder) : folder_(std::move(folder)) {
    if (folder_.isEmpty()) folder_ = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder_.isEmpty()) folder_ = QDir::tempPath();
}

QCoro::Task<FileShareResult> ClipboardShareSheet::shareFiles(std::string text, std::vector<ShareFile> files,
                                                             QRect) {
    FileShareResult result;
    QClipboard* clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard || !QDir().mkpath(folder_)) {
        result.outcome = ShareOutcome::failed;
        result.error = "nowhere to share to";
        co_return result;
    }
    for (const ShareFile& shared : files) {
        const QString path = QDir(folder_).filePath(safeFileName(shared.name));
        QSaveFile out(path);
        // QSaveFile writes to a temporary file that commit() renames into place, so a failure here
        // leaves no half-written file under `path`. Files saved earlier stay, and savedPaths still
        // lists them.
        if (!out.open(QIODevice::WriteOnly) || out.write(shared.bytes) != shared.bytes.size() ||
            !out.commit()) {
            result.outcome = ShareOutcome::failed;
            result.error = out.errorString().toStdString();
            co_return result;
        }
        result.savedPaths.push_back(path.toStdString());
    }
    clipboard->setText(QString::fromStdString(text));
    result.outcome = ShareOutcome::unknown;
    co_return result;
}

QCoro::Task<ShareOutcome> ClipboardShareSheet::share(std::string text, QRect) {
    QClipboard* clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard) co_return ShareOutcome::failed;
    clipboard->setText(QString::fromStdString(text));
    co_return ShareOutcome::unknown;
}

QCoro::Task<ShareOutcome> FakeShareSheet::share(std::string text, QRect anchor) {
    texts.push_back(std::move(text));
    anchors.push_back(anchor);
    // An empty entry keeps the three vectors in step: one index describes the same share in each.
    files.emplace_back();
    co_return outcome;
}

QCoro::Task<FileShareResult> FakeShareSheet::shareFiles(std::string text, std::vector<ShareFile> given,
                                                        QRect anchor) {
    texts.push_back(std::move(text));
    anchors.push_back(anchor);
    files.push_back(std::move(given));
    FileShareResult result;
    result.outcome = outcome;
    co_return result;
}

}  // namespace platform
