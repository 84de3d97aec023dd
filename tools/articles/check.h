// The article checker: the layout model's findings, the reader's own
// typesetting of the file, and how its length suits the scroll constants.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "fit.h"
#include "scan.h"
#include "typeset.h"

namespace zorna::articles {

struct Report {
  std::string file;  // the host path checked
  Scan scan;
  Typeset typeset;
  std::optional<ScrollConstants> constants;
  std::optional<Fit> fit;   // when the article typeset and constants are known
  std::optional<Fit> best;  // the closest fit those constants allow
  bool ok() const;          // no errors, and the length suits when it is known
};

// Checks the article file at host path `file`, which lies under `progdir`.
// Without constants, the magazine's own for its file name are used, if any.
Report check_article(const std::string& progdir, const std::string& file,
                     std::optional<ScrollConstants> constants = std::nullopt);

// The report as lines of text; with layout, every source line with its
// strip, line, column mode and width.
void print_report(std::ostream& out, const Report& report, bool layout);

}  // namespace zorna::articles
