#include "scan.h"

#include <algorithm>
#include <cstdio>

#include "text/text.h"

namespace zorna::articles {
namespace {

constexpr int kLinesPerStrip = 16;
constexpr int kLeftWidth = 256;
// The byte counts are for one row of pixels at two bytes each: 448 x 2 and, below, 256 x 2. The
// right picture's is for the whole 256 x 256 square.
constexpr long kFullRowBytes = 896;
constexpr long kLeftRowBytes = 512;
constexpr long kRightPictureBytes = 131072;

std::string byte_name(uint8_t c) {
  char buf[16];
  if (c >= 0x20 && c < 0x7F)
    std::snprintf(buf, sizeof buf, "'%c'", c);
  else
    std::snprintf(buf, sizeof buf, "0x%02X", c);
  return buf;
}

// The height text of a directive as the typesetter reads it: blanks, an
// optional sign, then digits up to the first other character.
int read_height(std::string_view text, bool& plain) {
  size_t k = 0;
  while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
  int sign = 1;
  if (k < text.size() && (text[k] == '+' || text[k] == '-')) sign = text[k++] == '-' ? -1 : 1;
  const size_t first_digit = k;
  long value = 0;
  while (k < text.size() && text[k] >= '0' && text[k] <= '9') {
    // The cap keeps a long run of digits from overflowing, while the loop still steps over all of
    // them.
    value = std::min(value * 10 + (text[k] - '0'), 100000L);
    ++k;
  }
  // plain means digits and nothing else: "+3" reads as 3 and an empty text as 0, but neither is
  // plain, so height_of warns.
  plain = first_digit == 0 && k == text.size() && k > 0;
  return static_cast<int>(sign * value);
}

class Model {
 public:
  Model(std::string_view bytes, const PictureSize& picture_size) : b_(bytes), picture_size_(picture_size) {}

  Scan run() {
    scan_.lines.push_back(layout_here());
    for (; k_ < b_.size(); ++k_) {
      const auto c = static_cast<uint8_t>(b_[k_]);
      bool closed = true;
      switch (c) {
        // A handler leaves k_ on the last byte it used, and the loop's ++k_ then steps past it.
        case kFullPicture: closed = full_picture(); break;
        case kLeftPicture: closed = left_picture(); break;
        case kRightPicture: closed = right_picture(); break;
        case kEndByte: end_byte(); break;
        case '\n':
          new_line();
          ++src_line_;
          scan_.lines.push_back(layout_here());
          break;
        case '\r': break;
        default: glyph(c); break;
      }
      if (!closed) break;
    }
    // The end of the text closes one more strip, even an empty one: an article whose only
    // strip-closing byte is its end byte counts as 2 strips.
    scan_.strips = finished_ + 1;
    if (scan_.end_strip < 0) error(src_line_, "no end byte (\u00A4) at the end of the article");
    if (scan_.strips > kMaxStrips)
      error(src_line_, std::to_string(scan_.strips) + " strips: the reader holds at most " + std::to_string(kMaxStrips));
    return std::move(scan_);
  }

 private:
  void error(int line, std::string text) { scan_.findings.push_back({Finding::Kind::error, line, std::move(text)}); }
  void warning(int line, std::string text) {
    scan_.findings.push_back({Finding::Kind::warning, line, std::move(text)});
  }

  LineLayout layout_here() const { return {strip_, line_, right_column_, 0}; }
  // pen_ restarts at 0 on the right texture, so a line that has crossed over adds the left 256
  // back. Beside a left picture the column is measured from its own edge instead.
  int column() const { return to_right_ && !right_column_ ? kLeftWidth + pen_ : pen_; }

  void finish_strip() {
    ++finished_;
    ++strip_;
    // Lines carried over from a full-width picture push the start of the next strip down. The
    // column mode of a left picture ends here too, whatever the picture's height.
    line_ = pending_;
    pending_ = 0;
    pen_ = 0;
    to_right_ = false;
    right_column_ = false;
    right_picture_ = false;
    right_text_.clear();
  }

  void new_line() {
    ++line_;
    pen_ = 0;
    // Beside a left picture a new line starts on the right texture again; otherwise it returns to
    // the left.
    to_right_ = right_column_;
    if (line_ >= kLinesPerStrip) finish_strip();
  }

