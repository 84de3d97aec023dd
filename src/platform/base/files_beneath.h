// Opening a file beneath a directory, so that neither the name nor any
// symbolic link on its way leads out of it. Internal to the platform layer.
#pragma once

namespace zorna::platform {

// Opens rel (a relative name) beneath the directory open as dir, with open
// flags: by the kernel (openat2 with RESOLVE_BENEATH) where it has it,
// otherwise, or when by_walk, by open_beneath_walk. -1 with errno set on
// failure; EXDEV when the name would leave dir.
int open_beneath(int dir, const char* rel, int flags, bool by_walk);

// The same by walking the name one component at a time with openat and
// O_NOFOLLOW, reading each symbolic link and resolving its target in turn:
// absolute targets and ".." above dir are refused.
int open_beneath_walk(int dir, const char* rel, int flags);

}  // namespace zorna::platform
