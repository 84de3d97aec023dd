/*
 * Keeps the fixed table of articles and finds an entry by comparing the last component of a path,
 * case included, with the table's file names.
 */
#include "magazine.h"

#include <array>

namespace zorna::articles {
namespace {

// The three numbers fill ScrollConstants by position: arrow_keys_y, page_keys_y, scroll_value. All
// are floats, so a swapped pair still compiles. The size must follow the number of rows: too small
// does not compile, too large leaves blank entries.
constexpr std::array<MagazineArticle, 16> kArticles = {{
    {"intro.txt", "Welcome to The Zorna #1", {0.61f, 56.0f, 6.5f}},
    {"scene1.txt", "Party Report: Floppy Fever", {0.7f, 64.8f, 5.95f}},
    {"scene2.txt", "Ostik Interview", {1.2f, 110.0f, 3.5f}},
    {"scene3.txt", "Group News Digest", {0.95f, 87.0f, 4.3f}},
    {"scene4.txt", "The Charts", {1.355f, 124.0f, 3.0f}},
    {"scene5.txt", "Pixel Harbour Party", {0.86f, 80.0f, 4.6f}},
    {"scene6.txt", "Talking to Lumo", {0.87f, 80.2f, 4.7f}},
    {"scene7.txt", "Greetings", {0.86f, 79.4f, 4.8f}},
    {"coding1.txt", "Fixed-Point Maths", {0.51f, 47.0f, 8.0f}},
    {"coding2.txt", "Texture Mapping from Scratch", {0.55f, 50.5f, 7.6f}},
    {"coding3.txt", "Alpha Blending in Software", {0.595f, 55.0f, 6.8f}},
    {"coding4.txt", "The ProTracker Module Format Explained", {0.2f, 18.4f, 20.6f}},
    {"coding5.txt", "Text into Textures", {0.53f, 49.0f, 7.9f}},
    {"coding6.txt", "Raw Key Codes", {0.428f, 40.0f, 9.7f}},
    {"coding7.txt", "Mixing Sound", {0.395f, 36.6f, 10.5f}},
    {"coding8.txt", "Inner Loops", {0.525f, 48.2f, 7.8f}},
}};

}  // namespace

std::span<const MagazineArticle> magazine_articles() { return kArticles; }

const MagazineArticle* magazine_article(std::string_view path) {
  // Only '/' separates components, so "PROGDIR:data/articles/intro.txt" matches "intro.txt". The
  // pointer returned leads into the static table and stays valid.
  auto slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  for (const auto& a : kArticles)
    if (a.file == name) return &a;
  return nullptr;
}

}  // namespace zorna::articles
