#include "support/run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace zorna::test {

const char* const kStart = "char 13\n";

std::vector<std::string> RunResult::out_lines() const {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::vector<std::string> RunResult::trace_of(const std::string& word) const {
  std::vector<std::string> lines;
  for (const auto& l : trace)
    if (l.compare(0, word.size() + 1, word + " ") == 0) lines.push_back(l);
  return lines;
}

int RunResult::traced_exit() const {
  for (const auto& l : trace)
    if (l.rfind("exit status=", 0) == 0) return std::atoi(l.c_str() + 12);
  return -1;
}

RunResult run_zorna(const TempDir& dir, const std::string& script, const RunOptions& options) {
  std::string script_path = dir.file("script.txt");
  std::string trace_path = dir.file("trace.txt");
  std::string shots = dir.file("shots");
  std::string out_path = dir.file("stdout.txt");
  std::string err_path = dir.file("stderr.txt");
  std::filesystem::create_directories(shots);
  write_text(script_path, script);

  std::vector<std::string> argv = {ZORNA_BIN, "--headless", "--script", script_path, "--trace", trace_path,
                                   "--shots", shots};
  if (!options.progdir.empty()) {
    argv.push_back("--progdir");
    argv.push_back(options.progdir);
  }
  if (!options.audio_out.empty()) {
    argv.push_back("--audio-out");
    argv.push_back(options.audio_out);
  }
  argv.insert(argv.end(), options.args.begin(), options.args.end());

  pid_t pid = fork();
  if (pid == 0) {
    if (options.faults.empty())
      unsetenv("ZORNA_FAULT");
    else
      setenv("ZORNA_FAULT", options.faults.c_str(), 1);
    if (!freopen(out_path.c_str(), "w", stdout) || !freopen(err_path.c_str(), "w", stderr)) _exit(127);
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    execv(cargv[0], cargv.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);

  RunResult r;
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  r.out = read_text(out_path);
  r.err = read_text(err_path);
  std::istringstream t(read_text(trace_path));
  for (std::string l; std::getline(t, l);) r.trace.push_back(l);
  r.shots = shots;
  return r;
}

}  // namespace zorna::test
