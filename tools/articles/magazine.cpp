#include "magazine.h"

#include <vector>

#include "input/input.h"

namespace zorna::articles {
namespace {

MagazineArticle entry(const ArticleFile& a) {
  std::string_view path = a.file;
  return {path.substr(path.find_last_of('/') + 1), {a.arrow_keys_y, a.page_keys_y, a.scroll_value}};
}

const std::vector<MagazineArticle>& articles() {
  static const std::vector<MagazineArticle> list = [] {
    std::vector<MagazineArticle> l{entry(kIntroArticle)};
    for (const ArticleFile& a : kSceneArticles) l.push_back(entry(a));
    for (const ArticleFile& a : kCodingArticles) l.push_back(entry(a));
    return l;
  }();
  return list;
}

}  // namespace

std::span<const MagazineArticle> magazine_articles() { return articles(); }

const MagazineArticle* magazine_article(std::string_view path) {
  auto slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  for (const auto& a : articles())
    if (a.file == name) return &a;
  return nullptr;
}

}  // namespace zorna::articles