  // Text after the end byte still goes into strips of its own.
  void check_after_end() {
    if (scan_.end_strip >= 0 && !after_end_reported_) {
      after_end_reported_ = true;
      error(src_line_, "text after the end byte is typeset into further strips");
    }
  }

  // A glyph or blank set on the right texture: a right picture in the same
  // strip loses its pixels there, since the glyph cell's own pixels replace
  // them.
  void note_right_text() {
    // Source line numbers only grow, so comparing with the last entry is enough to list each line
    // once.
    if (!right_text_.empty() && right_text_.back() == src_line_) return;
    right_text_.push_back(src_line_);
    if (right_picture_)
      warning(src_line_, "text on the right half of a strip with a right picture replaces the picture's pixels");
  }

  void glyph(uint8_t c) {
    const Glyph g = glyph_for(c);
    if (g.width == 0) {
      error(src_line_, "byte " + byte_name(c) + " has no glyph in the font and shows nothing");
      return;
    }
    check_after_end();
    if (!to_right_ && !right_column_) {
      pen_ += g.width;
      if (pen_ > kLeftWidth) {
        pen_ -= kLeftWidth;
        to_right_ = true;
        note_right_text();
      }
    } else if (pen_ + g.width > kColumnWidth) {
      if (wrap_reported_ != src_line_) {
        wrap_reported_ = src_line_;
        const int limit = right_column_ ? kColumnWidth : kFullWidth;
        error(src_line_, "line wider than " + std::to_string(limit) + " pixels (" +
                             std::to_string(column() + width_from(k_)) + " pixels): it wraps at " + byte_name(c) +
                             " (pixel " + std::to_string(column() + g.width) + "), which is lost");
      }
      new_line();
      return;
    } else {
      pen_ += g.width;
      note_right_text();
    }
    scan_.lines.back().width = std::max(scan_.lines.back().width, column());
  }

  // The width of the glyphs from byte k to the end of the source line.
  int width_from(size_t k) const {
    int width = 0;
    for (; k < b_.size(); ++k) {
      const auto c = static_cast<uint8_t>(b_[k]);
      if (c == '\n' || c == kFullPicture || c == kLeftPicture || c == kRightPicture || c == kEndByte) break;
      if (c != '\r') width += glyph_for(c).width;
    }
    return width;
  }

  void end_byte() {
    if (scan_.end_strip >= 0) {
      error(src_line_, "a second end byte");
    } else {
      // Must be recorded before finish_strip moves strip_ and line_ on. A second end byte leaves
      // the first position standing but still closes a strip.
      scan_.end_strip = strip_;
      scan_.end_line = line_;
    }
    finish_strip();
  }

  // The bytes from k_ + 1 up to the next marker; false when there is none.
  bool field(uint8_t marker, std::string_view& out) {
    const size_t end = b_.find(static_cast<char>(marker), k_ + 1);
    if (end == std::string_view::npos) return false;
    out = b_.substr(k_ + 1, end - k_ - 1);
    // k_ stops on the closing marker, which also opens the next field, so NAME and HEIGHT are read
    // by two calls in a row.
    k_ = end;
    return true;
  }

  // Reads NAME and, for the pictures with one, HEIGHT up to their markers.
  // Reports a directive left open or one that runs across line breaks.
  bool directive(uint8_t marker, const char* form, std::string_view& name, std::string_view* height) {
    const int at = src_line_;
    const size_t start = k_;
    if (!field(marker, name) || (height && !field(marker, *height))) {
      error(at, std::string("picture directive not closed (the form is ") + form + ")");
      return false;
    }
    const auto breaks = std::count(b_.begin() + static_cast<long>(start), b_.begin() + static_cast<long>(k_), '\n');
    if (breaks > 0) {
      error(at, std::string("picture directive runs across a line break (the form is ") + form + ")");
      // run never sees the line breaks inside a directive, so they are made up for here; otherwise
      // later findings would name the wrong line and lines would no longer match the source.
      src_line_ += static_cast<int>(breaks);
      for (long n = 0; n < breaks; ++n) scan_.lines.push_back(layout_here());
    }
    check_after_end();
    return true;
  }

  int height_of(std::string_view text, int at) {
    bool plain = false;
    const int h = read_height(text, plain);
    if (!plain) warning(at, "picture height '" + std::string(text) + "' reads as " + std::to_string(h));
    return h;
  }

