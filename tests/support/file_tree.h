// The entries below a host folder as a set of relative names, to compare a
// folder before and after: links are marked "@" and never followed.
#pragma once

#include <filesystem>
#include <set>
#include <string>

inline std::set<std::string> Tree(const std::filesystem::path& root) {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    out.insert(e.path().lexically_relative(root).string() + (e.is_symlink() ? "@" : ""));
  return out;
}
