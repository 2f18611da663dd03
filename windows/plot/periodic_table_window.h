#pragma once
// The periodic table of "元素谱线…": a tool window owned by the plot window
// with a button for each element of the line table (H to U) at its place in
// the usual 18-column drawing, the lanthanides and actinides on their rows
// below. A click marks the element's lines on the picture, or takes them off
// again, as one step of the document's undo stack; a marked element's button
// is checked and shows the element's colour (ElementColour). It follows the
// document: an undo, a session and a new picture show at once, and on a
// picture without an energy axis (or without hν) it says the lines need one.

#include <QWidget>
#include <map>

class QLabel;
class QToolButton;

namespace qkt {

class PlotDocument;

class PeriodicTableWindow final : public QWidget {
  Q_OBJECT

 public:
  // `document` is not owned and must outlive the window.
  PeriodicTableWindow(PlotDocument& document, QWidget* owner);

  // The button of element Z ("elementButton_Au"), or nullptr for one the table has no lines of.
  QToolButton* ElementButton(int atomic_number) const;
  QLabel* noteLabel;  // what a click does, or why the picture shows no lines

 signals:
  // The user marked or unmarked an element: the picture is to show it.
  void MarkedByUser();

 private:
  void Toggle(int atomic_number);
  void Refresh();

  PlotDocument& document_;
  std::map<int, QToolButton*> buttons_;
};

}  // namespace qkt
