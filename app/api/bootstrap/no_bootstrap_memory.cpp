/*
 * Keeps the memory as one JSON text that is read whole, changed and written back whole. A lookup
 * accepts an entry only while its end lies within the coming day by the wall clock. Without a
 * preference store reads give an empty map and writes do nothing, so the bootstrap is simply
 * tried.
 */
#include "app/api/bootstrap/no_bootstrap_memory.h"

#include "app/api/network_manager.h"
#include "base/json.h"
#include "base/timers.h"
#include "platform/prefs/preference_store.h"

namespace app {

namespace {

// An empty map removes the key instead of storing an empty object.
void writeMemory(NetworkManager& nm, const std::map<std::string, std::int64_t>& memory) {
    const auto& store = nm.preferences();
    if (!store) return;
    if (memory.empty()) {
        (void)store->remove(kNoBootstrapMemoryKey);
        return;
    }
    base::Json json = base::Json::object();
    for (const auto& [url, end] : memory) json[url] = end;
    (void)store->setText(kNoBootstrapMemoryKey, base::dumpJson(json));
}

std::int64_t nowMs() { return base::Timers::instance().wallMs(); }

}  // namespace

// With now at 1,000, an end of 1,000 is over, 86,401,000 still counts and 86,401,001 is too far
// ahead.
bool isWithinDay(std::int64_t end, std::int64_t now) {
    return now < end && end - now <= kNoBootstrapMemoryMs;
}

std::map<std::string, std::int64_t> readNoBootstrapMemory(NetworkManager& nm) {
    std::map<std::string, std::int64_t> memory;
    const auto& store = nm.preferences();
    if (!store) return memory;
    const auto text = store->getText(kNoBootstrapMemoryKey);
    if (!text || text->empty()) return memory;
    auto parsed = base::parseJson(*text);
    // Damaged text gives an empty map, whereas a single entry without a whole number is skipped
    // and the others stay.
    if (!parsed.ok() || !parsed->is_object()) return memory;
    for (const auto& [url, end] : parsed->items())
        if (end.is_number_integer()) memory[url] = end.get<std::int64_t>();
    return memory;
}

bool hasNoBootstrapMemory(NetworkManager& nm, const std::string& baseUrl) {
    const auto memory = readNoBootstrapMemory(nm);
    const auto it = memory.find(baseUrl);
    if (it == memory.end()) return false;
    const std::int64_t now = nowMs();
    if (isWithinDay(it->second, now)) return true;
    if (now < it->second) {
        nm.logNetwork(
            "[Bootstrap] Dropping a \"no bootstrap\" memory that ends implausibly far in the future");
        forgetNoBootstrap(nm, baseUrl);
    }
    // An end in the past is pruned by the next write.
    return false;
}

void rememberNoBootstrap(NetworkManager& nm, const std::string& baseUrl) {
    auto memory = readNoBootstrapMemory(nm);
    const std::int64_t now = nowMs();
    // Expired and implausible entries go before the new one is added, which keeps the stored text
    // from growing.
    std::erase_if(memory, [now](const auto& entry) { return !isWithinDay(entry.second, now); });
    memory[baseUrl] = now + kNoBootstrapMemoryMs;
    writeMemory(nm, memory);
    nm.logNetwork("[Bootstrap] " + baseUrl + " has no bootstrap route - remembered for 24 h");
}

void forgetNoBootstrap(NetworkManager& nm, const std::string& baseUrl) {
    auto memory = readNoBootstrapMemory(nm);
    memory.erase(baseUrl);
    writeMemory(nm, memory);
}

}  // namespace app
