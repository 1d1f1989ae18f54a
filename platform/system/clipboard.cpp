/*
 * Puts text on the desktop clipboard through Qt, or records it in a list for tests, behind one
 * replaceable process-wide object that is created on first use.
 */
#include "platform/system/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

namespace {

std::shared_ptr<Clipboard>& installed() {
    static std::shared_ptr<Clipboard> board;
    return board;
}

}  // namespace

Clipboard& clipboard() {
    auto& board = installed();
    if (!board) board = std::make_shared<SystemClipboard>();
    return *board;
}

void setClipboard(std::shared_ptr<Clipboard> board) { installed() = std::move(board); }

QCoro::Task<bool> SystemClipboard::setText(std::string text) {
    // qGuiApp is null while no application object exists; the caller then gets false.
    QClipboard* board = qGuiApp ? QGuiApplication::clipboard() : nullptr;
    if (!board) co_return false;
    board->setText(QString::fromStdString(text));
    co_return true;
}

QCoro::Task<bool> FakeClipboard::setText(std::string text) {
    texts.push_back(std::move(text));
    co_return true;
}

}  // namespace platform
