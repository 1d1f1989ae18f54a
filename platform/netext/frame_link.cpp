/*
 * Moves framed messages over a non-blocking socket, driven by two notifiers. send() queues a frame
 * and, unless earlier ones wait, writes at once; flush() keeps what the socket won't take and lets
 * the write notifier resume. readable() feeds the decoder and hands out whole messages. Faults go
 * through fail(), which closes the link before it reports.
 */
#include "platform/netext/frame_link.h"

#include <fcntl.h>

#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

namespace platform::netext {

FrameLink::FrameLink(UniqueFd fd, QObject* parent) : QObject(parent), fd_(std::move(fd)) {
    setNonBlocking(fd_.get(), true);
    readNotifier_ = new QSocketNotifier(fd_.get(), QSocketNotifier::Read, this);
    writeNotifier_ = new QSocketNotifier(fd_.get(), QSocketNotifier::Write, this);
    // Off while nothing waits: a socket with free space would wake the event loop again and again.
    writeNotifier_->setEnabled(false);
    connect(readNotifier_, &QSocketNotifier::activated, this, [this] { readable(); });
    connect(writeNotifier_, &QSocketNotifier::activated, this, [this] { flush(); });
}

FrameLink::~FrameLink() { close(); }

bool FrameLink::send(const base::Json& message, int passFd) {
    if (!isOpen()) return false;
    Outgoing out{encodeFrame(message), 0, UniqueFd()};
    // The queue owns a duplicate, so the caller may close its own descriptor while the frame still
    // waits.
    if (passFd >= 0) out.fd.reset(::fcntl(passFd, F_DUPFD_CLOEXEC, 0));
    outgoing_.push_back(std::move(out));
    if (!writeNotifier_->isEnabled()) flush();
    return true;
}

void FrameLink::close() {
    if (!isOpen()) return;
    readNotifier_->setEnabled(false);
    writeNotifier_->setEnabled(false);
    fd_.reset();
    outgoing_.clear();
}

void FrameLink::fail(const std::string& reason) {
    if (!isOpen()) return;
    close();
    if (onClosed_) onClosed_(reason);
}

void FrameLink::flush() {
    while (!outgoing_.empty()) {
        Outgoing& out = outgoing_.front();
        const ssize_t n =
            sendSome(fd_.get(), out.bytes.data() + out.offset, out.bytes.size() - out.offset, out.fd.get());
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                writeNotifier_->setEnabled(true);
                return;
            }
            fail(std::string("write failed: ") + std::strerror(errno));
            return;
        }
        // The descriptor has left with these bytes and must not go twice: if 60 of 100 bytes went
        // out, the next turn sends the other 40 without it.
        out.fd.reset();
        out.offset += static_cast<std::size_t>(n);
        if (out.offset == out.bytes.size()) outgoing_.pop_front();
    }
    writeNotifier_->setEnabled(false);
}

void FrameLink::readable() {
    QPointer<FrameLink> self(this);
    char buffer[65536];
    std::vector<UniqueFd> fds;  // nobody on this side takes descriptors: they are closed
    const ssize_t n = receiveSome(fd_.get(), buffer, sizeof buffer, fds);
    if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        fail(std::string("read failed: ") + std::strerror(errno));
        return;
    }
    if (n == 0) {
        fail("closed by peer");
        return;
    }
    decoder_.feed(buffer, static_cast<std::size_t>(n));
    // A handler may close or delete the link, so both are checked before each further message.
    while (self && isOpen()) {
        auto message = decoder_.next();
        if (!message) break;
        if (onMessage_) onMessage_(*message);
    }
    if (self && isOpen() && decoder_.failed()) fail("broken frame: " + decoder_.error());
}

}  // namespace platform::netext
