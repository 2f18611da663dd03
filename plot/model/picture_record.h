#pragma once
// What the present picture holds, kept by the plot commands as they draw it:
// the list entries it took, each with its path and its slot n (the PlotCount
// it was drawn with, which picks its colour and legend slot), in drawing
// order, and the view parameters of the last drawing. A redraw draws these
// again; live view watches their files; a session saves them.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "plot/axes/calibration.h"
#include "plot/axes/view_parameters.h"

namespace qkt {

// One list entry taken by the picture. Entries whose file was missing are
// kept too: they hold their slot, and their file is drawn there once it exists.
struct PictureFile {
  QString path;
  std::int32_t n = 0;

  friend bool operator==(const PictureFile&, const PictureFile&) = default;
};

struct PictureRecord {
  // True from the start of a picture by a plot command until it is cleared.
  bool framed = false;
  std::vector<PictureFile> files;
  TViewParameters parameters;
  // The energy axis made for the picture's spectra with energies of their own
  // when it was started (energy_axis.h: DerivedEnergyAxis); none for a
  // picture of ".dat" files. A picture added to keeps it, so the curves on it stay put.
  std::optional<Calibration> energy_axis;
  // The photon energy hν its entries give, found with the energy axis: the
  // lines of elements (element_marks.h) need it on a kinetic-energy axis.
  std::optional<double> photon_energy;
  // Counts fresh pictures and clears: a follower of `files` starts over when it changes.
  std::uint64_t starts = 0;
  // Counts every change of the entries and of the frame: what a drawing
  // noted of the picture holds only while it is unchanged.
  std::uint64_t changes = 0;

  // A plot command blanked the picture for a fresh one.
  void Start() {
    framed = true;
    files.clear();
    energy_axis.reset();
    photon_energy.reset();
    ++starts;
    ++changes;
  }
  // The picture was blanked with nothing drawn on it.
  void Clear() {
    Start();
    framed = false;
  }
  // A plot command drew its frame on the picture (fresh or kept), with `used`.
  void Frame(const TViewParameters& used) {
    framed = true;
    parameters = used;
    ++changes;
  }
  // A plot command took a list entry as the n-th.
  void Add(const QString& path, std::int32_t n) {
    files.push_back({path, n});
    ++changes;
  }
};

}  // namespace qkt