  void check_picture(std::string_view name, long expected, const std::string& what, int at) {
    const long size = picture_size_(name);
    if (size < 0)
      error(at, "picture " + std::string(name) + " not found");
    else if (size != expected)
      error(at, "picture " + std::string(name) + " has " + std::to_string(size) + " bytes; " + what + " needs " +
                    std::to_string(expected));
  }

  bool full_picture() {
    const int at = src_line_;
    std::string_view name, height;
    if (!directive(kFullPicture, "\u00B0NAME\u00B0HEIGHT\u00B0", name, &height)) return false;
    const int raw = height_of(height, at);
    // Text is laid out with the clamped height, and the expected file size follows it too: height
    // 20 is checked as 16 lines.
    const int h = std::clamp(raw, 1, kLinesPerStrip);
    if (h != raw) warning(at, "full-width picture height " + std::to_string(raw) + " is taken as " + std::to_string(h));
    check_picture(name, kFullRowBytes * 16 * h,
                  "a full-width picture of " + std::to_string(h) + " lines (448 x " + std::to_string(16 * h) + ")",
                  at);
    if (right_column_) warning(at, "full-width picture beside a left picture");
    if (line_ + h <= kLinesPerStrip) {
      line_ += h;
      if (line_ == kLinesPerStrip) finish_strip();
    } else {
      pending_ = line_ + h - kLinesPerStrip;
      finish_strip();
    }
    return true;
  }

  bool left_picture() {
    const int at = src_line_;
    std::string_view name, height;
    if (!directive(kLeftPicture, "\u00B6NAME\u00B6HEIGHT\u00B6", name, &height)) return false;
    // Only the upper end is clamped; zero or less skips the size check but still switches to the
    // right column below.
    const int h = std::min(height_of(height, at), kLinesPerStrip);
    if (h <= 0)
      warning(at, "left picture of height " + std::to_string(h) + " shows no rows");
    else
      check_picture(name, kLeftRowBytes * 16 * h,
                    "a left picture of " + std::to_string(h) + " lines (256 x " + std::to_string(16 * h) + ")", at);
    if (column() != 0) warning(at, "left picture after text on its line: the text beside it starts at pixel " +
                                       std::to_string(pen_));
    if (line_ + h > kLinesPerStrip)
      warning(at, "left picture runs " + std::to_string(line_ + h - kLinesPerStrip) +
                      " lines past the end of its strip; those rows do not show");
    // line_ does not move: the text that follows runs beside the picture, in the right column,
    // until the strip ends.
    to_right_ = true;
    right_column_ = true;
    return true;
  }

  bool right_picture() {
    const int at = src_line_;
    std::string_view name;
    if (!directive(kRightPicture, "\u00BENAME\u00BE", name, nullptr)) return false;
    check_picture(name, kRightPictureBytes, "a right picture (256 x 256)", at);
    // Text set before the picture is an error here; text set after it gets the warning in
    // note_right_text.
    for (int line : right_text_) error(line, "text on the right half of this strip is overwritten by the right picture");
    right_picture_ = true;
    return true;
  }

  std::string_view b_;
  // A reference, so the callback must outlive the Model; scan_article builds and runs it within
  // one call.
  const PictureSize& picture_size_;
  Scan scan_;
  size_t k_ = 0;
  int src_line_ = 1;
  int finished_ = 0;  // strips finished by a byte; the text's end finishes one more
  int strip_ = 0;
  int line_ = 0;
  int pen_ = 0;
  // Tells which texture the pen is on; right_column_ tells that lines also start there.
  bool to_right_ = false;
  bool right_column_ = false;
  int pending_ = 0;  // lines of a full-width picture carried into the next strip
  bool right_picture_ = false;
  std::vector<int> right_text_;  // source lines with text on the right texture of this strip
  bool after_end_reported_ = false;
  // Source lines count from 1, so 0 means no wrap reported yet.
  int wrap_reported_ = 0;
};

}  // namespace

bool Scan::has_errors() const {
  return std::any_of(findings.begin(), findings.end(),
                     [](const Finding& f) { return f.kind == Finding::Kind::error; });
}

Scan scan_article(std::string_view bytes, const PictureSize& picture_size) {
  return Model(bytes, picture_size).run();
}

}  // namespace zorna::articles
