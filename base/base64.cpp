/*
 * Converts bytes to padded Base64 and back, and checks text for well-formed UTF-8. The decoding
 * table is derived from the encoding alphabet at compile time, which keeps the two directions in
 * step. Decoding is strict: it accepts just the text that encoding would produce, without line
 * breaks or missing padding. Malformed input is reported through nullopt or false.
 */
#include "base/base64.h"

#include <array>
#include <cstdint>

namespace base {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> makeTable() {
    std::array<int, 256> t{};
    // Zero is the valid value of 'A', so characters outside the alphabet need -1.
    for (auto& v : t) v = -1;
    // Stopping at 64 leaves out the array's terminating null character.
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i;
    return t;
}
constexpr auto kTable = makeTable();
}  // namespace

std::string base64Encode(std::string_view bytes) {
    // Written in place: appending a character at a time costs more than the
    // table look-ups on a configuration of megabytes.
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    // Read as unsigned: a negative char would be sign-extended and spill ones over the
    // neighbouring bits.
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    char* o = out.data();
    std::size_t i = 0;
    // Written as i + 2 because size() - 2 would wrap round for inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t n = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        *o++ = kAlphabet[(n >> 18) & 63];
        *o++ = kAlphabet[(n >> 12) & 63];
        *o++ = kAlphabet[(n >> 6) & 63];
        *o++ = kAlphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // The padding is already in place from the fill. For "M" (0x4D), n is 0x4D0000, the indices
    // are 19 and 16, and the result is "TQ==".
    if (rest == 1) {
        const std::uint32_t n = in[i] << 16;
        *o++ = kAlphabet[(n >> 18) & 63];
        *o++ = kAlphabet[(n >> 12) & 63];
    } else if (rest == 2) {
        const std::uint32_t n = (in[i] << 16) | (in[i + 1] << 8);
        *o++ = kAlphabet[(n >> 18) & 63];
        *o++ = kAlphabet[(n >> 12) & 63];
        *o++ = kAlphabet[(n >> 6) & 63];
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    char* o = out.data();
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=') {
                // Padding may stand only in the third and fourth places of the final group.
                if (!last || k < 2) return std::nullopt;
                ++pad;
                v[k] = 0;
                continue;
            }
            if (pad > 0) return std::nullopt;  // data after padding
            v[k] = kTable[static_cast<unsigned char>(c)];
            if (v[k] < 0) return std::nullopt;
        }
        const std::uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        // Bits that padding discards must be zero, or several texts would decode to the same
        // bytes: "TQ==" passes, while "TR==" gives n = 0x4D1000 and is refused.
        if (pad == 2 && (n & 0xFFFF) != 0) return std::nullopt;
        if (pad == 1 && (n & 0xFF) != 0) return std::nullopt;
        *o++ = static_cast<char>((n >> 16) & 0xFF);
        if (pad < 2) *o++ = static_cast<char>((n >> 8) & 0xFF);
        if (pad < 1) *o++ = static_cast<char>(n & 0xFF);
    }
    // The buffer was sized for full groups; this cuts off the one or two bytes that padding stood
    // for.
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        std::uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut short by the end of the text is invalid; the test also keeps the loop
        // below in range.
        if (i + len > s.size()) return false;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses overlong forms: C0 80 would give 0 in two bytes, although one is enough.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return false;
        // Four bytes can encode more than Unicode holds, as F4 90 80 80 gives 0x110000; surrogates
        // are not characters by themselves.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

}  // namespace base
