#pragma once
// The font configuration, loaded on a thread of its own while Qt starts. Qt
// loads it (every configuration file and font cache) at the first text drawn,
// on the drawing thread; loaded beforehand it is there when Qt asks for it,
// and the drawing thread goes straight on.

#include <thread>

namespace qkt::render {

class FontConfigurationWarmUp {
 public:
  // Starts loading.
  FontConfigurationWarmUp();
  ~FontConfigurationWarmUp() { Wait(); }
  FontConfigurationWarmUp(const FontConfigurationWarmUp&) = delete;
  FontConfigurationWarmUp& operator=(const FontConfigurationWarmUp&) = delete;

  // Waits until the configuration is loaded; call before Qt draws its first
  // text, so that Qt does not load it a second time alongside.
  void Wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace qkt::render
