#include "platform/windows/backend.h"

namespace zorna::platform {
namespace {
std::unique_ptr<Backend> g_backend;
}

Backend& backend() { return *g_backend; }
bool backend_set() { return g_backend != nullptr; }
void set_backend(std::unique_ptr<Backend> backend) { g_backend = std::move(backend); }

}  // namespace zorna::platform
