#include "app/window_set.h"

#include "windows/filelist/unit1.h"
#include "windows/geometry/unit3.h"
#include "windows/plot/unit2.h"

namespace qkt {

WindowSet::WindowSet() {
  file_list_ = std::make_unique<TForm1>();
  Form1 = file_list_.get();
  Form1->show();
  plot_ = std::make_unique<TForm2>();
  Form2 = plot_.get();
  geometry_ = std::make_unique<TForm3>();
  Form3 = geometry_.get();
}

WindowSet::~WindowSet() {
  Form3 = nullptr;
  geometry_.reset();
  Form2 = nullptr;
  plot_.reset();
  Form1 = nullptr;
  file_list_.reset();
}

}  // namespace qkt
