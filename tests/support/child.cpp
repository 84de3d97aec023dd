/*
 * Starts programs with fork and execv and collects their exit statuses, in the background through
 * Child or to the end through run_program. Both hand the forked process to exec_child and read its
 * wait status with decode. A Child stores the status as soon as a wait reaps the process, and its
 * other methods poll through that same wait first, so a process known to be gone gets no signal.
 */
#include "support/child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zorna::test {
namespace {

[[noreturn]] void exec_child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
  for (const auto& [name, value] : env) {
    if (value.empty())
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<char*> cargv;
  for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
  cargv.push_back(nullptr);
  execv(cargv[0], cargv.data());
  // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from the
  // test process, which would otherwise run or be written twice.
  _exit(127);
}

void redirect(const std::string& path, int fd) {
  if (path.empty()) return;
  int f = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (f < 0) _exit(127);
  dup2(f, fd);
  close(f);
}

// Exit code 3 gives 3; a death by SIGKILL (9) gives 137.
int decode(int wstatus) { return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus); }

}  // namespace

Child::Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
             const std::string& out, const std::string& err) {
  pid_ = fork();
  if (pid_ == 0) {
    redirect(out, STDOUT_FILENO);
    redirect(err, STDERR_FILENO);
    exec_child(argv, env);
  }
}

Child::~Child() {
  if (!running()) return;
  kill(pid_, SIGTERM);
  if (!wait(5)) {
    kill(pid_, SIGKILL);
    wait(5);
  }
}

std::optional<int> Child::wait(double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!status_ && pid_ > 0) {
    int wstatus = 0;
    // WNOHANG keeps the time limit in this loop, and the limit is checked after the poll, so
    // wait(0) still polls once.
    pid_t r = waitpid(pid_, &wstatus, WNOHANG);
    if (r == pid_) {
      status_ = decode(wstatus);
    } else if (r < 0) {
      status_ = -1;
    } else {
      if (std::chrono::steady_clock::now() >= until) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  return status_;
}

// The pid_ test keeps a failed fork's -1 away from kill, where -1 addresses every process it may
// signal.
bool Child::running() { return pid_ > 0 && !wait(0); }

void Child::signal(int number) {
  if (running()) kill(pid_, number);
}

bool Child::wait_until_it_catches(int number, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  const std::string status = "/proc/" + std::to_string(pid_) + "/status";
  while (running()) {
    std::ifstream in(status);
    // SigCgt is a hexadecimal mask with signal n at bit n - 1: SIGTERM (15) is bit 14, 0x4000.
    for (std::string line; std::getline(in, line);)
      if (line.rfind("SigCgt:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) >> (number - 1) & 1)) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::string run_program(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                        int* status) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[1]);
    exec_child(argv, env);
  }
  // While the parent holds a write end, read would never see the end of the output.
  close(fds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  if (status) *status = decode(wstatus);
  return out;
}

std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::string candidate = dir + "/" + name;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

}  // namespace zorna::test
