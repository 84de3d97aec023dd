// zorna: the reader of the disk magazine "The Zorna #1".
#include "app/app.h"
#include "platform/runtime.h"

int main(int argc, char** argv) {
  // What escapes the program (memory that ran out in the C++ library) ends
  // the run with its outputs finished, never in std::terminate.
  try {
    int status = zorna::platform::start(argc, argv);
    if (status >= 0) return status;
    zorna::zorna_main();
    zorna::platform::end_program(0);
  } catch (...) {
    zorna::platform::end_run_refused(zorna::platform::exception_line());
  }
}
