// The machine a benchmark runs on, read when it runs, printed with the
// results and written into the JSON context: the processor's family, model
// and name from /proc/cpuinfo, its clock measured by a chain of dependent
// additions (one a cycle on every x86 core of the last twenty years) and
// the load average. ZORNA_BENCHMARK_MAIN() replaces BENCHMARK_MAIN().
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace zorna::bench {

// The first value of a "key : value" line of /proc/cpuinfo, or "".
inline std::string cpuinfo(const std::string& key) {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    name.erase(name.find_last_not_of(" \t") + 1);
    if (name == key) return line.substr(std::min(line.size(), colon + 2));
  }
  return "";
}

// The clock in GHz: four dependent additions an iteration, timed over a few
// tens of milliseconds, the fastest of five; 0 where it cannot be measured.
inline double measured_ghz() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  double best = 0;
  for (int run = 0; run < 5; ++run) {
    long n = 40'000'000, x = 0;
    const auto t0 = std::chrono::steady_clock::now();
    asm volatile("1:\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tsub $4, %1\n\tjnz 1b\n"
                 : "+r"(x), "+r"(n));
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    best = std::max(best, 40e6 / s / 1e9);
  }
  return best;
#else
  return 0;
#endif
}

inline std::string loadavg() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a.empty() ? "" : a + " " + b + " " + c;
}

// The same facts as one line, for a program that prints its own table.
inline std::string machine_line() {
  const double clock = measured_ghz();
  char ghz[32];
  std::snprintf(ghz, sizeof ghz, "%.2f GHz", clock);
  return "machine: " + cpuinfo("model name") + " (cpu family " + cpuinfo("cpu family") + ", model " +
         cpuinfo("model") + "), clock measured " + (clock > 0 ? ghz : "not measured") + ", load average " + loadavg();
}

inline void add_machine_context() {
  const std::string family = cpuinfo("cpu family"), model = cpuinfo("model"), name = cpuinfo("model name");
  char ghz[32];
  const double clock = measured_ghz();
  std::snprintf(ghz, sizeof ghz, "%.2f", clock);
  benchmark::AddCustomContext("cpu_family", family.empty() ? "unknown" : family);
  benchmark::AddCustomContext("cpu_model", model.empty() ? "unknown" : model);
  benchmark::AddCustomContext("cpu_name", name.empty() ? "unknown" : name);
  benchmark::AddCustomContext("clock_ghz_measured", clock > 0 ? ghz : "not measured");
  benchmark::AddCustomContext("load_average", loadavg().empty() ? "unknown" : loadavg());
}

}  // namespace zorna::bench

// main() with the machine's facts, and those a benchmark adds (a function
// run before the benchmarks, which may call benchmark::AddCustomContext).
#define ZORNA_BENCHMARK_MAIN_WITH(extra_context)                         \
  int main(int argc, char** argv) {                                      \
    benchmark::Initialize(&argc, argv);                                  \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;    \
    zorna::bench::add_machine_context();                                 \
    extra_context();                                                     \
    benchmark::RunSpecifiedBenchmarks();                                 \
    benchmark::Shutdown();                                               \
    return 0;                                                            \
  }
#define ZORNA_BENCHMARK_MAIN() ZORNA_BENCHMARK_MAIN_WITH([] {})
