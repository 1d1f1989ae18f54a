/*
 * Answers the host's app messages. appMessageReply puts each message through logPullCursor: a
 * valid pull becomes JSON built from a relay slice, and its next value is the cursor for the
 * following pull. Other messages go back byte for byte.
 */
#include "extension/file_logger/log_pull.h"

#include <QStringDecoder>
#include <charconv>

#include "base/json.h"
#include "extension/file_logger/file_logger.h"

namespace extension {

namespace {

bool isUtf8(std::string_view bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Qt decodes lazily: the conversion to QString does the work, so hasError() is meaningful only
    // after it. Stateless makes a sequence cut off at the end an error.
    const QString decoded =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

}  // namespace

std::optional<std::int64_t> logPullCursor(std::string_view message) {
    constexpr std::string_view kPrefix = "log:";
    if (!message.starts_with(kPrefix) || !isUtf8(message)) return std::nullopt;
    std::string_view rest = message.substr(kPrefix.size());
    // One sign at most, then digits only. from_chars takes a "-" but no "+".
    const bool plus = rest.starts_with('+');
    if (plus) rest.remove_prefix(1);
    // After a plus the minus stays in place, so "+-5" fails the digit test below, while "-5"
    // passes and gives -5.
    const std::string_view digits = !plus && rest.starts_with('-') ? rest.substr(1) : rest;
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
    std::int64_t cursor = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), cursor);
    // "12x" stops short of the end and 9223372036854775808 sets ec; both give none.
    if (ec != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    return cursor;
}

std::string appMessageReply(std::string_view message) {
    const auto cursor = logPullCursor(message);
    if (!cursor) return std::string(message);
    const RelaySlice slice = FileLogger::relaySince(*cursor);
    base::Json reply = {{"next", slice.next}, {"lines", slice.lines}};
    return base::dumpJson(reply);
}

}  // namespace extension
