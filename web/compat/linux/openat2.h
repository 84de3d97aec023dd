// Emscripten's C library has no openat2 (nor SYS_openat2, which the file
// code asks for before it uses it): this empty header lets that code build,
// and it then opens files beneath PROGDIR by walking their names.
#pragma once
