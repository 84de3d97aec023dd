// Processes as threads with signal sets, message ports, libraries and
// device I/O.
#include "platform/exec.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/fault.h"
#include "platform/runtime.h"

namespace zorna {

struct Task {
  std::string name;
  int32_t priority = 0;
  uint32_t pending = 0;
  uint32_t wait_mask = 0;
  uint32_t allocated = 0xFFFFu;  // bits 0-15 are the system's
  bool blocked = false;
  bool ended = false;
  std::condition_variable cv;
  std::thread thread;
};

namespace {

// One lock guards every task's signal state and the count of tasks that
// are running (not blocked in Wait and not ended).
std::mutex g_lock;
std::condition_variable g_idle;
int g_running = 1;  // the main task
Task g_main_task;
thread_local Task* t_current = nullptr;
std::vector<std::unique_ptr<Task>> g_tasks;

// Built at first use, so a device can be registered before this file's own globals exist. The map
// does not own its devices: each must outlive its use here.
std::map<std::string, Device*>& devices() {
  static std::map<std::string, Device*> d;
  return d;
}

Task* current() { return t_current ? t_current : &g_main_task; }

// A priority above the main process's 0 lowers the thread's nice value by
// as much, where the system permits it; elsewhere it stays as it is.
void raise_thread_priority(int32_t priority) {
  if (priority <= 0) return;
  const id_t self = static_cast<id_t>(gettid());
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, self);
  if (errno == 0) (void)setpriority(PRIO_PROCESS, self, nice - priority);
}

// A port without a task or bit is only a queue; the test also keeps the default bit of -1 out of
// the shift.
void notify_port(MsgPort* port) {
  if (port->mp_SigTask && port->mp_SigBit >= 0) Signal(port->mp_SigTask, 1u << port->mp_SigBit);
}

struct StaticLibrary : Library {};
StaticLibrary g_warp3d;
StaticLibrary g_ptplay;

}  // namespace

Library* OpenLibrary(const char* name, int32_t version) {
  if (!name) return nullptr;
  if (std::strcmp(name, "Warp3D.library") == 0) {
    if (platform::fault_set("w3d-library")) return nullptr;
    g_warp3d.lib_Name = "Warp3D.library";
    // The version reported is never below the one asked for: asking for 0 gives 4, asking for 7
    // gives 7.
    g_warp3d.lib_Version = std::max(version, 4);
    return &g_warp3d;
  }
  if (std::strcmp(name, "libs:ptplay.library") == 0) {
    g_ptplay.lib_Name = "ptplay.library";
    g_ptplay.lib_Version = std::max(version, 2);
    return &g_ptplay;
  }
  return nullptr;
}

// The libraries are static objects, so there is nothing to release.
void CloseLibrary(Library*) {}

Task* FindTask(const char* name) { return name ? nullptr : current(); }

Process* CreateNewProc(const char* name, int32_t priority, void (*entry)()) {
  if (platform::fault_set("process") || !entry) return nullptr;
  platform::reap_processes();
  auto owned = std::make_unique<Task>();
  Task* task = owned.get();
  task->name = name ? name : "";
  task->priority = priority;
  std::unique_lock<std::mutex> g(g_lock);
  g_tasks.push_back(std::move(owned));
  ++g_running;
  task->thread = std::thread([task, entry] {
    t_current = task;
    raise_thread_priority(task->priority);
    entry();
    std::lock_guard<std::mutex> end(g_lock);
    task->ended = true;
    --g_running;
    task->cv.notify_all();
    g_idle.notify_all();
  });
  // The new process runs until it first waits or ends.
  task->cv.wait(g, [task] { return task->blocked || task->ended; });
  return task;
}

int32_t process_priority(const Process* process) { return process ? process->priority : 0; }

void Signal(Task* task, uint32_t signals) {
  if (!task) return;
  std::lock_guard<std::mutex> g(g_lock);
  task->pending |= signals;
  if (task->blocked && (task->pending & task->wait_mask)) {
    task->blocked = false;
    ++g_running;
    task->cv.notify_all();
  }
}

uint32_t Wait(uint32_t signals) {
  Task* t = current();
  std::unique_lock<std::mutex> g(g_lock);
  if (!(t->pending & signals)) {
    t->wait_mask = signals;
    t->blocked = true;
    --g_running;
    t->cv.notify_all();  // a parent waiting for its new process to settle
    g_idle.notify_all();
    t->cv.wait(g, [t] { return !t->blocked; });
  }
  uint32_t got = t->pending & signals;
  t->pending &= ~got;
  return got;
}

uint32_t SetSignal(uint32_t newsigs, uint32_t mask) {
  Task* t = current();
  std::lock_guard<std::mutex> g(g_lock);
  uint32_t old = t->pending;
  t->pending = (t->pending & ~mask) | (newsigs & mask);
  return old;
}

int32_t AllocSignal(int32_t wanted) {
  Task* t = current();
  std::lock_guard<std::mutex> g(g_lock);
  for (int32_t bit = wanted >= 0 ? wanted : 16; bit < 32; ++bit) {
    if (!(t->allocated & (1u << bit))) {
      t->allocated |= 1u << bit;
      t->pending &= ~(1u << bit);
      return bit;
    }
    if (wanted >= 0) break;
  }
  return -1;
}

void FreeSignal(int32_t bit) {
  if (bit < 16 || bit > 31) return;
  Task* t = current();
  std::lock_guard<std::mutex> g(g_lock);
  t->allocated &= ~(1u << bit);
}

