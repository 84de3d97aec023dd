// Runs the reader's own typesetter over an article, on an offscreen render
// context, to learn how many strips it makes and where its end byte lands.
#pragma once

#include <string>

namespace zorna::articles {

struct Typeset {
  bool ok = false;
  int strips = 0;     // cnt_save
  int end_line = -1;  // 16 - last_tex_count; -1 when the article has no end byte
  int bar = 0;        // the bar height the reader draws for it
  std::string failure;
};

// name is the article as the reader opens it (for example
// "PROGDIR:data/articles/intro.txt"), progdir the directory PROGDIR: names.
// The reader's font, the global render context and PROGDIR are restored
// afterwards.
Typeset typeset_article(const std::string& progdir, const std::string& name);

}  // namespace zorna::articles
