#include "platform/system/share_sheet.h"

#include <QClipboard>
#include <QGuiApplication>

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

void setShareSheet(std::shared_ptr<ShareSheet> sheet) { installed() = std::move(sheet); }

QCoro::Task<ShareOutcome> ClipboardShareSheet::share(std::string text, QRect) {
    QClipboard* clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard) co_return ShareOutcome::failed;
    clipboard->setText(QString::fromStdString(text));
    co_return ShareOutcome::unknown;
}

QCoro::Task<ShareOutcome> FakeShareSheet::share(std::string text, QRect anchor) {
    texts.push_back(std::move(text));
    anchors.push_back(anchor);
    co_return outcome;
}

}  // namespace platform
