// A libFuzzer harness around xylib::load_string for the measurement of
// docs/format.md ("Why not xylib"): the library itself is not instrumented,
// so the fuzzer steers blind, but AddressSanitizer's leak check and
// libFuzzer's time limit still see what the library does. XYFMT names the
// format (vamas, specsxy, text, csv). Build and run:
//   clang++ -O1 -g -fsanitize=fuzzer,address bench/xylib/fuzz.cpp -lxy -o xyfuzz
//   XYFMT=text ./xyfuzz -max_total_time=60 -max_len=4096 -timeout=5 CORPUS
#include <xylib/xylib.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string format = std::getenv("XYFMT") != nullptr ? std::getenv("XYFMT") : "vamas";
  try {
    const std::unique_ptr<xylib::DataSet> read(
        xylib::load_string(std::string(reinterpret_cast<const char*>(data), size), format));
  } catch (const std::exception&) {
  }
  return 0;
}
