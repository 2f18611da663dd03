#pragma once
// A session: what a morning's work leaves in the program (the list, the
// picture's entries, the four edits, the axes, the calibration with the
// pairs it was fitted to, and the regions), and its file, a JSON text with a
// format version. Paths inside the
// session file's folder are stored relative to it, so that the folder can be
// moved or copied whole; others are stored absolute.
//
// The reader takes a session file as outside input: it returns a whole
// session or, for anything it cannot take whole, a message naming the file
// and the problem, so that nothing is ever half restored. The windows map the
// session to and from their own state; this file knows nothing of them.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/colour.h"
#include "plot/axes/calibration.h"
#include "plot/axes/view_parameters.h"
#include "plot/io/spectrum.h"
#include "plot/model/quantification_setup.h"
#include "plot/model/region_of_interest.h"

namespace qkt {

// The newest format version this program reads, and writes when a session
// holds what version 1 cannot: a region's fit model, entries of one block of
// a file (and files of other programs' formats, which an older program would
// read as ".dat"), charge shifts, the kinds of energies given to files or the
// picture's energy axis, marked elements or a quantification (version 2); a session without them is written as
// version 1, as it always was, so that the programs before them open it.
inline constexpr int kSessionFormatVersion = 2;
// The value of the file's "format" field, which tells a session from other JSON.
inline constexpr char kSessionFormatName[] = "qktplot-session";
// A larger file is refused before it is read: a session of ten thousand files is well under 2 MB.
inline constexpr std::int64_t kSessionFileLimit = 16 * 1024 * 1024;
// The largest slot a session's entry may have: 2^31 − 2.
inline constexpr std::int32_t kLastSessionSlot = 2147483646;

// One entry of the picture: its file (its key, spectrum_entry.h, for a block
// of a file), its slot n (the PlotCount it was drawn with, which places its
// legend; 0 to kLastSessionSlot, so that the PlotCount after it is one too)
// and its colour, which is the curve colour of that slot (CurveColourFor): a
// file that gives another is refused.
struct SessionEntry {
  QString path;
  std::int32_t slot = 0;
  Colour colour;
  friend bool operator==(const SessionEntry&, const SessionEntry&) = default;
};

using SessionRegion = RegionOfInterest;

// Every field's default is the program as it is when none of the features
// beyond the original ones is used, and as it starts.
struct Session {
  std::vector<QString> list;          // the file list, in order
  std::vector<SessionEntry> picture;  // the picture's entries, in drawing order
  std::array<QString, 4> edits{QString::fromLatin1(kInitialViewTexts[0]), QString::fromLatin1(kInitialViewTexts[1]),
                               QString::fromLatin1(kInitialViewTexts[2]),
                               QString::fromLatin1(kInitialViewTexts[3])};  // X右移, X放大, Y上移, Y放大
  // The view's drawing switches (the rows of kViewSwitches, each under its
  // session key); its shifts and zooms are the edits' and stay at their defaults here.
  TViewParameters switches;
  std::optional<Calibration> calibration;  // none: the axis shows channels
  // The calibration dialog's (channel, energy) pairs, kept with a
  // calibration (in its object, "pairs"; none without one). Optional in the
  // file: a reader of format version 1 that predates them ignores them.
  std::vector<CalibrationPair> calibration_pairs;
  std::vector<SessionRegion> regions;
  // Version 2: the names of the blocks the list and the picture take (by entry key), for their captions;
  std::map<QString, QString> block_names;
  // each entry's charge shift in eV (by entry key), the kind of energies given to a file of no kind
  // (by path), and the energy axis of the picture of spectra with energies.
  std::map<QString, double> energy_shifts;
  std::map<QString, AbscissaKind> axis_kinds;
  std::optional<Calibration> energy_axis;
  // The elements whose lines are marked (atomic numbers) and the quantification window's peaks.
  std::vector<int> marked_elements;
  std::optional<QuantificationSetup> quantification;
  friend bool operator==(const Session&, const Session&) = default;
};

// The view a session's picture is drawn with: its edits' texts converted as
// a plot command converts them (PlatformError when one does not convert),
// with its drawing switches.
// Why the session's edits would not convert as the plot window converts
// them, naming the first that does not ("“edits.X右移”的“abc”不是有效的整数");
// nothing when they all do.
std::optional<QString> SessionEditsProblem(const Session& session);
TViewParameters SessionView(const Session& session);

// Either a whole session or why there is none, as the user reads it.
struct SessionReading {
  std::optional<Session> session;
  QString error;
};

// The session as the text of a session file at `session_path` (which need
// not exist): paths inside its folder become relative to it. Non-finite
// numbers cannot be written as JSON: the caller holds a calibration the axis
// took, which has none, and pairs whose numbers the dialog converted (a pair
// that is not finite is left out). The pairs are written only with a
// calibration, and only when there are some, so that a session without them
// is written as it always was.
QByteArray SessionText(const Session& session, const QString& session_path);

// The format version SessionText writes for `session`: 1 unless it holds what only version 2 can.
int SessionVersionFor(const Session& session);

// Writes the session file through ReplaceFileContents, so that an existing
// file keeps its contents unless the new ones are all written. Throws
// PlatformError as ReplaceFileContents does.
void WriteSessionFile(const Session& session, const QString& session_path);

// The session in `text`, read as the session file at `session_path`:
// relative paths are taken from that file's folder as it is now.
SessionReading ParseSession(const QByteArray& text, const QString& session_path);

// Reads and parses the session file at `session_path`.
SessionReading ReadSessionFile(const QString& session_path);

}  // namespace qkt
