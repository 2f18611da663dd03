#pragma once
// The view's drawing switches, one row each: the field of the view it sets,
// its key in the session file, the renderer's option with its help, and the
// picture menu's checkable item with its key. Everything that shows, takes
// or keeps a switch is made from these rows: the picture menu's items and
// their keys (windows/plot), the renderer's options, its --help and the
// refusals that name them (tools/render/render_options.cpp), which the manual
// page's check holds to the page, and the session file's read and write
// (session_file.cpp). A new switch is one row here and its drawing step.

#include <QtCore/qglobal.h>
#include <QtCore/qnamespace.h>

#include <array>

#include "plot/axes/view_parameters.h"

namespace qkt {

// Where a picture command's key acts.
enum class KeyScope {
  Window,       // anywhere in the window: a shortcut of the window
  OverPicture,  // while the pointer is over the picture, whatever control has the focus
};

// What of the picture a switch changes. The renderer refuses the switches of
// the plot with --geometry, each part in a message of its own.
enum class SwitchPart {
  Drawing,  // the axes and the curves
  Legend,   // the legend's lines
};

struct ViewSwitch {
  bool TViewParameters::*field;
  // The session file's key. Sessions written so far hold these: never rename one.
  const char* session_key;
  // The renderer's option, without its "--", and its --help description:
  // lines of at most 58 characters, as printed after the option's column.
  const char* option;
  const char* help;
  // The picture menu's checkable item: its object name, its caption, its key
  // (a Qt::Key, 0 for none) and where the key acts. The caption is translated
  // where the menu shows it, in the plot window's context.
  const char* action;
  const char* caption;
  int key;
  KeyScope scope;
  SwitchPart part;
};

// In the picture menu's order, which is the renderer's help's too.
inline constexpr auto kViewSwitches = std::to_array<ViewSwitch>({
    {&TViewParameters::YLog, "log_axis", "log-y",
     "a logarithmic count axis, as \"对数纵轴\" draws it: a decade\n"
     "is 100 x Y放大 pixels, counts of 1 and below lie on the\n"
     "baseline; the labels follow the view (as --nice-axes)",
     "logYAction", QT_TRANSLATE_NOOP("qkt::PlotWindow", "对数纵轴"), Qt::Key_L, KeyScope::OverPicture,
     SwitchPart::Drawing},
    {&TViewParameters::NiceAxes, "axes_follow_view", "nice-axes",
     "the axes that follow the view, as \"刻度随视图\" draws them:\n"
     "labels at round channels at least 80 pixels apart, and a\n"
     "count axis at the left edge",
     "niceAxesAction", QT_TRANSLATE_NOOP("qkt::PlotWindow", "刻度随视图"), Qt::Key_T, KeyScope::OverPicture,
     SwitchPart::Drawing},
    {&TViewParameters::Steps, "steps", "steps",
     "each count as a step across its channel, as \"阶梯\" draws\n"
     "it, while a channel is wider than 3 pixels (X放大 above\n"
     "34.5)",
     "stepsAction", QT_TRANSLATE_NOOP("qkt::PlotWindow", "阶梯"), Qt::Key_S, KeyScope::OverPicture,
     SwitchPart::Drawing},
    {&TViewParameters::AxisTitles, "axis_titles", "axis-titles",
     "the axes' titles, as \"坐标轴标题\" writes them: \"结合能 (eV)\",\n"
     "\"动能 (eV)\" or \"道\" at the right end of the labels across\n"
     "(the calibration's unit), \"电子数\" at the top left",
     "axisTitlesAction", QT_TRANSLATE_NOOP("qkt::PlotWindow", "坐标轴标题"), Qt::Key_X, KeyScope::OverPicture,
     SwitchPart::Drawing},
    {&TViewParameters::Residuals, "residuals", "residuals",
     "a strip of the residuals of each region's fit at the\n"
     "picture's bottom, as \"残差\" draws it: (y - fit) in\n"
     "standard deviations (Poisson weights) or counts, scaled\n"
     "to the strip's height",
     "residualsAction", QT_TRANSLATE_NOOP("qkt::PlotWindow", "残差"), Qt::Key_R, KeyScope::OverPicture,
     SwitchPart::Drawing},
    {&TViewParameters::LegendNames, "legend_names", "legend-names",
     "start each legend line with its file's name (without the\n"
     "folder), as the picture menu's \"图例显示文件名\" does; the\n"
     "legend's columns widen to their longest line",
     "legendNamesAction", QT_TRANSLATE_NOOP("qkt::PlotWindow", "图例显示文件名"), 0, KeyScope::Window,
     SwitchPart::Legend},
});

// Sets the switches of `from` on `to`, leaving its shifts and zooms.
constexpr void CopyViewSwitches(const TViewParameters& from, TViewParameters& to) {
  for (const ViewSwitch& row : kViewSwitches) to.*row.field = from.*row.field;
}

}  // namespace qkt
