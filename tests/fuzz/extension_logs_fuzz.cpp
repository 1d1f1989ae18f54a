// The extension's two readers of outside text. The log cleaner over any line the
// tunnel core may write: it ends in one pass, and what it keeps has blanks only
// as single spaces between words and no blank at either end. (One pass: a
// removal may join what is left into a new colour sequence, "\x1b[[1mK" ->
// "\x1b[K"; an incomplete one is kept as written.) The host's log pull "log:<n>":
// a cursor it reads is the decimal number written there, and every other message
// is answered with itself.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/json.h"
#include "extension/file_logger/file_logger.h"
#include "extension/file_logger/log_pull.h"

namespace {

void checkClean(std::string_view text) {
    const std::string out = extension::FileLogger::clean(text);
    if (out.size() > text.size()) std::abort();
    if (out.find_first_of("\t\n\v\f\r") != std::string::npos || out.find("  ") != std::string::npos)
        std::abort();
    if (!out.empty() && (out.front() == ' ' || out.back() == ' ')) std::abort();
}

void checkLogPull(std::string_view message) {
    const std::optional<std::int64_t> cursor = extension::logPullCursor(message);
    const std::string reply = extension::appMessageReply(message);
    if (!cursor) {
        if (reply != message) std::abort();
        return;
    }
    // "log:", one optional sign, then the digits of the cursor with any leading zeros.
    std::string_view number = message.substr(4);
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || end != number.data() + number.size() || value != *cursor) std::abort();
    const auto answer = base::parseJson(reply);
    if (!answer || !answer->is_object() || !answer->value("next", base::Json()).is_number_integer() ||
        !answer->value("lines", base::Json()).is_array())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkClean(text);
    checkLogPull(text);
    return 0;
}
