// Loads one file with xylib (Debian's libxy) in this process and prints what
// it gave: blocks, columns, points, first and last values, or the exception.
// measure.sh runs it once a file, in a process of its own, under a time limit.
#include <xylib/xylib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string format = argc > 2 ? argv[2] : "";
  const auto start = std::chrono::steady_clock::now();
  try {
    const std::unique_ptr<xylib::DataSet> data(xylib::load_file(argv[1], format));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("read: %d blocks in %.3f s", data->get_block_count(), seconds);
    for (int b = 0; b < data->get_block_count() && b < 2; ++b) {
      const xylib::Block* block = data->get_block(b);
      const int points = block->get_point_count();
      std::printf("; block '%s': %d points", block->get_name().c_str(), points);
      for (int c = 1; c <= block->get_column_count() && points > 0; ++c) {
        const xylib::Column& column = block->get_column(c);
        std::printf(", '%s' %g..%g (largest %g)", column.get_name().c_str(), column.get_value(0),
                    column.get_value(points - 1), column.get_max(points));
      }
    }
    std::printf("\n");
  } catch (const std::exception& e) {
    std::printf("refused: %s\n", e.what());
  }
  return 0;
}
