/*
 * Reads an article in two ways, through the layout model and through the reader's own typesetter,
 * and reports where they disagree and how well the text's length matches the movement of the
 * scroll bar. check_article gathers everything into a Report; Report::ok turns that into a verdict
 * and print_report into text, neither of them changing it. PROGDIR is state shared with the
 * platform layer, so it is switched only while the model scans and is then put back.
 */
#include "check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "magazine.h"
#include "platform/files.h"

namespace zorna::articles {
namespace {

namespace fs = std::filesystem;

// PROGDIR: names `dir` while it lives.
class ProgdirScope {
 public:
  // The old folder is saved before the body replaces it. Copying is barred because a copy's
  // destructor would restore PROGDIR too early.
  explicit ProgdirScope(const std::string& dir) : saved_(platform::progdir()) { platform::set_progdir(dir); }
  ~ProgdirScope() { platform::set_progdir(saved_); }
  ProgdirScope(const ProgdirScope&) = delete;
  ProgdirScope& operator=(const ProgdirScope&) = delete;

 private:
  std::string saved_;
};

// The size of the file as the reader would open it, or -1 when it opens
// nothing.
long host_file_size(std::string_view name) {
  // Goes through open_file so that the name resolves as it does for the reader; this needs a
  // ProgdirScope to be alive, as it is while scan_article calls back.
  std::FILE* f = open_file(name, "rb");
  if (!f) return -1;
  const long size = static_cast<long>(file_length(f));
  std::fclose(f);
  return size;
}

// The article's name as the reader opens it, or "" when it is not under
// progdir.
std::string reader_name(const std::string& progdir, const std::string& file) {
  std::error_code ec;
  const fs::path base = fs::absolute(progdir, ec).lexically_normal();
  const fs::path full = fs::absolute(file, ec).lexically_normal();
  const fs::path rel = full.lexically_relative(base);
  // Compares a whole path component, so a name such as "..notes" is still accepted. The paths are
  // compared as text only, with links unresolved: /a/data/x.txt under /a gives PROGDIR:data/x.txt,
  // while /b/x.txt gives "".
  if (rel.empty() || *rel.begin() == "..") return {};
  return "PROGDIR:" + rel.generic_string();
}

std::string latin1_to_utf8(std::string_view bytes) {
  std::string out;
  for (char ch : bytes) {
    // Unsigned first, since a plain char may be negative from 0x80 up. Such a byte becomes two:
    // 0xE9 gives 0xC3 0xA9.
    const auto c = static_cast<uint8_t>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string px(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%+.0f", v);
  return buf;
}

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

// Warnings do not count against the article, nor does a length that could not be judged. best can
// be dereferenced because check_article sets it together with fit.
bool Report::ok() const {
  if (scan.has_errors() || !typeset.ok) return false;
  return !fit || suits(*fit, *best);
}

Report check_article(const std::string& progdir, const std::string& file, std::optional<ScrollConstants> constants) {
  Report r;
  r.file = file;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    r.scan.findings.push_back({Finding::Kind::error, 0, "cannot be read"});
    return r;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  {
    ProgdirScope scope(progdir);
    r.scan = scan_article(text, host_file_size);
  }
  const std::string name = reader_name(progdir, file);
  if (name.empty()) {
    r.typeset.failure = "it does not lie under PROGDIR (" + progdir + ")";
  } else {
    r.typeset = typeset_article(progdir, name);
  }
  // Without an end byte the model stops short of what the typesetter makes
  // of it; the missing byte is reported already.
  const bool ended = r.scan.end_strip >= 0;
  if (ended && r.typeset.ok && (r.typeset.strips != r.scan.strips || r.typeset.end_line != r.scan.end_line))
    r.scan.findings.push_back({Finding::Kind::error, 0,
                               "the layout model (" + std::to_string(r.scan.strips) + " strips, end line " +
                                   std::to_string(r.scan.end_line) + ") differs from the typesetter's"});
  // Constants passed by the caller win over the magazine's own.
  if (!constants)
    if (const MagazineArticle* m = magazine_article(file)) constants = m->constants;
  r.constants = constants;
  // Without an end byte, a successful typesetting and at least two strips, fit and best stay
  // empty, and print_report then says nothing about the length.
  if (constants && ended && r.typeset.ok && r.typeset.strips >= 2) {
    r.fit = fit_of(r.typeset.strips, r.typeset.end_line, *constants);
    r.best = best_fit(*constants);
  }
  return r;
}

void print_report(std::ostream& out, const Report& r, bool layout) {
  const std::string& f = r.file;
  for (const Finding& x : r.scan.findings) {
    out << f;
    if (x.line > 0) out << ":" << x.line;
    out << (x.kind == Finding::Kind::error ? ": error: " : ": warning: ") << x.text << "\n";
  }
  if (!r.typeset.ok) {
    out << f << ": error: not typeset: " << r.typeset.failure << "\n";
  } else {
    out << f << ": " << r.typeset.strips << " strips";
    if (r.scan.end_strip >= 0)
      out << ", end byte on line " << r.typeset.end_line << " of strip " << r.scan.end_strip << " (last_tex_count "
          << 16 - r.typeset.end_line << ")";
    out << "\n";
  }
  if (!r.constants) {
    out << f << ": no scroll constants: give them with --constants to check the length\n";
  } else if (r.fit) {
    const Fit& x = *r.fit;
    const Fit& b = *r.best;
    // The bar's height is what its travel leaves of 370 pixels: a travel of 322 means a bar 48
    // high.
    out << f << ": scroll constants " << num(r.constants->arrow_keys_y) << " " << num(r.constants->page_keys_y)
        << " " << num(r.constants->scroll_value) << ": text travels " << x.text_travel << " px, the bar "
        << x.bar_travel << " px (bar " << 370 - x.bar_travel << " px high)\n";
    out << f << ": text left when the bar reaches its end: paging ";
    out << (x.paging ? px(x.page_mismatch) : std::string("(off below 3 strips)")) << ", arrows "
        << px(x.arrow_mismatch) << ", dragging " << px(x.drag_mismatch) << " px\n";
    // Three outcomes: within a line, as close as these constants permit, or an error that names
    // the length that would fit best.
    if (x.worst <= kLineTolerance)
      out << f << ": the length suits its scroll constants (within one line)\n";
    else if (suits(x, b))
      out << f << ": the length suits its scroll constants as well as they allow: they disagree, and no length "
          << "comes within " << num(std::round(b.worst)) << " px\n";
    else
      out << f << ": error: the length does not suit its scroll constants (off by up to " << num(std::round(x.worst))
          << " px): " << b.strips << " strips with the end byte on line " << b.end_line << " would be off by "
          << num(std::round(b.worst)) << " px\n";
  }
  if (layout && !r.scan.lines.empty()) {
    std::ifstream in(f, std::ios::binary);
    std::string line;
    // The file is read again because the text comes from it and only the layout from the scan; the
    // loop ends with whichever runs out first.
    for (size_t n = 0; n < r.scan.lines.size() && std::getline(in, line); ++n) {
      const LineLayout& l = r.scan.lines[n];
      char head[64];
      std::snprintf(head, sizeof head, "%5zu  %3d:%-2d %c %3d  ", n + 1, l.strip, l.line, l.right_column ? 'R' : ' ',
                    l.width);
      out << head << latin1_to_utf8(line) << "\n";
    }
  }
}

}  // namespace zorna::articles
