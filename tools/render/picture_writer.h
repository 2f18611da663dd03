#pragma once
// Writes a run's pictures on background threads, so that encoding a picture
// and waiting for the disk to take it overlap the drawing of the next one.

#include <QImage>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/render/render_options.h"

namespace qkt::render {

class PictureWriter {
 public:
  // `threads` writers; pictures of at most `memory_budget` bytes in all wait
  // or are being written at a time (one picture always may). PNG pictures
  // carry the resolution of `print`, when given.
  PictureWriter(int threads, std::int64_t memory_budget, std::optional<PrintSize> print = std::nullopt);
  // Waits for the pictures handed over; their failures are no longer reported.
  ~PictureWriter();
  PictureWriter(const PictureWriter&) = delete;
  PictureWriter& operator=(const PictureWriter&) = delete;

  // Hands `picture` over to be written to `path` (see SavePicturePixels); waits
  // while the memory budget is spent. Throws the first failure of an earlier
  // picture, after which no more pictures are written.
  void Write(QImage picture, const QString& path, PictureFileFormat format);
  // Waits until every picture handed over is written; throws the first failure.
  void Finish();

 private:
  struct Job {
    QImage picture;
    QString path;
    PictureFileFormat format;
    std::int64_t bytes;
  };
  void Work();
  void ThrowFailure();  // with the lock held

  const std::optional<PrintSize> print_;

  const std::int64_t memory_budget_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  std::int64_t bytes_in_hand_ = 0;  // queued or being written
  int jobs_in_hand_ = 0;
  std::exception_ptr failure_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace qkt::render
