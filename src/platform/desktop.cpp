// The desktop backend (SDL): a real window, input and audio.
#include "platform/backend.h"

namespace zorna::platform {

std::unique_ptr<Backend> make_desktop_backend() { return nullptr; }

}  // namespace zorna::platform
