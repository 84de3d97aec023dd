// Signal sets, message ports, libraries and device I/O. How processes run
// (threads, or fibers in the browser) is in scheduler/threads/ and the
// browser's backend.
#include "platform/exec.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "platform/scheduler/tasks.h"
#include "platform/base/fault.h"

namespace zorna {

namespace {

std::map<std::string, Device*>& devices() {
  static std::map<std::string, Device*> d;
  return d;
}

using platform::current_task;
using platform::task_lock;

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

void CloseLibrary(Library*) {}

Task* FindTask(const char* name) { return name ? nullptr : current_task(); }

int32_t process_priority(const Process* process) { return process ? process->priority : 0; }

int32_t AllocSignal(int32_t wanted) {
  Task* t = current_task();
  std::lock_guard<std::mutex> g(task_lock());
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
  Task* t = current_task();
  std::lock_guard<std::mutex> g(task_lock());
  t->allocated &= ~(1u << bit);
}

MsgPort* CreateMsgPort() {
  int32_t bit = AllocSignal(-1);
  if (bit < 0) return nullptr;
  auto* port = new (std::nothrow) MsgPort();
  if (!port) {
    FreeSignal(bit);
    return nullptr;
  }
  port->mp_SigTask = current_task();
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
  notify_port(port);
}

Message* GetMsg(MsgPort* port) {
  if (port->hooks) port->hooks->before_get(port);
  Message* m = nullptr;
  {
    std::lock_guard<std::mutex> g(port->lock);
    if (port->queue.empty()) return nullptr;
    m = port->queue.front();
    port->queue.pop_front();
  }
  if (port->hooks) port->hooks->taken(port, m);
  return m;
}

void ReplyMsg(Message* message) {
  if (!message) return;
  if (message->mn_ReplyPort)
    PutMsg(message->mn_ReplyPort, message);
  else
    delete message;  // input messages belong to the platform
}

void WaitPort(MsgPort* port) {
  if (port->hooks) {
    port->hooks->wait(port);
    return;
  }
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
  request->io_Done = false;
  request->io_Error = 0;
  request->io_Device->begin_io(request);
}

int8_t WaitIO(IORequest* request) {
  MsgPort* port = request->mn_ReplyPort;
  for (;;) {
    {
      std::lock_guard<std::mutex> g(port->lock);
      if (request->io_Done) {
        auto it = std::find(port->queue.begin(), port->queue.end(), request);
        if (it != port->queue.end()) port->queue.erase(it);
        return request->io_Error;
      }
    }
    Wait(1u << port->mp_SigBit);
  }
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

namespace {
std::atomic<bool> g_lockstep{false};
}  // namespace

void set_lockstep(bool on) { g_lockstep.store(on); }
bool lockstep() { return g_lockstep.load(); }

std::unique_ptr<Task> new_task(const char* name, int32_t priority, void (*entry)()) {
  if (fault_set("process") || !entry) return nullptr;
  reap_processes();
  auto task = std::make_unique<Task>();
  task->name = name ? name : "";
  task->priority = priority;
  return task;
}

uint32_t take_signals(Task* task, uint32_t signals) {
  uint32_t got = task->pending & signals;
  task->pending &= ~got;
  return got;
}

void complete_io(IORequest* request) {
  MsgPort* port = request->mn_ReplyPort;
  {
    std::lock_guard<std::mutex> g(port->lock);
    request->io_Done = true;
    port->queue.push_back(request);
  }
  notify_port(port);
}

}  // namespace zorna::platform
