/*
 * Collects problem codes in a fixed order of passes. The tags and group members are gathered
 * first, then the endpoint tags, because a reference may point to something declared further down.
 * Only then are groups, defaults and detours checked, group nesting walked for cycles, and
 * references from route, dns, the other lists and ntp looked up. Checker carries the codes and
 * lookup tables through the passes. A missing or oddly typed section is skipped, except
 * "outbounds", whose absence ends the check.
 */
#include "app/vpn/probe/outbound_validation.h"

#include <map>
#include <set>

namespace app {

namespace {

// The pointer refers into the given object and lives no longer than it. An empty string counts as
// absent, so callers treat it as a field that isn't set.
const std::string* nonEmptyText(const base::Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return nullptr;
    return &it->get_ref<const std::string&>();
}

const base::Json* listAt(const base::Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? &*it : nullptr;
}

struct Checker {
    std::vector<std::string> codes;
    std::set<std::string> known;
    // Group tags by first appearance; records is sorted by tag, and walking it would report cycles
    // in another order.
    std::vector<std::string> recordOrder;
    std::map<std::string, std::vector<std::string>> records;

    void reference(const base::Json& object, const char* key, const std::string& path) {
        const auto* value = nonEmptyText(object, key);
        if (value && !known.count(*value)) codes.push_back("dangling:" + path + "->" + *value);
    }

    // Nested rules keep their parent's path, so an unknown outbound x at any depth under
    // route.rules gives dangling:route.rules.outbound->x.
    void rules(const base::Json& list, const std::string& path) {
        for (const auto& rule : list) {
            if (!rule.is_object()) continue;
            reference(rule, "outbound", path + ".outbound");
            if (const auto* nested = listAt(rule, "rules")) rules(*nested, path);
        }
    }

    void detours(const base::Json* list, const std::string& path) {
        if (!list) return;
        for (const auto& item : *list) {
            if (!item.is_object()) continue;
            reference(item, "detour", path + ".detour");
            reference(item, "download_detour", path + ".download_detour");
        }
    }

    enum class Mark { none, inProgress, done };
    // Depth-first walk; tag must be in records, since at() throws otherwise. inProgress marks the
    // groups on the current path, so meeting one closes a loop: a->b->a gives cycle:a, and a group
    // that lists itself gives its own tag. A done group shared by two parents is no cycle and
    // isn't walked again.
    void walk(const std::string& tag, std::map<std::string, Mark>& marks) {
        marks[tag] = Mark::inProgress;
        for (const auto& member : records.at(tag)) {
            if (!records.count(member)) continue;
            const Mark mark = marks[member];
            if (mark == Mark::inProgress) {
                codes.push_back("cycle:" + member);
            } else if (mark == Mark::none) {
                walk(member, marks);
            }
        }
        marks[tag] = Mark::done;
    }
};

}  // namespace

std::vector<std::string> validateOutbounds(const base::Json& config) {
    const auto* outbounds = listAt(config, "outbounds");
    if (!outbounds) return {"outbounds-missing"};
    Checker c;

    std::vector<const base::Json*> wellFormed;
    for (const auto& outbound : *outbounds) {
        auto tag = outbound.is_object() ? outbound.find("tag") : outbound.end();
        if (!outbound.is_object() || tag == outbound.end() || !tag->is_string()) {
            c.codes.push_back("outbound-malformed");
            continue;
        }
        wellFormed.push_back(&outbound);
        const auto& name = tag->get_ref<const std::string&>();
        if (!c.known.insert(name).second) c.codes.push_back("duplicate-tag:" + name);
        auto type = outbound.find("type");
        if (type != outbound.end() && type->is_string() &&
            (type->get_ref<const std::string&>() == "selector" ||
             type->get_ref<const std::string&>() == "urltest")) {
            std::vector<std::string> members;
            // Without a member array the list stays empty, which later gives empty-group.
            if (const auto* list = listAt(outbound, "outbounds")) {
                for (const auto& member : *list) members.push_back(base::textOf(member));
            }
            // A later group with the same tag replaces the recorded members but keeps the first
            // one's place in the walk order.
            if (!c.records.count(name)) c.recordOrder.push_back(name);
            c.records[name] = std::move(members);
        }
    }
    if (const auto* endpoints = listAt(config, "endpoints")) {
        for (const auto& endpoint : *endpoints) {
            if (!endpoint.is_object()) continue;
            auto tag = endpoint.find("tag");
            if (tag != endpoint.end() && tag->is_string()) c.known.insert(tag->get<std::string>());
        }
    }

    for (const auto* outbound : wellFormed) {
        const auto tag = outbound->at("tag").get<std::string>();
        auto record = c.records.find(tag);
        if (record != c.records.end()) {
            const auto& members = record->second;
            if (members.empty()) c.codes.push_back("empty-group:" + tag);
            // The set drops repeats: {a, b, a} gives 2 against 3.
            if (std::set<std::string>(members.begin(), members.end()).size() != members.size()) {
                c.codes.push_back("duplicate-member:" + tag);
            }
            for (const auto& member : members) {
                if (!c.known.count(member))
                    c.codes.push_back(std::string("missing-member:").append(tag).append("->").append(member));
            }
            if (const auto* def = nonEmptyText(*outbound, "default")) {
                bool isMember = false;
                for (const auto& member : members) isMember = isMember || member == *def;
                if (!isMember) c.codes.push_back("default-not-a-member:" + tag + "->" + *def);
            }
        }
        if (const auto* detour = nonEmptyText(*outbound, "detour"); detour && !c.known.count(*detour)) {
            c.codes.push_back("missing-detour:" + tag + "->" + *detour);
        }
    }

    // Shared by all walks, so a group already reached from an earlier one doesn't start a walk of
    // its own.
    std::map<std::string, Checker::Mark> marks;
    for (const auto& tag : c.recordOrder) {
        if (marks[tag] == Checker::Mark::none) c.walk(tag, marks);
    }

    // config is known to be an object here, since listAt found "outbounds" in it.
    if (auto route = config.find("route"); route != config.end() && route->is_object()) {
        c.reference(*route, "final", "route.final");
        if (const auto* rules = listAt(*route, "rules")) c.rules(*rules, "route.rules");
        c.detours(listAt(*route, "rule_set"), "route.rule_set");
    }
    if (auto dns = config.find("dns"); dns != config.end() && dns->is_object()) {
        c.detours(listAt(*dns, "servers"), "dns.servers");
        if (const auto* rules = listAt(*dns, "rules")) c.rules(*rules, "dns.rules");
    }
    // Each name serves as both key and path, as in dangling:inbounds.detour->x.
    for (const char* list : {"endpoints", "inbounds", "services"}) c.detours(listAt(config, list), list);
    if (auto ntp = config.find("ntp"); ntp != config.end() && ntp->is_object())
        c.reference(*ntp, "detour", "ntp.detour");
    return c.codes;
}

}  // namespace app
