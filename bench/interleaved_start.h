#pragma once
// The benchmarks' start: Google Benchmark's flags from the command line, with
// the repetitions of all benchmarks run in random order unless the command
// line says otherwise, so that they all meet the same machine load.

#include <benchmark/benchmark.h>

#include <vector>

namespace qkt::bench {

// False, having reported it, when the command line holds something that is
// not a benchmark flag.
inline bool InitializeInterleaved(int argc, char** argv) {
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> arguments{argv[0], interleave};  // the command line's own flags come after, and win
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  return !benchmark::ReportUnrecognizedArguments(count, arguments.data());
}

}  // namespace qkt::bench
