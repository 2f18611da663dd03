#pragma once
// A flag raised for the length of a scope: set on construction, put back on
// destruction, so that a call made from inside (in events run under a
// message box) can tell that the outer one is still under way.

namespace qkt {

class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = before_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
  bool before_;
};

}  // namespace qkt