MsgPort* CreateMsgPort() {
  int32_t bit = AllocSignal(-1);
  if (bit < 0) return nullptr;
  auto* port = new MsgPort();
  port->mp_SigTask = current();
  port->mp_SigBit = bit;
  return port;
}

void DeleteMsgPort(MsgPort* port) {
  if (!port) return;
  FreeSignal(port->mp_SigBit);
  delete port;
}

void PutMsg(MsgPort* port, Message* message) {
  {
    std::lock_guard<std::mutex> g(port->lock);
    port->queue.push_back(message);
  }
  // Signalled after the port's lock is released, so the port and task locks are never held
  // together, and after the message is queued, so the woken process finds it.
  notify_port(port);
}

Message* GetMsg(MsgPort* port) {
  // Polled before the lock is taken, since input gathered here may be posted to this same port,
  // whose mutex is not recursive.
  if (port->window) platform::backend().poll();
  Message* m = nullptr;
  {
    std::lock_guard<std::mutex> g(port->lock);
    if (port->queue.empty()) return nullptr;
    m = port->queue.front();
    port->queue.pop_front();
  }
  if (port->window) {
    platform::count_message_taken();
    // The cast needs every message on a window's port to be an IntuiMessage.
    platform::trace_message(static_cast<const IntuiMessage*>(m));
  }
  return m;
}

// The caller gives the message up here. One without a reply port is deleted, so it must have been
// made with new.
void ReplyMsg(Message* message) {
  if (!message) return;
  if (message->mn_ReplyPort)
    PutMsg(message->mn_ReplyPort, message);
  else
    delete message;  // input messages belong to the platform
}

// Looks only in the message's own reply port. A message no longer queued there, as after WaitIO,
// is left alone.
void Remove(Message* message) {
  MsgPort* port = message->mn_ReplyPort;
  if (!port) return;
  std::lock_guard<std::mutex> g(port->lock);
  auto it = std::find(port->queue.begin(), port->queue.end(), message);
  if (it != port->queue.end()) port->queue.erase(it);
}

void WaitPort(MsgPort* port) {
  if (port->window) {
    platform::backend().wait_input(port->window);
    return;
  }
  // The signal bit may be stale: when GetMsg has taken a message without waiting, its bit is still
  // set and Wait returns at once. Only the queue decides, so it is checked again after each wake.
  for (;;) {
    {
      std::lock_guard<std::mutex> g(port->lock);
      if (!port->queue.empty()) return;
    }
    Wait(1u << port->mp_SigBit);
  }
}

void DeleteIORequest(IORequest* request) { delete request; }

void add_device(const char* name, Device* device) { devices()[name] = device; }

int8_t OpenDevice(const char* name, uint32_t unit, IORequest* request, uint32_t) {
  if (!request || !name) return IOERR_OPENFAIL;
  auto it = devices().find(name);
  if (it == devices().end()) return request->io_Error = IOERR_OPENFAIL;
  int8_t err = it->second->open(request, unit);
  request->io_Error = err;
  // The device is recorded only on success, so on a fresh request that failed to open, CloseDevice
  // and AbortIO do nothing.
  if (err == 0) {
    request->io_Device = it->second;
    request->io_Unit = unit;
  }
  return err;
}

void CloseDevice(IORequest* request) {
  if (request && request->io_Device) {
    request->io_Device->close(request);
    request->io_Device = nullptr;
  }
}

void SendIO(IORequest* request) {
  // Cleared before the device starts, because the device may complete the request before begin_io
  // returns.
  request->io_Done = false;
  request->io_Error = 0;
  request->io_Device->begin_io(request);
}

int8_t WaitIO(IORequest* request) {
  MsgPort* port = request->mn_ReplyPort;
  for (;;) {
    {
      std::lock_guard<std::mutex> g(port->lock);
      // Other messages on the port also wake this loop; they stay queued, and only this request is
      // taken out. If GetMsg already took it, the search finds nothing.
      if (request->io_Done) {
        auto it = std::find(port->queue.begin(), port->queue.end(), request);
        if (it != port->queue.end()) port->queue.erase(it);
        return request->io_Error;
      }
    }
    Wait(1u << port->mp_SigBit);
  }
}

int8_t DoIO(IORequest* request) {
  SendIO(request);
  return WaitIO(request);
}

bool CheckIO(IORequest* request) {
  std::lock_guard<std::mutex> g(request->mn_ReplyPort->lock);
  return request->io_Done;
}

void AbortIO(IORequest* request) {
  if (request && request->io_Device) request->io_Device->abort_io(request);
}

}  // namespace zorna

namespace zorna::platform {

void complete_io(IORequest* request) {
  // Read first: once the lock below is released, the waiter may already have taken and deleted the
  // request.
  MsgPort* port = request->mn_ReplyPort;
  {
    std::lock_guard<std::mutex> g(port->lock);
    // Set together with the queueing under one lock, so WaitIO never sees a finished request that
    // is not yet queued.
    request->io_Done = true;
    port->queue.push_back(request);
  }
  notify_port(port);
}

void wait_processes_idle() {
  std::unique_lock<std::mutex> g(g_lock);
  g_idle.wait(g, [] { return g_running <= 1; });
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
    if (t->thread.joinable()) t->thread.join();
}

int running_processes() {
  std::lock_guard<std::mutex> g(g_lock);
  int n = 0;
  for (auto& t : g_tasks)
    if (!t->ended) ++n;
  return n;
}

}  // namespace zorna::platform
