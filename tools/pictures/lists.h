// The words the pictures carry: list titles, track names and the group,
// read from content/pictures/lists.txt, which the article texts follow too.
#pragma once

#include <string>
#include <vector>

namespace pics {

struct Track {
  std::string name, author;
};

struct Lists {
  std::vector<std::string> scene, coding;  // titles, in list order
  std::vector<Track> tracks;
  std::string group;
};

// Lines: "scene N title", "coding N title", "track N name | author",
// "group name"; "//" starts a comment line. Numbers count from 1 and run in order.
bool load_lists(const std::string& path, Lists& lists, std::string& error);

}  // namespace pics
