// netextd's frames as they come off a socket, in pieces of any size: the decoder
// hands out whole messages or fails for good, and a message it hands out is
// encoded back to a frame that decodes to the same message.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/netext/frame_codec.h"

using platform::netext::FrameDecoder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte sets the piece size, so one input covers many splits.
    const std::size_t piece = 1 + data[0] % 16;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t n = size - 1;
    FrameDecoder decoder;
    for (std::size_t at = 0; at < n; at += piece) {
        decoder.feed(bytes + at, std::min(piece, n - at));
        while (auto message = decoder.next()) {
            FrameDecoder again;
            const std::string frame = platform::netext::encodeFrame(*message);
            again.feed(frame.data(), frame.size());
            auto back = again.next();
            if (!back || *back != *message || again.next()) std::abort();
        }
        if (decoder.failed()) {
            decoder.feed(bytes, n);
            if (decoder.next() || !decoder.failed()) std::abort();  // a broken stream stays broken
            break;
        }
    }
    return 0;
}
