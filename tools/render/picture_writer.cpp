#include "tools/render/picture_writer.h"

#include "plot/commands/picture_export.h"

namespace qkt::render {

PictureWriter::PictureWriter(int threads, std::int64_t memory_budget, std::optional<PrintSize> print)
    : print_(print), memory_budget_(memory_budget) {
  for (int i = 0; i < std::max(threads, 1); ++i) threads_.emplace_back([this] { Work(); });
}

PictureWriter::~PictureWriter() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_in_hand_ == 0; });
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void PictureWriter::Write(QImage picture, const QString& path, PictureFileFormat format) {
  const std::int64_t bytes = picture.sizeInBytes();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return failure_ || jobs_in_hand_ == 0 || bytes_in_hand_ + bytes <= memory_budget_; });
  ThrowFailure();
  queue_.push_back({std::move(picture), path, format, bytes});
  bytes_in_hand_ += bytes;
  ++jobs_in_hand_;
  lock.unlock();
  changed_.notify_all();
}

void PictureWriter::Finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return jobs_in_hand_ == 0; });
  ThrowFailure();
}

void PictureWriter::ThrowFailure() {
  if (failure_) std::rethrow_exception(failure_);
}

void PictureWriter::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping
    Job job = std::move(queue_.front());
    queue_.pop_front();
    if (!failure_) {
      lock.unlock();
      std::exception_ptr failure;
      try {
        SavePicturePixels(job.picture, job.path, job.format, print_);
      } catch (...) {
        failure = std::current_exception();
      }
      job.picture = QImage();  // the memory is free before the budget says so
      lock.lock();
      if (failure && !failure_) failure_ = failure;
    }
    bytes_in_hand_ -= job.bytes;
    --jobs_in_hand_;
    changed_.notify_all();
  }
}

}  // namespace qkt::render
