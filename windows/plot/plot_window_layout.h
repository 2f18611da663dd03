#pragma once
// Where the plot window's controls stand, in one place: the panel's edits and
// buttons at fixed pixels, and the panel, the picture and the status line
// across the client area, which the picture fills between them. The window
// keeps the size and pixels it always had: its picture is 913 x 645 at the
// start, the outer window 921 x 717.

#include <QRect>
#include <QSize>
#include <algorithm>

namespace qkt::plot_layout {

// The outer window at the start, the status line under the picture
// included (the window is that much taller, so the picture keeps its size).
inline constexpr int kOuterWidth = 921;
inline constexpr int kOuterHeight = 697;
inline constexpr int kPanelHeight = 25;
inline constexpr int kStatusHeight = 20;
// The smallest client area: the panel stays whole (its last button, "实时",
// ends at 896), and the picture keeps more than 100 rows, where the legend
// slot would divide by zero: at 150 rows a legend column holds four entries
// above the curve start and the baseline.
inline constexpr int kMinimumWidth = 900;
inline constexpr int kMinimumPictureHeight = 150;
// The picture menu's button at the right end of the status line.
inline constexpr int kToolsButtonWidth = 40;

// A control of the panel by its object name, at its place in the panel.
struct PanelPlace {
  const char* name;
  QRect place;
};

inline constexpr int kEditTop = 2;
inline constexpr int kEditWidth = 57;
inline constexpr int kEditHeight = 21;
inline constexpr int kButtonTop = 1;
inline constexpr int kButtonWidth = 75;
inline constexpr int kButtonHeight = 22;

// Left to right; "实时" at the right end, after "清除图像", whole at the smallest width.
inline constexpr PanelPlace kPanelPlaces[] = {
    {"xShiftEdit", {48, kEditTop, kEditWidth, kEditHeight}},
    {"xZoomEdit", {146, kEditTop, kEditWidth, kEditHeight}},
    {"yShiftEdit", {245, kEditTop, kEditWidth, kEditHeight}},
    {"yZoomEdit", {343, kEditTop, kEditWidth, kEditHeight}},
    {"plotAllButton", {442, kButtonTop, kButtonWidth, kButtonHeight}},
    {"plotSelectedButton", {540, kButtonTop, kButtonWidth, kButtonHeight}},
    {"savePictureButton", {639, kButtonTop, kButtonWidth, kButtonHeight}},
    {"clearPlotButton", {738, kButtonTop, kButtonWidth, kButtonHeight}},
    {"liveViewButton", {822, kButtonTop, kButtonWidth, kButtonHeight}},
};

// The window's three bands for a client area of `size`.
struct WindowPlaces {
  QRect panel;
  QRect picture;
  QRect status;
  QRect tools;  // in the status line
};

constexpr WindowPlaces PlacesFor(QSize size) {
  const int width = size.width();
  const int picture_height = std::max(0, size.height() - kPanelHeight - kStatusHeight);
  return {QRect(0, 0, width, kPanelHeight), QRect(0, kPanelHeight, width, picture_height),
          QRect(0, kPanelHeight + picture_height, width, kStatusHeight),
          QRect(width - kToolsButtonWidth, 0, kToolsButtonWidth, kStatusHeight)};
}

}  // namespace qkt::plot_layout
