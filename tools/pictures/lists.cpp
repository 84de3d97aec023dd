/*
 * Parses a line-based word list into titles, tracks and a group name, adding to the caller's Lists
 * as it reads. An entry's number must be one more than the current size of the list it joins, so
 * each kind runs in order, kinds may be mixed, and the lists must arrive empty. The first bad line
 * ends the load with a message of path, line number and reason; entries read before it stay in
 * place.
 */
#include "lists.h"

#include <fstream>
#include <sstream>

namespace pics {

bool load_lists(const std::string& path, Lists& lists, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::string line;
  int lineno = 0;
  while (std::getline(in, line)) {
    ++lineno;
    if (line.empty() || line.compare(0, 2, "//") == 0) continue;
    std::istringstream words(line);
    std::string kind, rest;
    words >> kind;
    auto fail = [&](const std::string& why) {
      error = path + ":" + std::to_string(lineno) + ": " + why;
      return false;
    };
    if (kind == "group") {
      std::getline(words >> std::ws, lists.group);
      continue;
    }
    int n = 0;
    if (!(words >> n)) return fail("a number follows '" + kind + "'");
    std::getline(words >> std::ws, rest);
    if (rest.empty()) return fail("missing text");
    std::vector<std::string>* list = kind == "scene" ? &lists.scene : kind == "coding" ? &lists.coding : nullptr;
    if (list) {
      if (n != static_cast<int>(list->size()) + 1) return fail("entries are numbered 1, 2, ... in order");
      list->push_back(rest);
    } else if (kind == "track") {
      if (n != static_cast<int>(lists.tracks.size()) + 1) return fail("tracks are numbered 1, 2, ... in order");
      auto bar = rest.find(" | ");
      if (bar == std::string::npos) return fail("a track is 'name | author'");
      // The + 3 steps over the separator: "Song | Ann" is cut at 4 into "Song" and "Ann".
      lists.tracks.push_back({rest.substr(0, bar), rest.substr(bar + 3)});
    } else {
      return fail("unknown line kind '" + kind + "'");
    }
  }
  return true;
}

}  // namespace pics
