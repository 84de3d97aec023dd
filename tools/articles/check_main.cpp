// article_check [--progdir DIR] [--constants ARROW PAGE DRAG] [--layout | --errors] [--source NAME] FILE...
// Checks 8-bit article files; exit status 1 when any of them has an error or
// a length that does not suit its scroll constants. With --errors only the
// errors are printed, and --source names the file an article was made from
// (the data build runs it so, naming the sources under content/).
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"

namespace {

void usage() {
  std::cerr << "usage: article_check [--progdir DIR] [--constants ARROW PAGE DRAG] [--layout | --errors]\n"
               "                     [--source NAME] FILE...\n"
               "  --progdir DIR        the directory PROGDIR: names (default: the one holding the\n"
               "                       file's data/ directory, else the current directory)\n"
               "  --constants A P D    arrow_keys_y, page_keys_y and scroll_value to check the\n"
               "                       length against (default: the magazine's own for its files)\n"
               "  --layout             list every line with its strip, line, column mode and width\n"
               "  --errors             print the errors only (FILE:LINE: error: ...)\n"
               "  --source NAME        the next FILE was made from NAME: the errors name NAME\n";
}

// The directory above the nearest "data" directory on the file's path.
std::string default_progdir(const std::string& file) {
  namespace fs = std::filesystem;
  // With the error_code form a path that cannot be resolved does not throw; the path that comes
  // back then decides, and an empty one gives ".".
  std::error_code ec;
  fs::path p = fs::absolute(file, ec).lexically_normal().parent_path();
  // Climbs from the file's own directory, so the innermost "data" wins: /z/data/articles/intro.txt
  // gives /z. Stopping at the root matters because the root is its own parent and the loop would
  // never end.
  for (; !p.empty() && p != p.root_path(); p = p.parent_path())
    if (p.filename() == "data") return p.parent_path().string();
  return ".";
}

// The whole text must be a number: "0.6x" fails because end stops at the x. Zero, negatives and
// NaN fail the last test, which keeps zero divisors out of fit_of. out is overwritten even when
// the result is false.
bool to_float(const char* text, float& out) {
  char* end = nullptr;
  out = std::strtof(text, &end);
  return end != text && *end == '\0' && out > 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string progdir;
  std::optional<zorna::articles::ScrollConstants> constants;
  bool layout = false;
  bool errors_only = false;
  std::vector<std::string> files, sources;  // sources[n]: FILE n's name in the errors
  std::string source;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--progdir" && k + 1 < argc) {
      progdir = argv[++k];
    } else if (arg == "--constants" && k + 3 < argc) {
      zorna::articles::ScrollConstants c{};
      if (!to_float(argv[k + 1], c.arrow_keys_y) || !to_float(argv[k + 2], c.page_keys_y) ||
          !to_float(argv[k + 3], c.scroll_value)) {
        std::cerr << "article_check: --constants needs three positive numbers\n";
        return 2;
      }
      constants = c;
      k += 3;
    } else if (arg == "--layout") {
      layout = true;
    } else if (arg == "--errors") {
      errors_only = true;
    } else if (arg == "--source" && k + 1 < argc) {
      source = argv[++k];
    } else if (arg == "--help" || arg == "-h") {
      usage();
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      usage();
      return 2;
    } else {
      files.push_back(arg);
      sources.push_back(source.empty() ? arg : source);
      source.clear();
    }
  }
  if (files.empty()) {
    usage();
    return 2;
  }
  bool all_ok = true;
  for (size_t n = 0; n < files.size(); ++n) {
    const std::string& file = files[n];
    const auto report = zorna::articles::check_article(progdir.empty() ? default_progdir(file) : progdir, file,
                                                       constants);
    if (errors_only) {
      std::ostringstream text;
      zorna::articles::print_report(text, report, false);
      std::istringstream lines(text.str());
      for (std::string line; std::getline(lines, line);) {
        if (line.find(": error: ") == std::string::npos) continue;
        if (line.compare(0, file.size(), file) == 0) line.replace(0, file.size(), sources[n]);
        std::cout << line << "\n";
      }
    } else {
      zorna::articles::print_report(std::cout, report, layout);
    }
    all_ok = all_ok && report.ok();
  }
  return all_ok ? 0 : 1;
}
