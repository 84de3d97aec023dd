// A program run in the background by a test, with its own environment and
// its output in files; it is ended when the object goes.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorna::test {

class Child {
 public:
  // Starts argv[0] (a path) with the environment changed by env (an empty
  // value removes the variable); standard output and error go to out and
  // err when they are not empty.
  Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
        const std::string& out = "", const std::string& err = "");
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Waits up to seconds for the end; the exit status (128 + signal when
  // killed), or nothing when it still runs.
  std::optional<int> wait(double seconds);
  bool running();
  void signal(int number);
  // Waits up to seconds until the program has a handler for the signal
  // (so that sending it tests the handler, not the default action).
  bool wait_until_it_catches(int number, double seconds);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Runs a program to its end and returns what it wrote on standard output;
// *status gets its exit status.
std::string run_program(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                        int* status = nullptr);

// The program's path in PATH, or "" when it is not installed.
std::string find_program(const std::string& name);

}  // namespace zorna::test
