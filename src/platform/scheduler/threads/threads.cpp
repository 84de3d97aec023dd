// Processes as threads: each waits on its own condition variable, and a
// count of the running ones lets headless time wait until all are idle.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <exception>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/run_end.h"
#include "platform/scheduler/tasks.h"

namespace zorna {

namespace platform {
struct TaskRunner {
  std::condition_variable cv;
  std::thread thread;
};
}  // namespace platform

Task::Task() : runner(std::make_unique<platform::TaskRunner>()) {}
Task::~Task() = default;

namespace {

// One lock guards every task's signal state and the count of tasks that
// are running (not blocked in Wait and not ended).
std::mutex g_lock;
std::condition_variable g_idle;
int g_running = 1;  // the main task
Task g_main_task;
thread_local Task* t_current = nullptr;
std::vector<std::unique_ptr<Task>> g_tasks;

// A priority above the main process's 0 lowers the thread's nice value by
// as much, where the system permits it; elsewhere it stays as it is.
void raise_thread_priority(int32_t priority) {
  if (priority <= 0) return;
  const id_t self = static_cast<id_t>(gettid());
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, self);
  if (errno == 0) (void)setpriority(PRIO_PROCESS, self, nice - priority);
}

// A process's thread. What the process lets escape (memory that ran out in
// the C++ library) ends the run: there is no caller to hand it to.
void run_process(Task* task, void (*entry)()) {
  t_current = task;
  raise_thread_priority(task->priority);
  try {
    entry();
  } catch (...) {
    platform::end_run_refused(platform::exception_line());
  }
  std::lock_guard<std::mutex> end(g_lock);
  task->ended = true;
  --g_running;
  task->runner->cv.notify_all();
  g_idle.notify_all();
}

}  // namespace

// A process the system refuses (no thread or no memory for it) is one that
// cannot be started.
Process* CreateNewProc(const char* name, int32_t priority, void (*entry)()) {
  std::unique_ptr<Task> owned;
  try {
    owned = platform::new_task(name, priority, entry);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!owned) return nullptr;
  Task* task = owned.get();
  std::unique_lock<std::mutex> g(g_lock);
  try {
    g_tasks.push_back(std::move(owned));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  ++g_running;
  try {
    task->runner->thread = std::thread([task, entry] { run_process(task, entry); });
  } catch (const std::exception&) {  // std::system_error, std::bad_alloc
    --g_running;
    g_tasks.pop_back();
    return nullptr;
  }
  // The new process runs until it first waits or ends.
  task->runner->cv.wait(g, [task] { return task->blocked || task->ended; });
  return task;
}

void Signal(Task* task, uint32_t signals) {
  if (!task) return;
  std::lock_guard<std::mutex> g(g_lock);
  task->pending |= signals;
  if (task->blocked && (task->pending & task->wait_mask)) {
    task->blocked = false;
    ++g_running;
    task->runner->cv.notify_all();
  }
}

uint32_t Wait(uint32_t signals) {
  Task* t = platform::current_task();
  std::unique_lock<std::mutex> g(g_lock);
  if (!(t->pending & signals)) {
    t->wait_mask = signals;
    t->blocked = true;
    --g_running;
    t->runner->cv.notify_all();  // a parent waiting for its new process to settle
    g_idle.notify_all();
    t->runner->cv.wait(g, [t] { return !t->blocked; });
  }
  return platform::take_signals(t, signals);
}

}  // namespace zorna

namespace zorna::platform {

std::mutex& task_lock() { return g_lock; }
Task* current_task() { return t_current ? t_current : &g_main_task; }

void wait_processes_idle() {
  std::unique_lock<std::mutex> g(g_lock);
  g_idle.wait(g, [] { return g_running <= 1; });
}

void yield_to_processes() {
  if (lockstep())
    wait_processes_idle();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void reap_processes() {
  std::vector<std::unique_ptr<Task>> ended;
  {
    std::lock_guard<std::mutex> g(g_lock);
    auto it = std::stable_partition(g_tasks.begin(), g_tasks.end(), [](const auto& t) { return !t->ended; });
    std::move(it, g_tasks.end(), std::back_inserter(ended));
    g_tasks.erase(it, g_tasks.end());
  }
  for (auto& t : ended)
    if (t->runner->thread.joinable()) t->runner->thread.join();
}

// The main thread runs the program, the display's libraries and, headless,
// the video encoders: these need up to 128 KiB (libx264); a megabyte leaves
// room for what a graphics driver needs. A process's thread gets as much
// (threads take the limit as their default size).
bool stack_is_enough(std::string* line) {
  constexpr rlim_t kNeeded = rlim_t{1} << 20;
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= kNeeded)
    return true;
  char text[160];
  std::snprintf(text, sizeof text, "zorna: a stack of %llu KiB is too small: the run needs %llu KiB (ulimit -s %llu)",
                static_cast<unsigned long long>(limit.rlim_cur >> 10), static_cast<unsigned long long>(kNeeded >> 10),
                static_cast<unsigned long long>(kNeeded >> 10));
  *line = text;
  return false;
}

int running_processes() {
  std::lock_guard<std::mutex> g(g_lock);
  int n = 0;
  for (auto& t : g_tasks)
    if (!t->ended) ++n;
  return n;
}

}  // namespace zorna::platform
