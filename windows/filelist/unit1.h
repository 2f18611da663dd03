#pragma once
// The file list window, the program's main window: the list of spectrum data
// files, filled by the open-file dialog and by files dropped from the
// desktop, and every command of the program on its tool bar, its context
// menu, its keys and a double-click in the list.

#include <QString>
#include <QUrl>
#include <cstdint>
#include <optional>

#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/form.h"
#include "plot/plot_commands.h"

class QAction;
class QTreeWidget;

namespace qkt {

class BitButton;
class ColumnMenu;

class TForm1 final : public Form, private PlotCommandHost {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  // Controls.
  QWidget* ToolBar1;
  BitButton* bbnAdd;
  BitButton* bbnDel;
  BitButton* bbnClr;
  BitButton* bbnAll;
  BitButton* bbnPar;
  BitButton* bbnadr;
  BitButton* bbnClp;
  BitButton* bbnSp;
  BitButton* bbnV;
  BitButton* bbnD;
  QTreeWidget* ListView1;
  ColumnMenu* PopupMenu1;
  QAction* N1;
  QAction* N2;
  QAction* N3;
  QAction* N4;
  QAction* N5;
  QAction* N6;
  QAction* N7;
  QAction* N8;
  QAction* N9;
  QAction* N10;
  QAction* N11;
  OpenFileRequest OpenDialog1;
  SavePictureRequest SavePictureDialog1;

  // The number of list entries taken by the current picture.
  std::int32_t PlotCount = 0;

  // Event handlers.
  void FormCreate();
  void FormResize();
  void FormClose();
  void bbnAddClick();
  void bbnDelClick();
  void bbnClrClick();
  void bbnAllClick();
  void bbnParClick();
  void bbnadrClick();
  void bbnClpClick();
  void bbnSpClick();
  void bbnVClick();
  void N8Click();
  void N7Click();
  void ListView1KeyDown(QKeyEvent* key);
  void ListView1DblClick();
  void WMDropFiles(const QList<QUrl>& files);
  void PopupMenu1Popup(const QPoint& global_position);

  // The path of the first selected item in list order, if any.
  std::optional<QString> FirstSelectedPath() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void WireControls();
  void LayoutControls();
  // Appends one item per path and sorts the list.
  void AppendItems(const QStringList& paths);

  // PlotCommandHost.
  const QAbstractItemModel& ListModel() const override;
  const QItemSelectionModel& ListSelection() const override;
  std::array<QString, 4> ViewParameterTexts() const override;
  void SetReadoutScale(const TReadoutScale& scale) override;
  std::int32_t& PlotCounter() override;
  void RunAdd() override;
  void ClickPlotSelected() override;
  void ShowPlotWindow() override;
  PlotSurface& PlotPicture() override;
  void ProcessEvents() override;
};

// The file list window, set while it exists.
extern TForm1* Form1;

}  // namespace qkt
