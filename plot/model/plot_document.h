#pragma once
// The document: what a user's picture is, apart from how it is drawn. It
// holds the view with its switches, the picture's entries (the list entries
// it took, in their slots), the energy calibration and the regions of
// interest; the session file (session_file.h) saves and opens it.
//
// Its state is private and changes only through the operations below, each
// of which signals what changed. The user's edits of the calibration and the
// regions (by gestures and dialogs) go through its undo stack: EditRegions and
// EditCalibration push a command that undo takes back. Everything a drawing
// notes while it draws (the pixel record, the regions' counts, the header
// line carried from file to file) lives in its drawing context
// (plot/render/drawing_context.h), not here.

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "plot/axes/calibration.h"
#include "plot/axes/energy_axis.h"
#include "plot/axes/view_parameters.h"
#include "plot/model/picture_record.h"
#include "plot/model/quantification_setup.h"
#include "plot/model/region_of_interest.h"

namespace qkt {

// Where a new view came from.
enum class ViewOrigin {
  Typed,    // the edits' texts, read by a plot command: the edits already show it
  Gesture,  // a gesture over the picture: the edits are to show it
};

class PlotDocument final : public QObject {
  Q_OBJECT

 public:
  explicit PlotDocument(QObject* parent = nullptr);

  // The view of the next drawing, as the last plot command or gesture left it.
  const TViewParameters& View() const { return view_; }
  // Converts the four edit texts (X shift, X zoom, Y shift, Y zoom) into the
  // view as TakeViewParameters does: an empty text keeps its field, and at a
  // text that does not convert the fields before it keep their new values
  // and the PlatformError is thrown. Emits ViewChanged (Typed) when the view changed.
  void TakeViewTexts(const std::array<QString, 4>& texts);
  // A gesture's view. Emits ViewChanged (Gesture) even when it is the view in
  // force: the edits may hold texts typed since.
  void SetView(const TViewParameters& view);

  // What the picture holds. Each operation emits PictureChanged.
  const PictureRecord& Picture() const { return picture_; }
  // A plot command blanked the picture for a fresh one / blanked it with
  // nothing on it / took the list entry at `path` as the n-th / drew the
  // frame with `used`.
  void StartPicture();
  void ClearPicture();
  void AddEntry(const QString& path, std::int32_t n);
  void FramePicture(const TViewParameters& used);
  // A redraw drew the recorded entries again with `used`: the entries are the
  // same, so what a drawing noted of them still holds (Picture().changes stays).
  void RedrawPicture(const TViewParameters& used);
  // A picture taken whole: a copy drawn elsewhere.
  void SetPicture(const PictureRecord& picture);

  // The energy calibration of the picture's X axis; none: the axis shows
  // channels, as it always did. Set only with a calibration that
  // CalibrationRefusal accepts. Emits CalibrationChanged when it changes.
  const std::optional<qkt::Calibration>& Calibration() const { return calibration_; }
  void SetCalibration(const std::optional<qkt::Calibration>& calibration);

  // The axis the picture's energies are read on: the user's calibration, else
  // the energy axis made for its spectra with energies, else none (channels).
  std::optional<qkt::Calibration> AxisCalibration() const { return calibration_ ? calibration_ : picture_.energy_axis; }
  // The same as a pointer into the document (nullptr: none), valid until it changes.
  const qkt::Calibration* Axis() const {
    return calibration_ ? &*calibration_ : picture_.energy_axis ? &*picture_.energy_axis : nullptr;
  }
  // The picture's own energy axis (PictureRecord::energy_axis). Emits PictureChanged.
  // `photon_energy`: the hν of its entries (PictureRecord::photon_energy).
  void SetEnergyAxis(const std::optional<qkt::Calibration>& axis, std::optional<double> photon_energy = std::nullopt);

