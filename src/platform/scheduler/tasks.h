// A process's signal state, shared by the two ways processes run: threads
// (scheduler/threads/) and, in the browser, fibers (the browser's backend).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/exec.h"

namespace zorna {

namespace platform {
// What runs a process: its thread or its fiber.
struct TaskRunner;
}  // namespace platform

struct Task {
  Task();
  ~Task();
  std::string name;
  int32_t priority = 0;
  uint32_t pending = 0;
  uint32_t wait_mask = 0;
  uint32_t allocated = 0xFFFFu;  // bits 0-15 are the system's
  bool blocked = false;
  bool ended = false;
  std::unique_ptr<platform::TaskRunner> runner;
};

}  // namespace zorna

namespace zorna::platform {

// Guards every task's signal state.
std::mutex& task_lock();
// The calling process (the main one outside any started process).
Task* current_task();
// A new process's task, after the ended ones are reaped; null when it
// cannot be started (fault entry "process", no entry).
std::unique_ptr<Task> new_task(const char* name, int32_t priority, void (*entry)());
// Whether time waits for the processes (set_lockstep).
bool lockstep();
// Clears and returns those of signals that the task has (Wait's end).
uint32_t take_signals(Task* task, uint32_t signals);
// Whether the stack of the run's main thread is large enough; false with
// the line that says so.
bool stack_is_enough(std::string* line);

}  // namespace zorna::platform
