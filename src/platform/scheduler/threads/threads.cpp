// Processes as threads: each waits on its own condition variable, and a
// count of the running ones lets headless time wait until all are idle.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <thread>
#include <vector>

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

}  // namespace

Process* CreateNewProc(const char* name, int32_t priority, void (*entry)()) {
  std::unique_ptr<Task> owned = platform::new_task(name, priority, entry);
  if (!owned) return nullptr;
  Task* task = owned.get();
  std::unique_lock<std::mutex> g(g_lock);
  g_tasks.push_back(std::move(owned));
  ++g_running;
  task->runner->thread = std::thread([task, entry] {
    t_current = task;
    raise_thread_priority(task->priority);
    entry();
    std::lock_guard<std::mutex> end(g_lock);
    task->ended = true;
    --g_running;
    task->runner->cv.notify_all();
    g_idle.notify_all();
  });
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

int running_processes() {
  std::lock_guard<std::mutex> g(g_lock);
  int n = 0;
  for (auto& t : g_tasks)
    if (!t->ended) ++n;
  return n;
}

}  // namespace zorna::platform
