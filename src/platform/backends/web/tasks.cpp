// Processes in the browser: fibers on the page's one thread (Asyncify
// swaps their stacks). A process runs from the moment it is started or
// signalled until it waits or ends; only the main process hands control to
// the browser (in its delays and waits), and before it does, and after,
// every process that is due runs. This is the headless backend's order of
// things in real time.
#include <emscripten.h>
#include <emscripten/fiber.h>

#include <algorithm>
#include <vector>

#include "platform/scheduler/tasks.h"

namespace zorna {

namespace platform {
struct TaskRunner {
  emscripten_fiber_t fiber{};
  std::vector<char> c_stack;
  std::vector<char> asyncify_stack;
  void (*entry)() = nullptr;
};
}  // namespace platform

Task::Task() : runner(std::make_unique<platform::TaskRunner>()) {}
Task::~Task() = default;

namespace {

// A process's own C stack (libopenmpt renders on it) and the room Asyncify
// needs to save the calls on it while it waits.
constexpr size_t kCStack = 256 * 1024;
constexpr size_t kAsyncifyStack = 64 * 1024;

std::mutex g_lock;
Task g_main_task;
Task* g_current = &g_main_task;
std::vector<std::unique_ptr<Task>> g_tasks;
bool g_main_fiber_ready = false;

Task* main_task() {
  if (!g_main_fiber_ready) {
    g_main_fiber_ready = true;
    g_main_task.runner->asyncify_stack.resize(kAsyncifyStack);
    emscripten_fiber_init_from_current_context(&g_main_task.runner->fiber, g_main_task.runner->asyncify_stack.data(),
                                               kAsyncifyStack);
  }
  return &g_main_task;
}

// Runs a process from the main one until it waits or ends.
void run(Task* task) {
  Task* main = main_task();
  g_current = task;
  emscripten_fiber_swap(&main->runner->fiber, &task->runner->fiber);
  g_current = main;
}

// Back to the main process; a waiting process comes back here when it is
// run again.
void switch_to_main(Task* task) { emscripten_fiber_swap(&task->runner->fiber, &main_task()->runner->fiber); }

// A fiber's entry must never return: an ended process goes back to the
// main one for good.
void process_entry(void* arg) {
  auto* task = static_cast<Task*>(arg);
  task->runner->entry();
  task->ended = true;
  switch_to_main(task);
}

bool ready(const Task& t) { return !t.ended && !t.blocked; }

// Every process that is due, until all wait or have ended (main process
// only: a process that asks is itself running and leaves it to the main).
void run_ready() {
  if (g_current != &g_main_task) return;
  for (bool ran = true; ran;) {
    ran = false;
    for (size_t k = 0; k < g_tasks.size(); ++k) {
      Task* t = g_tasks[k].get();
      if (!ready(*t)) continue;
      run(t);
      ran = true;
    }
  }
}

}  // namespace

Process* CreateNewProc(const char* name, int32_t priority, void (*entry)()) {
  std::unique_ptr<Task> owned = platform::new_task(name, priority, entry);
  if (!owned) return nullptr;
  Task* task = owned.get();
  platform::TaskRunner& r = *task->runner;
  r.entry = entry;
  r.c_stack.resize(kCStack);
  r.asyncify_stack.resize(kAsyncifyStack);
  emscripten_fiber_init(&r.fiber, process_entry, task, r.c_stack.data(), kCStack, r.asyncify_stack.data(),
                        kAsyncifyStack);
  g_tasks.push_back(std::move(owned));
  // The new process runs until it first waits or ends.
  if (g_current == &g_main_task) run(task);
  return task;
}

void Signal(Task* task, uint32_t signals) {
  if (!task) return;
  task->pending |= signals;
  if (task->blocked && (task->pending & task->wait_mask)) task->blocked = false;
}

uint32_t Wait(uint32_t signals) {
  Task* t = g_current;
  while (!(t->pending & signals)) {
    t->wait_mask = signals;
    t->blocked = true;
    if (t != &g_main_task) {
      switch_to_main(t);
      continue;
    }
    // The main process: the others run first, then the browser has the
    // thread until something happens (the audio output completing a
    // buffer, input, time).
    run_ready();
    if (t->pending & signals) break;
    emscripten_sleep(1);
    run_ready();
  }
  t->blocked = false;
  return platform::take_signals(t, signals);
}

}  // namespace zorna

namespace zorna::platform {

std::mutex& task_lock() { return g_lock; }
Task* current_task() { return g_current; }

void wait_processes_idle() { run_ready(); }

void yield_to_processes() {
  run_ready();
  if (g_current == &g_main_task) emscripten_sleep(1);
  run_ready();
}

// A process's stack is freed only once it has ended, and never while it
// runs (only the main process reaps).
void reap_processes() {
  if (g_current != &g_main_task) return;
  std::erase_if(g_tasks, [](const auto& t) { return t->ended; });
}

int running_processes() {
  return static_cast<int>(std::count_if(g_tasks.begin(), g_tasks.end(), [](const auto& t) { return !t->ended; }));
}

// The page's stack is the one the build gives it.
bool stack_is_enough(std::string*) { return true; }

}  // namespace zorna::platform
