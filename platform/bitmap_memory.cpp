#include "platform/bitmap_memory.h"

#include <QImage>
#include <cstdint>
#include <memory>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace qkt {

#if defined(__linux__) && defined(MADV_HUGEPAGE)
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this the waste of rounding up to a huge page outweighs the faults saved.
constexpr std::size_t kSmallestOnHugePages = std::size_t{1} << 20;

struct Mapping {
  void* start = nullptr;
  std::size_t length = 0;
};

void Unmap(void* info) {
  const std::unique_ptr<Mapping> mapping(static_cast<Mapping*>(info));
  ::munmap(mapping->start, mapping->length);
}

// `length` bytes (a multiple of kHugePage) starting on a huge-page boundary, or MAP_FAILED.
void* MapAligned(std::size_t length) {
  const std::size_t mapped = length + kHugePage;
  void* const start = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) return MAP_FAILED;
  const auto address = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t aligned = (address + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > address) ::munmap(start, aligned - address);
  const std::uintptr_t tail = aligned + length;
  if (tail < address + mapped) ::munmap(reinterpret_cast<void*>(tail), address + mapped - tail);
  return reinterpret_cast<void*>(aligned);
}

}  // namespace

QImage NewBitmapImage(int width, int height) {
  const std::size_t row = std::size_t(width) * 4;
  const std::size_t bytes = row * std::size_t(height);
  if (bytes < kSmallestOnHugePages) return QImage(width, height, QImage::Format_RGB32);
  auto mapping = std::make_unique<Mapping>();
  mapping->length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  mapping->start = MapAligned(mapping->length);
  if (mapping->start == MAP_FAILED) return QImage(width, height, QImage::Format_RGB32);
  ::madvise(mapping->start, mapping->length, MADV_HUGEPAGE);  // advice only: else ordinary pages
  QImage image(static_cast<uchar*>(mapping->start), width, height, static_cast<qsizetype>(row), QImage::Format_RGB32,
               Unmap, mapping.get());
  if (image.isNull()) {
    ::munmap(mapping->start, mapping->length);
    return image;
  }
  mapping.release();  // the image's cleanup owns it now
  return image;
}

#else

QImage NewBitmapImage(int width, int height) { return QImage(width, height, QImage::Format_RGB32); }

#endif

}  // namespace qkt
