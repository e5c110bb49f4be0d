/*
 * Searches a directed graph depth first for one loop, taking nodes in sorted order so that the
 * result is repeatable, and joins node lists into arrow chains.
 */
#include "find_loop.h"

#include <algorithm>
#include <functional>

namespace tree_check {

std::vector<std::string> FindLoop(const Graph& graph) {
    // Unseen has to stay first: state[next] value-initializes a new node to zero.
    enum State { Unseen, OnPath, Done };
    std::map<std::string, State> state;
    std::vector<std::string> path, loop;
    std::function<bool(const std::string&)> visit = [&](const std::string& node) {
        state[node] = OnPath;
        path.push_back(node);
        if (const auto it = graph.find(node); it != graph.end())
            for (const std::string& next : it->second) {
                if (state[next] == OnPath) {
                    // Nodes before next only lead into the loop: with path x, y, z and an edge
                    // from z to y, the loop is y, z, y.
                    loop.assign(std::find(path.begin(), path.end(), next), path.end());
                    loop.push_back(next);
                    return true;
                }
                if (state[next] == Unseen && visit(next)) return true;
            }
        path.pop_back();
        state[node] = Done;
        return false;
    };
    for (const auto& entry : graph)
        if (state[entry.first] == Unseen && visit(entry.first)) break;
    return loop;
}

std::string JoinPath(const std::vector<std::string>& nodes) {
    std::string joined;
    for (const std::string& node : nodes) joined += (joined.empty() ? "" : " -> ") + node;
    return joined;
}

} // namespace tree_check
