#include "support/run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "support/fixture_data.h"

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
  // The space is part of the match, so "present" does not pick up a line starting "presented".
  for (const auto& l : trace)
    if (l.compare(0, word.size() + 1, word + " ") == 0) lines.push_back(l);
  return lines;
}

int RunResult::traced_exit() const {
  // 12 is the length of "exit status=", so the number starts there.
  for (const auto& l : trace)
    if (l.rfind("exit status=", 0) == 0) return std::atoi(l.c_str() + 12);
  return -1;
}

MinimalProgdir::MinimalProgdir() { write_fixture_data(dir.path()); }

RunOptions MinimalProgdir::options() const {
  RunOptions o;
  o.progdir = dir.path();
  return o;
}

const std::string& program_under_test() {
  static const std::string program = [] {
    const char* installed = std::getenv("ZORNA_TEST_PROGRAM");
    return std::string(installed && *installed ? installed : ZORNA_BIN);
  }();
  return program;
}

RunResult run_zorna(const TempDir& dir, const std::string& script, const RunOptions& options) {
  std::string script_path = dir.file("script.txt");
  std::string trace_path = dir.file("trace.txt");
  std::string shots = dir.file("shots");
  std::string out_path = dir.file("stdout.txt");
  std::string err_path = dir.file("stderr.txt");
  std::filesystem::create_directories(shots);
  write_text(script_path, script);

  std::vector<std::string> argv = options.wrapper;
  argv.insert(argv.end(), {options.program.empty() ? program_under_test() : options.program, "--headless",
                           "--script", script_path, "--trace", trace_path, "--shots", shots});
  if (!options.progdir.empty()) {
    argv.push_back("--progdir");
    argv.push_back(options.progdir);
  }
  if (!options.audio_out.empty()) {
    argv.push_back("--audio-out");
    argv.push_back(options.audio_out);
  }
  argv.insert(argv.end(), options.args.begin(), options.args.end());

  // Everything the child needs is made before fork, so that the child only
  // redirects and executes: runs may start from several threads at once.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "ZORNA_FAULT=", 12) != 0 && std::strncmp(*e, "TSAN_OPTIONS=", 13) != 0) env.emplace_back(*e);
  if (!options.faults.empty()) env.push_back("ZORNA_FAULT=" + options.faults);
  env.push_back(std::string("TSAN_OPTIONS=") + kTsanOptions);
  std::vector<char*> cargv, cenv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  for (auto& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  int out_fd = -1;
  if (options.stdout_to_closed_pipe) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) == 0) {
      ::close(fds[0]);
      out_fd = fds[1];
    }
  } else {
    out_fd = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }
  const int err_fd = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_t pid = out_fd < 0 || err_fd < 0 ? -1 : fork();
  if (pid == 0) {
    if (dup2(out_fd, STDOUT_FILENO) < 0 || dup2(err_fd, STDERR_FILENO) < 0) _exit(127);
    if (options.closed_stdout) close(STDOUT_FILENO);
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(127);
    execve(cargv[0], cargv.data(), cenv.data());
    _exit(127);
  }
  if (out_fd >= 0) ::close(out_fd);
  if (err_fd >= 0) ::close(err_fd);
  int wstatus = 0;
  if (pid > 0) waitpid(pid, &wstatus, 0);

  RunResult r;
  if (pid > 0) r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  r.out = read_text(out_path);
  r.err = read_text(err_path);
  std::istringstream t(read_text(trace_path));
  for (std::string l; std::getline(t, l);) r.trace.push_back(l);
  r.shots = shots;
  return r;
}

}  // namespace zorna::test
