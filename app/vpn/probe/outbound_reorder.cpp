/*
 * Rewrites the member order of "urltest" groups from a plan: promoted members first, failed nodes
 * last, the rest between them in their old order. applyReorder parses the graph, ranks the members
 * of each group and collects only the groups whose order changes. The new orders go into a copy,
 * which is compared with the given configuration and validated against it before it is returned.
 * PromotedPositions serves the ranking and follows nested groups down to their nodes.
 */
#include "app/vpn/probe/outbound_reorder.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "app/vpn/probe/outbound_graph.h"
#include "app/vpn/probe/outbound_validation.h"

namespace app {

namespace {

constexpr std::int64_t kNoPosition = std::int64_t(1) << 30;  // larger than every position

// Holds references to the graph and the plan, so both must outlive it.
class PromotedPositions {
public:
    PromotedPositions(const OutboundGraph& graph, const ReorderPlan& plan) : graph_(graph), plan_(plan) {
        // Tags that are no node are skipped but still use up their index, and emplace keeps the
        // first of equal tags: with promoted {x, b, b} and x unknown, b gets 1.
        for (std::size_t i = 0; i < plan.promoted.size(); ++i) {
            if (graph.node(plan.promoted[i])) positions_.emplace(plan.promoted[i], std::int64_t(i));
        }
    }

    bool any() const { return !positions_.empty(); }

    std::int64_t ofNode(const std::string& tag) const {
        auto it = positions_.find(tag);
        return it == positions_.end() ? kNoPosition : it->second;
    }

    // The best promoted position reachable through a group; kNoPosition when none.
    std::int64_t best(const std::string& tag) {
        std::set<std::string> path;
        return best(tag, path);
    }

private:
    // Depth-first minimum over the members, where a locked or unknown tag counts as kNoPosition.
    // path holds the groups now being expanded; meeting one of them again ends the recursion,
    // which a membership cycle would otherwise keep going forever.
    std::int64_t best(const std::string& tag, std::set<std::string>& path) {
        if (graph_.node(tag)) return ofNode(tag);
        const auto* group = graph_.group(tag);
        if (!group || plan_.locked.count(tag)) return kNoPosition;
        if (auto it = memo_.find(tag); it != memo_.end()) return it->second;
        if (path.count(tag)) return kNoPosition;
        path.insert(tag);
        std::int64_t result = kNoPosition;
        for (const auto& member : group->members) result = std::min(result, best(member, path));
        path.erase(tag);
        memo_[tag] = result;
        return result;
    }

    const OutboundGraph& graph_;
    const ReorderPlan& plan_;
    std::map<std::string, std::int64_t> positions_;
    std::map<std::string, std::int64_t> memo_;
};

bool keepsTopLevel(const base::Json& given, const base::Json& copy) {
    if (given.size() != copy.size()) return false;
    // With equal sizes, finding every given key in the copy proves that the key sets match.
    // "outbounds" is left to keepsOutboundsExceptOrder.
    for (auto it = given.begin(); it != given.end(); ++it) {
        auto other = copy.find(it.key());
        if (other == copy.end()) return false;
        if (it.key() != "outbounds" && base::dumpJson(*it) != base::dumpJson(*other)) return false;
    }
    return true;
}

std::vector<std::string> sortedTexts(const base::Json& list) {
    std::vector<std::string> out;
    if (list.is_array()) {
        for (const auto& v : list) out.push_back(base::dumpJson(v));
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool keepsOutboundsExceptOrder(const base::Json& given, const base::Json& copy) {
    const auto& a = given.at("outbounds");
    const auto& b = copy.at("outbounds");
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto& x = a[i];
        const auto& y = b[i];
        if (!x.is_object() || !y.is_object()) {
            if (base::dumpJson(x) != base::dumpJson(y)) return false;
            continue;
        }
        if (x.value("tag", base::Json()) != y.value("tag", base::Json()) || x.size() != y.size())
            return false;
        const bool urltest = x.value("type", base::Json()) == "urltest";
        for (auto it = x.begin(); it != x.end(); ++it) {
            auto other = y.find(it.key());
            if (other == y.end()) return false;
            if (urltest && it.key() == "outbounds") {
                if (sortedTexts(*it) != sortedTexts(*other)) return false;
            } else if (base::dumpJson(*it) != base::dumpJson(*other)) {
                return false;
            }
        }
    }
    return true;
}

// Compares codes as a set, so problems the given configuration already has don't block a reorder.
// A cycle code depends on member order: with a->{b,c}, b->c and c->b the walk reports cycle:b, but
// with a->{c,b} it reports cycle:c, and such a copy is declined.
bool addsNoProblem(const base::Json& given, const base::Json& copy) {
    const auto before = validateOutbounds(given);
    const std::set<std::string> known(before.begin(), before.end());
    for (const auto& code : validateOutbounds(copy)) {
        if (!known.count(code)) return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<const base::Json> applyReorder(std::shared_ptr<const base::Json> config,
                                               const ReorderPlan& plan) {
    if (!config || !plan.ok) return nullptr;
    const auto graph = parseOutboundGraph(*config);
    if (!graph) return nullptr;

    PromotedPositions positions(*graph, plan);
    // From stage 2 on, groups are not lifted and stay in the middle class.
    const bool lift = plan.stage < 2 && positions.any();

    std::map<std::string, std::vector<std::string>> changed;
    for (const auto& group : graph->groups) {
        if (group.type != "urltest") continue;
        // Sort key: class, promoted position, old index. For members {f, x, g, p} with p promoted,
        // f failed and g a group holding p, the keys (2,0,0), (1,0,1), (0,0,2), (0,0,3) sort to g,
        // p, x, f while lifting is on.
        std::vector<std::tuple<int, std::int64_t, std::size_t>> order;
        for (std::size_t i = 0; i < group.members.size(); ++i) {
            const auto& member = group.members[i];
            int cls = 1;
            std::int64_t value = 0;
            if (graph->node(member)) {
                // A node both promoted and failed counts as promoted.
                if (auto p = positions.ofNode(member); p != kNoPosition) {
                    cls = 0;
                    value = p;
                } else if (plan.failed.count(member)) {
                    cls = 2;
                }
            } else if (lift && graph->group(member)) {
                if (auto p = positions.best(member); p != kNoPosition) {
                    cls = 0;
                    value = p;
                }
            }
            order.emplace_back(cls, value, i);
        }
        // The index makes the keys distinct, so ties keep document order although std::sort is not
        // stable.
        std::sort(order.begin(), order.end());
        std::vector<std::string> members;
        members.reserve(order.size());
        for (const auto& entry : order) members.push_back(group.members[std::get<2>(entry)]);
        if (members != group.members) changed.emplace(group.tag, std::move(members));
    }
    if (changed.empty()) return config;

    auto copy = std::make_shared<base::Json>(*config);
    for (auto& outbound : (*copy)["outbounds"]) {
        auto it = changed.find(outbound.at("tag").get<std::string>());
        if (it == changed.end()) continue;
        base::Json list = base::Json::array();
        for (const auto& member : it->second) list.push_back(member);
        outbound["outbounds"] = std::move(list);
    }
    if (!keepsTopLevel(*config, *copy) || !keepsOutboundsExceptOrder(*config, *copy) ||
        !addsNoProblem(*config, *copy)) {
        return nullptr;
    }
    return copy;
}

}  // namespace app
