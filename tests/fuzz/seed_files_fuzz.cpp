// A downloaded seed file or stored seed pool: the pool keeps only valid seeds
// within its limits, and a seed's base URL never leaves the pattern's domain.
#include <QUrl>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/api/discovery/seed_pool.h"

namespace {

// The parts of the pattern's host around the label, found from two one-letter seeds.
struct HostPattern {
    QString scheme;
    std::string prefix, suffix;
};

const HostPattern& hostPattern() {
    static const HostPattern pattern = [] {
        const std::optional<std::string> a = app::baseUrlFromSeed("YQ==");  // "a"
        const std::optional<std::string> b = app::baseUrlFromSeed("Yg==");  // "b"
        if (!a || !b) std::abort();
        const QUrl urlA(QString::fromStdString(*a));
        const std::string hostA = urlA.host().toStdString();
        const std::string hostB = QUrl(QString::fromStdString(*b)).host().toStdString();
        std::size_t at = 0;
        while (at < hostA.size() && hostA[at] == hostB[at]) ++at;
        if (at == hostA.size()) std::abort();  // the label is not in the host
        return HostPattern{urlA.scheme(), hostA.substr(0, at), hostA.substr(at + 1)};
    }();
    return pattern;
}

void checkSeed(const std::string& seed) {
    const std::optional<std::string> url = app::baseUrlFromSeed(seed);
    if (!url) return;
    if (!app::isValidSeed(seed)) std::abort();
    const QUrl parsed(QString::fromStdString(*url), QUrl::StrictMode);
    const std::string host = parsed.host().toStdString();
    const HostPattern& pattern = hostPattern();
    if (!parsed.isValid() || parsed.scheme() != pattern.scheme || !parsed.userInfo().isEmpty()) std::abort();
    const std::size_t fixed = pattern.prefix.size() + pattern.suffix.size();
    if (host.size() <= fixed || host.rfind(pattern.prefix, 0) != 0 ||
        host.compare(host.size() - pattern.suffix.size(), pattern.suffix.size(), pattern.suffix) != 0)
        std::abort();
    const std::string label = host.substr(pattern.prefix.size(), host.size() - fixed);
    if (label.find('.') != std::string::npos) std::abort();  // one label, not a subdomain chain
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const std::string& line : app::seedFileLines(text)) checkSeed(line);
    const std::optional<std::string> pool = app::parseSeedPool(text);
    if (!pool) return 0;
    const std::vector<std::string> kept = app::seedFileLines(*pool);
    std::size_t chars = 0;
    for (const std::string& seed : kept) {
        if (!app::isValidSeed(seed)) std::abort();
        chars += seed.size() + 1;
    }
    if (kept.empty() || kept.size() > app::kSeedPoolMaxLines || chars > app::kSeedPoolMaxChars + 1)
        std::abort();
    if (app::parseSeedPool(*pool) != pool) std::abort();  // a kept pool reads back as itself
    return 0;
}
