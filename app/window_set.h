#pragma once
// The program's three windows, created once in start-up order and reached
// through Form1, Form2 and Form3 while they exist.

#include <memory>

namespace qkt {

class TForm1;
class TForm2;
class TForm3;

// The application's title: its task-bar text and the caption of its exception report.
inline constexpr char kApplicationTitle[] = "QKT数据绘图";

class WindowSet {
 public:
  // Creates the file list window and shows it at once, then the plot window
  // and the geometry view, hidden.
  WindowSet();
  // Destroys the windows in reverse order and clears Form1, Form2 and Form3.
  ~WindowSet();
  WindowSet(const WindowSet&) = delete;
  WindowSet& operator=(const WindowSet&) = delete;

 private:
  std::unique_ptr<TForm1> file_list_;
  std::unique_ptr<TForm2> plot_;
  std::unique_ptr<TForm3> geometry_;
};

}  // namespace qkt
