/*
 * Chooses which nodes a connect should lift and which to push back, from the graph, the locks, the
 * stage and the cached samples. The entry is expanded to nodes, these are sorted by reachability
 * and latency, and the first few reachable ones are promoted; nodes whose sample failed form the
 * failed list. A refusal goes through declined(), whose reason the caller logs and, for
 * nothing-reachable, answers by probing and asking again.
 */
#include "app/vpn/selection/choose_reorder.h"

#include <algorithm>

namespace app {

namespace {

// A reachable sample without a latency sorts as if it took this long, behind those measured
// faster.
constexpr std::int64_t kMissingLatency = 1'073'741'824;

ReorderPlan declined(std::string reason, int stage) {
    ReorderPlan plan;
    plan.reason = std::move(reason);
    plan.stage = stage;
    return plan;
}

}  // namespace

std::string ReorderOutcome::text() const {
    return std::string("reordered=") + (reordered ? "true" : "false") + " reason=" + reason +
           " stage=" + std::to_string(stage) + " promoted=" + std::to_string(promoted) +
           " failed-last=" + std::to_string(failedLast) + " nodes=" + std::to_string(nodes);
}

ReorderPlan chooseReorder(const std::string& entry, const std::function<bool(const std::string&)>& isLocked,
                          int stage, const OutboundGraph& graph,
                          const std::map<std::string, LatencySample>& samples) {
    if (!graph.group(entry)) return declined("entry-not-a-group", stage);
    std::set<std::string> locked;
    for (const auto& group : graph.groups) {
        if (isLocked && isLocked(group.tag)) locked.insert(group.tag);
    }
    if (locked.count(entry)) return declined("entry-locked", stage);

    auto candidates =
        expandToNodes(graph, entry, [&](const std::string& tag) { return locked.count(tag) > 0; });
    if (candidates.empty()) return declined("no-candidates", stage);

    auto sampleOf = [&](const OutboundNode& node) -> const LatencySample* {
        auto it = samples.find(nodeKey(node));
        return it == samples.end() ? nullptr : &it->second;
    };
    // 0 is reachable, 1 has no sample yet, 2 failed, so an untested node ranks ahead of a
    // known-dead one.
    auto classOf = [&](const OutboundNode& node) {
        const auto* s = sampleOf(node);
        return !s ? 1 : s->ok ? 0 : 2;
    };
    std::stable_sort(candidates.begin(), candidates.end(), [&](const OutboundNode& a, const OutboundNode& b) {
        const int ca = classOf(a);
        const int cb = classOf(b);
        if (ca != cb) return ca < cb;
        if (ca == 0) {
            const auto la = sampleOf(a)->latencyMs.value_or(kMissingLatency);
            const auto lb = sampleOf(b)->latencyMs.value_or(kMissingLatency);
            if (la != lb) return la < lb;
        }
        return a.index < b.index;
    });

    std::vector<std::string> reachable;
    for (const auto& node : candidates) {
        if (classOf(node) == 0) reachable.push_back(node.tag);
    }
    if (reachable.empty()) return declined("nothing-reachable", stage);

    // With ten reachable nodes, stage 0 lifts three, stage 1 six and stage 2 none, which leaves
    // only the failed list to act on.
    const std::size_t lift = stage <= 0 ? 3 : stage == 1 ? 6 : 0;
    ReorderPlan plan;
    plan.stage = stage;
    plan.promoted.assign(reachable.begin(),
                         reachable.begin() + static_cast<std::ptrdiff_t>(std::min(lift, reachable.size())));
    // Known-dead nodes of the whole graph, not only of the entry's expansion.
    for (const auto& node : graph.nodes) {
        const auto* s = sampleOf(node);
        if (s && !s->ok) plan.failed.insert(node.tag);
    }
    if (plan.promoted.empty() && plan.failed.empty()) return declined("nothing-to-reorder", stage);
    plan.ok = true;
    plan.reason = "ok";
    plan.locked = std::move(locked);
    return plan;
}

}  // namespace app
