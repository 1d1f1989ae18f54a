/*
 * Gathers the host name, a hashed machine id and the operating system's name and version from
 * small text files. readDeviceDetails runs three steps that share no state, each with its own list
 * of paths, and a step that finds nothing usable leaves a fallback or an empty field. The raw
 * machine id goes no further than the hash.
 */
#include "platform/system/device_details.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <charconv>
#include <fstream>
#include <map>

namespace platform {

namespace {

// Ties the hash to this app: the serial cannot be matched with the raw id or
// with another program's hash of it.
constexpr std::string_view kSerialPrefix = "kestrune-device-serial:";
constexpr std::streamsize kMaxFileBytes = 64 * 1024;  // these files are a few lines long

std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Reading up to a fixed cap avoids asking for the size, which files under /proc report as 0. A
    // longer file is cut at the cap, and an empty one gives an empty string, not nullopt.
    std::string text(static_cast<std::size_t>(kMaxFileBytes), '\0');
    in.read(text.data(), kMaxFileBytes);
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// The id is 32 hex digits; anything else ("uninitialized" early at boot, an
// empty file) counts as none.
std::optional<std::string> machineIdIn(const std::vector<std::filesystem::path>& paths) {
    for (const auto& path : paths) {
        const auto text = readFile(path);
        if (!text) continue;
        std::string id(trimmed(*text));
        // Checked after trimming, so the newline that ends the file does not count.
        if (id.size() != 32) continue;
        bool hex = true;
        for (char& c : id) {
            // Upper case is folded so that both spellings of an id hash to the same serial.
            if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
            hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
        }
        if (hex) return id;
    }
    return std::nullopt;
}

std::string hostNameIn(const std::vector<std::filesystem::path>& paths) {
    for (const auto& path : paths) {
        const auto text = readFile(path);
        if (!text) continue;
        const std::string_view all(*text);
        // Only the first line counts; without a newline find gives npos and substr takes the whole
        // text.
        const std::string_view name = trimmed(all.substr(0, all.find('\n')));
        if (!name.empty()) return std::string(name);
    }
    return "Unknown Device";
}

// A shell-style value: '...' taken as it stands, "..." with backslash escapes.
std::string unquoted(std::string_view v) {
    // The size test keeps a lone quote character, which is both first and last, from passing as a
    // quoted pair.
    if (v.size() < 2 || (v.front() != '"' && v.front() != '\'') || v.back() != v.front())
        return std::string(v);
    const char quote = v.front();
    v = v.substr(1, v.size() - 2);
    if (quote == '\'') return std::string(v);
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The backslash goes and the next character stays as it is, so \$ gives $ and \n gives the
        // letter n, not a line break. A backslash at the very end is kept.
        if (v[i] == '\\' && i + 1 < v.size()) ++i;
        out.push_back(v[i]);
    }
    return out;
}

// KEY=value lines; comments and lines without "=" are skipped.
std::map<std::string, std::string, std::less<>> osReleaseEntries(std::string_view text) {
    std::map<std::string, std::string, std::less<>> entries;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, eol));
        // On a last line without a newline eol is npos, and npos + 1 wraps to 0, which would hand
        // back the same text for ever.
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0) continue;
        // A later line with the same key replaces the earlier one, as in a shell.
        entries[std::string(line.substr(0, eq))] = unquoted(line.substr(eq + 1));
    }
    return entries;
}

// from_chars stops at the first character that is not part of the number and leaves 0 when there
// is none or it overflows: "04 LTS" gives 4, "rolling" gives 0.
int leadingNumber(std::string_view s) {
    int value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

void readSystem(const std::vector<std::filesystem::path>& paths, DeviceDetails& details) {
    std::map<std::string, std::string, std::less<>> entries;
    // The first file that exists is the system's, even when it says little.
    for (const auto& path : paths) {
        if (const auto text = readFile(path)) {
            entries = osReleaseEntries(*text);
            break;
        }
    }
    const auto value = [&](std::string_view key) {
        const auto it = entries.find(key);
        return it == entries.end() ? std::string() : it->second;
    };
    const std::string version = value("VERSION_ID");
    if (std::string pretty = value("PRETTY_NAME"); !pretty.empty()) {
        details.systemName = std::move(pretty);
    } else {
        const std::string name = value("NAME");
        details.systemName = name.empty() ? "Linux" : name;
        // NAME "Alpine" with VERSION_ID "3.18" gives "Alpine 3.18"; with NAME missing it is "Linux
        // 3.18".
        if (!version.empty()) details.systemName += " " + version;
    }
    const std::string_view v(version);
    details.majorVersion = leadingNumber(v);
    // Without a dot, as in "12", the minor version keeps its default of 0; "3.18.4" gives 18, as
    // reading stops at the second dot.
    if (const std::size_t dot = v.find('.'); dot != std::string_view::npos)
        details.minorVersion = leadingNumber(v.substr(dot + 1));
}

}  // namespace

std::string deviceSerialOf(std::string_view machineId) {
    QByteArray input(kSerialPrefix.data(), static_cast<qsizetype>(kSerialPrefix.size()));
    input.append(machineId.data(), static_cast<qsizetype>(machineId.size()));
    return QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex().toStdString();
}

DeviceDetails readDeviceDetails(const DeviceDetailsFiles& files) {
    DeviceDetails details;
    details.hostName = hostNameIn(files.hostName);
    if (const auto id = machineIdIn(files.machineId)) details.serial = deviceSerialOf(*id);
    readSystem(files.osRelease, details);
    return details;
}

}  // namespace platform
