// The magazine's own articles: file names, list titles and the scroll
// constants the reader sets when it opens each of them.
#pragma once

#include <span>
#include <string_view>

#include "fit.h"

namespace zorna::articles {

struct MagazineArticle {
  std::string_view file;   // name under data/articles/
  std::string_view title;  // as the lists show it
  ScrollConstants constants;
};

std::span<const MagazineArticle> magazine_articles();
// The entry for a file name (its last path component), or null.
const MagazineArticle* magazine_article(std::string_view path);

}  // namespace zorna::articles
