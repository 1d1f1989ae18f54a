// libFuzzer harness for the standard codec's decoders: any input gives a value
// or an error, and a decoded value survives another encode and decode unchanged.
#include <cstdlib>

#include "platform/toolkit/standard_codec.h"

using namespace platform::toolkit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);
    decodeReply(input);
    decodeMethodCall(input);
    auto value = decodeMessage(input);
    if (value.ok()) {
        auto again = decodeMessage(encodeMessage(*value));
        if (!again.ok() || !(*again == *value)) std::abort();
    }
    return 0;
}
