#pragma once
// A message link on the Qt event loop over a connected stream socket: framed
// JSON both ways, an optional descriptor passed along with a sent message. Any
// fault (end of stream, a broken frame, a failed write) closes the link once.
#include <QObject>
#include <deque>
#include <functional>
#include <string>

#include "base/json.h"
#include "platform/netext/frame_codec.h"
#include "platform/netext/unix_socket.h"

class QSocketNotifier;

namespace platform::netext {

class FrameLink : public QObject {
    Q_OBJECT
public:
    using MessageHandler = std::function<void(const base::Json&)>;
    using ClosedHandler = std::function<void(const std::string& reason)>;

    explicit FrameLink(UniqueFd fd, QObject* parent = nullptr);
    ~FrameLink() override;

    // Handlers run on the event loop; the link may be deleted (deleteLater) from them.
    void onMessage(MessageHandler handler) { onMessage_ = std::move(handler); }
    void onClosed(ClosedHandler handler) { onClosed_ = std::move(handler); }

    // Queues the message (with `passFd` duplicated and sent along); false once closed.
    bool send(const base::Json& message, int passFd = -1);
    // Closes without calling the closed handler.
    void close();
    bool isOpen() const { return fd_.valid(); }
    int descriptor() const { return fd_.get(); }

private:
    void readable();
    void flush();
    void fail(const std::string& reason);

    struct Outgoing {
        std::string bytes;
        std::size_t offset = 0;
        UniqueFd fd;  // sent with the first byte that leaves
    };

    UniqueFd fd_;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    FrameDecoder decoder_;
    std::deque<Outgoing> outgoing_;
    MessageHandler onMessage_;
    ClosedHandler onClosed_;
};

}  // namespace platform::netext
