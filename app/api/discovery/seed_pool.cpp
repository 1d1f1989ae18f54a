#include "app/api/discovery/seed_pool.h"

#include <QUrl>
#include <algorithm>

#include "base/base64.h"
#include "kestrune/settings.h"

namespace app {

std::string trimmed(std::string_view text) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    };
    std::size_t begin = 0, end = text.size();
    while (begin < end && space(text[begin])) ++begin;
    while (end > begin && space(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::vector<std::string> splitSetting(std::string_view list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        std::string item = trimmed(list.substr(start, comma - start));
        if (!item.empty()) out.push_back(std::move(item));
        start = comma + 1;
    }
    return out;
}

std::optional<std::string> decodeSeed(std::string_view seed) {
    auto bytes = base::base64Decode(seed);
    if (!bytes || !base::isValidUtf8(*bytes)) return std::nullopt;
    return bytes;
}

bool isValidSeedLabel(std::string_view label) {
    if (label.empty() || label.size() > 63) return false;
    return std::all_of(label.begin(), label.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

bool isValidSeed(std::string_view seed) {
    if (seed.empty()) return false;
    const auto label = decodeSeed(seed);
    return label && isValidSeedLabel(*label);
}

std::optional<std::string> baseUrlFromSeed(std::string_view seed) {
    const auto label = decodeSeed(seed);
    // The label goes into a host name: anything but a plain label (a dot, a slash,
    // an "@") could point the API, and the session's token, at another host.
    if (!label || !isValidSeedLabel(*label)) return std::nullopt;
    // A host name's label neither begins nor ends with a hyphen: such a URL is
    // refused by the URL parser at every call, so it is no candidate at all.
    if (label->front() == '-' || label->back() == '-') return std::nullopt;
    std::string url = settings::kBaseUrlPattern;
    const auto at = url.find("{label}");
    if (at == std::string::npos) return std::nullopt;
    url.replace(at, 7, *label);
    return url;
}

std::vector<std::string> seedFileLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t nl = std::min(text.find('\n', start), text.size());
        std::string line = trimmed(text.substr(start, nl - start));
        if (!line.empty()) lines.push_back(std::move(line));
        start = nl + 1;
    }
    return lines;
}

bool looksLikeSeedPool(std::string_view text) {
    const auto lines = seedFileLines(text);
    return std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return isValidSeed(l); });
}

std::optional<std::string> parseSeedPool(std::string_view text) {
    std::vector<std::string> valid;
    for (auto& line : seedFileLines(text))
        if (isValidSeed(line)) valid.push_back(std::move(line));
    // From the end: the newest seeds of the file are the ones kept. The walk stops
    // at the first line that does not fit, so the pool stays one contiguous tail.
    std::size_t total = 0, kept = 0;
    for (auto it = valid.rbegin(); it != valid.rend(); ++it) {
        if (kept == kSeedPoolMaxLines || total + it->size() + 1 > kSeedPoolMaxChars) break;
        total += it->size() + 1;
        ++kept;
    }
    if (kept == 0) return std::nullopt;
    std::string pool;
    for (std::size_t i = valid.size() - kept; i < valid.size(); ++i) {
        if (!pool.empty()) pool += '\n';
        pool += valid[i];
    }
    return pool;
}

std::vector<std::string> fallbackSeeds() { return splitSetting(settings::kFallbackSeeds); }

SeedFileCoordinates seedFileDefaults() {
    const std::string all = settings::kSeedFileDefaults;
    SeedFileCoordinates c;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const auto slash = all.find('/', start);
        if (slash == std::string::npos) break;
        parts.push_back(all.substr(start, slash - start));
        start = slash + 1;
    }
    if (parts.size() == 3) {
        c.org = parts[0];
        c.repo = parts[1];
        c.branch = parts[2];
        c.path = all.substr(start);
    }
    return c;
}

std::vector<ProxyMirror> proxyMirrors() {
    std::vector<ProxyMirror> out;
    for (auto& prefix : splitSetting(settings::kProxyMirrors)) {
        const std::string host = QUrl(QString::fromStdString(prefix)).host().toStdString();
        out.push_back({prefix, host.empty() ? prefix : host});
    }
    return out;
}

std::string signpostHostName() {
    return QUrl(QString::fromStdString(settings::kSignpostUrl)).host().toStdString();
}

}  // namespace app