  // Each entry's charge shift in eV (added to its binding energies), by the
  // entry's key (spectrum_entry.h); an entry not named has none. Emits
  // EnergyScalesChanged when they change.
  const std::map<QString, double>& EnergyShifts() const { return shifts_; }
  double EnergyShiftOf(const QString& key) const;
  void SetEnergyShifts(std::map<QString, double> shifts);
  // The kind of energies the user gave a file whose kind its text does not
  // say (by the file's path): AbscissaKind::BindingEnergy or KineticEnergy.
  // Emits EnergyScalesChanged when it changes.
  const std::map<QString, AbscissaKind>& AxisKinds() const { return axis_kinds_; }
  void SetAxisKind(const QString& path, AbscissaKind kind);
  void SetAxisKinds(std::map<QString, AbscissaKind> kinds);
  // The energies of the entry `key` whose spectrum has `abscissa`, with its
  // shift and the kind the user gave its file.
  EntryEnergies EnergiesOf(const QString& key, const SpectrumAbscissa& abscissa) const;

  // The picture's regions of interest, in the order they were made. Emits
  // RegionsChanged when they change.
  const std::vector<RegionOfInterest>& Regions() const { return regions_; }
  void SetRegions(std::vector<RegionOfInterest> regions);

  // The user's edits, undoable. `text` names the edit in the undo stack. The
  // two-state forms take the state the edit began from, for an edit that has
  // shown its steps already (a drag): undo goes back to `before`.
  void EditRegions(std::vector<RegionOfInterest> regions, const QString& text);
  void EditRegions(std::vector<RegionOfInterest> before, std::vector<RegionOfInterest> after, const QString& text);
  void EditCalibration(const std::optional<qkt::Calibration>& calibration, const QString& text);
  void EditEnergyShifts(std::map<QString, double> shifts, const QString& text);
  // Sets the fit model and result of the region at `index` (none: the region
  // holds no model) as one undoable step; nothing when there is no such region.
  void EditRegionFit(std::size_t index, std::optional<RegionFit> fit, const QString& text);
  // The elements whose lines are marked on the picture (element_lines.h), by
  // atomic number, ascending, each once. Emits MarkedElementsChanged when
  // they change; EditMarkedElements as an undoable step.
  const std::vector<int>& MarkedElements() const { return marked_; }
  void SetMarkedElements(std::vector<int> elements);
  void EditMarkedElements(std::vector<int> elements, const QString& text);
  // The quantification window's peaks and exponents; none until it is used.
  // Emits QuantificationChanged when it changes; EditQuantification as an undoable step.
  const std::optional<QuantificationSetup>& Quantification() const { return quantification_; }
  void SetQuantification(std::optional<QuantificationSetup> setup);
  void EditQuantification(std::optional<QuantificationSetup> setup, const QString& text);
  QUndoStack& UndoStack() { return undo_; }

  // Whether the document holds work a session does not hold yet: regions
  // (with their fit models and results), marked elements, a quantification or a calibration, changed since the last
  // session saved or opened (the undo stack away from its clean state). A document without them (the original use)
  // never does.
  bool HasUnsavedWork() const;
  // A session saved or opened holds the document as it stands.
  void MarkSaved() { undo_.setClean(); }

 signals:
  void ViewChanged(const TViewParameters& view, ViewOrigin origin);
  void PictureChanged();
  void CalibrationChanged();
  void RegionsChanged();
  void EnergyScalesChanged();
  void MarkedElementsChanged();
  void QuantificationChanged();

 private:
  void TakeTyped(const TViewParameters& view);

  TViewParameters view_;
  PictureRecord picture_;
  std::optional<qkt::Calibration> calibration_;
  std::vector<RegionOfInterest> regions_;
  std::map<QString, double> shifts_;
  std::map<QString, AbscissaKind> axis_kinds_;
  std::vector<int> marked_;
  std::optional<QuantificationSetup> quantification_;
  QUndoStack undo_;
};

}  // namespace qkt
