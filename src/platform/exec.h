// Processes, signals, message ports and device I/O.
//
// Every process is a thread with a signal set. A process started with
// CreateNewProc runs until it first waits (or ends) before CreateNewProc
// returns, and headless time only moves on while every process waits, so a
// run with processes is as deterministic as one without.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <new>

namespace zorna {

struct Task;
using Process = Task;

// A shared library. The program opens two: "Warp3D.library" (this
// platform's software renderer; fault entry "w3d-library" refuses it) and
// "libs:ptplay.library" (the built-in module renderer, refused only when it
// cannot start). Any other name opens nothing.
struct Library {
  const char* lib_Name = "";
  int32_t lib_Version = 0;
};
Library* OpenLibrary(const char* name, int32_t version);
void CloseLibrary(Library* library);

constexpr uint32_t SIGBREAKF_CTRL_C = 1u << 12;

// The calling process (name null), or null for other names.
Task* FindTask(const char* name);
// Starts a named process at a priority running entry. Null when it cannot be
// started (fault entry "process").
Process* CreateNewProc(const char* name, int32_t priority, void (*entry)());
// The process's priority; raising it above 0 is honoured where the system
// allows and silently not where it does not.
int32_t process_priority(const Process* process);

void Signal(Task* task, uint32_t signals);
// Waits until one of signals is set; clears and returns those that are.
uint32_t Wait(uint32_t signals);
// A free signal bit of the calling process (-1 when none).
int32_t AllocSignal(int32_t wanted);
void FreeSignal(int32_t bit);

struct MsgPort;

struct Message {
  MsgPort* mn_ReplyPort = nullptr;
  virtual ~Message() = default;
};

// What a port whose messages come from outside the processes (a window's
// input port) does besides queueing: the owner of the port sets them.
struct PortHooks {
  void (*before_get)(MsgPort* port);                 // a look into the port
  void (*taken)(MsgPort* port, Message* message);    // a message taken
  void (*wait)(MsgPort* port);                       // WaitPort
};

// A message port owned by a process; arriving messages set its signal bit.
struct MsgPort {
  Task* mp_SigTask = nullptr;
  int32_t mp_SigBit = -1;
  std::mutex lock;
  std::deque<Message*> queue;
  const PortHooks* hooks = nullptr;
};

MsgPort* CreateMsgPort();
void DeleteMsgPort(MsgPort* port);
void PutMsg(MsgPort* port, Message* message);
// Takes the next message, or null when the port is empty.
Message* GetMsg(MsgPort* port);
void ReplyMsg(Message* message);
// Waits until the port holds a message (without taking it).
void WaitPort(MsgPort* port);

// Device I/O.
struct Device;

constexpr uint16_t CMD_WRITE = 3;
constexpr int8_t IOERR_OPENFAIL = -1;
constexpr int8_t IOERR_ABORTED = -2;

struct IORequest : Message {
  Device* io_Device = nullptr;
  uint32_t io_Unit = 0;
  uint16_t io_Command = 0;
  uint8_t io_Flags = 0;
  int8_t io_Error = 0;
  bool io_Done = true;  // not in flight (set by SendIO, cleared on completion)
};

struct IOStdReq : IORequest {
  uint32_t io_Actual = 0;
  uint32_t io_Length = 0;
  void* io_Data = nullptr;
  uint32_t io_Offset = 0;
};

// Allocates a request of the given kind for a reply port (null on failure).
template <typename Request>
Request* CreateIORequest(MsgPort* port) {
  if (!port) return nullptr;
  auto* r = new (std::nothrow) Request();
  if (!r) return nullptr;
  r->mn_ReplyPort = port;
  return r;
}
void DeleteIORequest(IORequest* request);

// Opens a device unit for a request; 0 on success, else an error code.
int8_t OpenDevice(const char* name, uint32_t unit, IORequest* request, uint32_t flags);
void CloseDevice(IORequest* request);
void SendIO(IORequest* request);
int8_t WaitIO(IORequest* request);
// True when the request has completed.
bool CheckIO(IORequest* request);
void AbortIO(IORequest* request);

// What a device does with requests (the audio device implements it).
struct Device {
  virtual ~Device() = default;
  virtual int8_t open(IORequest* request, uint32_t unit) = 0;
  virtual void close(IORequest* request) = 0;
  virtual void begin_io(IORequest* request) = 0;
  virtual void abort_io(IORequest* request) = 0;
};
// Registers a device under a name for OpenDevice.
void add_device(const char* name, Device* device);

}  // namespace zorna

namespace zorna::platform {

// Completes a request: sets its done state and replies it to its port.
// Called by devices, from any thread.
void complete_io(IORequest* request);
// Headless: blocks until every process other than the caller waits or has
// ended. Desktop: returns at once.
void wait_processes_idle();
// Whether time waits for the processes (headless, set at the start of a
// run): then a yield lets every other process run until it waits or ends;
// otherwise it sleeps a little.
void set_lockstep(bool on);
// Lets the other processes run until each of them waits or has ended
// (lockstep: at once and exactly; otherwise a short sleep). Used by waits
// on a flag that another process sets.
void yield_to_processes();
// Joins every process that has ended (called at exit and at each start).
void reap_processes();
// The number of processes still running (for tests).
int running_processes();

}  // namespace zorna::platform
