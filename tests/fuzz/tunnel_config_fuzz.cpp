// The tunnel configuration from the backend, rewritten as at a connect (selector
// defaults, then remote rule sets pointed at local files): any input gives a
// configuration text, and a rule set made local names a file directly in the
// rule-set folder, never a path that leaves it.
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/vpn/config/prepare_tunnel_config.h"
#include "app/vpn/config/rule_set_helper.h"
#include "app/vpn/config/tunnel_config_codec.h"
#include "base/json.h"
#include "base/log.h"
#include "platform/prefs/preference_store.h"

namespace {

struct Folder {
    QTemporaryDir root;
    std::string rules;
    std::shared_ptr<platform::PreferenceStore> store;
};

Folder* folder = nullptr;

void checkRuleSets(const std::string& encoded) {
    const base::Result<base::Json> config = app::decodeTunnelConfig(encoded);
    if (!config || !config->is_object()) return;
    const auto route = config->find("route");
    if (route == config->end() || !route->is_object()) return;
    const auto list = route->find("rule_set");
    if (list == route->end() || !list->is_array()) return;
    for (const base::Json& entry : *list) {
        if (!entry.is_object() || entry.value("type", base::Json()) != "local") continue;
        const auto path = entry.find("path");
        if (path == entry.end() || !path->is_string()) continue;
        const std::string& text = path->get_ref<const std::string&>();
        if (text.rfind("rules/", 0) != 0) continue;  // the backend's own local entry, passed on
        const std::string name = text.substr(6);
        const std::filesystem::path file = (std::filesystem::path(folder->rules) / name).lexically_normal();
        if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
            name.find("..") != std::string::npos ||
            file.parent_path() != std::filesystem::path(folder->rules).lexically_normal())
            std::abort();
    }
}

QCoro::Task<std::optional<std::string>> ruleSetFolder() { co_return folder->rules; }

base::Result<std::shared_ptr<platform::PreferenceStore>> openStore() { return folder->store; }

// Any name has a seed, so every entry whose name is taken is made local.
std::optional<std::string> seedOf(const std::string& name) { return "SRS\x01" + name; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication application(*argc, *argv);
    folder = new Folder;
    folder->rules = (std::filesystem::path(folder->root.path().toStdString()) / "rules").string();
    std::filesystem::create_directories(folder->rules);
    auto opened =
        platform::PreferenceStore::open(std::filesystem::path(folder->root.path().toStdString()) / "p.db");
    if (!opened) std::abort();
    folder->store = opened.value();
    app::RuleSetHelper::Dependencies deps;
    deps.ruleSetDir = &ruleSetFolder;
    deps.openStore = &openStore;
    deps.loadAsset = &seedOf;
    app::RuleSetHelper::resetInstance(std::move(deps));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    base::LogCapture quiet;
    // First byte: the route mode and whether a node is chosen; the rest is the
    // configuration's JSON (encoded here as the backend would) or, when it does
    // not parse, the encoded text itself.
    const bool global = data[0] & 1;
    const std::optional<std::string> node =
        data[0] & 2 ? std::optional<std::string>(data[0] & 4 ? "auto" : "node-1") : std::nullopt;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const base::Result<base::Json> json = base::parseJson(rest);
    const std::string encoded =
        json && json->is_object() ? app::encodeTunnelConfig(*json) : std::string(rest);

    QCoro::Task<std::string> task = app::prepareTunnelConfig(encoded, global, node);
    const std::string out = QCoro::waitFor(task);
    if (out.empty() && !encoded.empty()) std::abort();
    checkRuleSets(out);
    return 0;
}
