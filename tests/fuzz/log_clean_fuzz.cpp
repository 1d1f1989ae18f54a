// The log cleaner over any line the tunnel core may write: it ends in one pass,
// and what it keeps has blanks only as single spaces between words and no blank
// at either end. (One pass: a removal may join what is left into a new colour
// sequence, "\x1b[[1mK" -> "\x1b[K"; an incomplete one is kept as written.)
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "extension/file_logger/file_logger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string out = extension::FileLogger::clean(text);
    if (out.size() > text.size()) std::abort();
    if (out.find_first_of("\t\n\v\f\r") != std::string::npos || out.find("  ") != std::string::npos)
        std::abort();
    if (!out.empty() && (out.front() == ' ' || out.back() == ' ')) std::abort();
    return 0;
}
