// A loop in a directed graph, found by depth-first search.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tree_check {

using Graph = std::map<std::string, std::set<std::string>>;

// The nodes of one loop, its first node repeated at the end; empty when there is none.
std::vector<std::string> FindLoop(const Graph& graph);

// "a -> b -> a"
std::string JoinPath(const std::vector<std::string>& nodes);

} // namespace tree_check
