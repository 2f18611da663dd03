#pragma once
// The font configuration, loaded on a thread of its own while Qt starts. Qt
// loads it (every configuration file and font cache) at the first text drawn,
// on the drawing thread; loaded beforehand it is there when Qt asks for it,
// and the drawing thread goes straight on.

#include <condition_variable>
#include <mutex>
#include <thread>

namespace qkt::render {

class FontConfigurationWarmUp {
 public:
  // Starts loading.
  FontConfigurationWarmUp();
  ~FontConfigurationWarmUp() { Wait(); }
  FontConfigurationWarmUp(const FontConfigurationWarmUp&) = delete;
  FontConfigurationWarmUp& operator=(const FontConfigurationWarmUp&) = delete;

  // Waits until the font configuration library is loaded. The dynamic loader
  // loads one library at a time: the thread that loads Qt's GUI library
  // waits for this first, so that the configuration then loads alongside,
  // instead of after the whole GUI library.
  void WaitForLibrary();
  // Waits until the configuration is loaded; call before Qt draws its first
  // text, so that Qt does not load it a second time alongside.
  void Wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable library_loaded_;
  bool library_tried_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace qkt::render
