/*
 * Builds the plot window and keeps a fixed-height strip of edits and buttons above a picture that
 * takes the remaining space. The constructor creates the controls, then places and connects them,
 * and this order matters because placing and connecting dereference the control pointers. The
 * window does no plotting itself: its buttons and the picture's context menu pass to Form1, which
 * must exist by then. A click on the picture is turned into a readout through ReadoutScale, which
 * this code only reads.
 */
#include "windows/plot/unit2.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "platform/widgets/bit_button.h"
#include "platform/widgets/column_menu.h"
#include "platform/widgets/exception_report.h"
#include "platform/widgets/handlers.h"
#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/picture_control.h"
#include "windows/filelist/unit1.h"

namespace qkt {

// Starts null, and the constructor does not assign it, so the code that creates the window has to.
TForm2* Form2 = nullptr;

namespace {

constexpr int kOuterWidth = 921;
constexpr int kOuterHeight = 697;
constexpr int kPanelHeight = 25;
constexpr int kEditTop = 2;
constexpr int kEditWidth = 57;
constexpr int kEditHeight = 21;
constexpr int kButtonTop = 1;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 22;

// Digits, signs and Backspace: the characters of a whole number being typed.
bool IsShiftCharacter(QChar key) {
  // Backspace arrives as a character too; without it here the handlers would swallow it and typing
  // could not be corrected.
  return (key >= u'0' && key <= u'9') || key == u'+' || key == u'-' || key == QChar(0x08);
}

}  // namespace

TForm2::TForm2(QWidget* parent) : Form(QStringLiteral("QKT数据作图"), false, parent) {
  setObjectName(QStringLiteral("Form2"));
  // The constants are outer sizes, while resize takes the client area, so the frame is subtracted
  // first.
  resize(kOuterWidth - kFrameWidth, kOuterHeight - kFrameHeight);
  CreateControls();
  LayoutControls();
  WireControls();
  FormCreate();
}

void TForm2::CreateControls() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

  struct EditSpec {
    // A reference to the member pointer, so the loop's assignment fills the window's own field
    // even though the table is const.
    LabeledEdit*& edit;
    const char* name;
    int left;
    QString label;
    QString text;
  };
  const EditSpec edits[] = {
      {LabeledEdit1, "LabeledEdit1", 48, QStringLiteral("X右移"), QStringLiteral("0")},
      {LabeledEdit2, "LabeledEdit2", 146, QStringLiteral("X放大"), QStringLiteral("1.0")},
      {LabeledEdit3, "LabeledEdit3", 245, QStringLiteral("Y上移"), QStringLiteral("0")},
      {LabeledEdit4, "LabeledEdit4", 343, QStringLiteral("Y放大"), QStringLiteral("1.0")},
  };
  for (const EditSpec& entry : edits) {
    entry.edit = new LabeledEdit(entry.label, Panel1);
    entry.edit->setObjectName(QLatin1String(entry.name));
    entry.edit->setText(entry.text);
    entry.edit->setGeometry(entry.left, kEditTop, kEditWidth, kEditHeight);
  }

  struct ButtonSpec {
    BitButton*& button;
    const char* name;
    int left;
    QString caption;
  };
  const ButtonSpec buttons[] = {
      {bbnAll, "bbnAll", 442, QStringLiteral("全体绘图")},
      {bbnPar, "bbnPar", 540, QStringLiteral("部分绘图")},
      {bbnSP, "bbnSP", 639, QStringLiteral("存储图像")},
      {bbnClr, "bbnClr", 738, QStringLiteral("清除图像")},
  };
  for (const ButtonSpec& entry : buttons) {
    entry.button = new BitButton(entry.caption, Panel1);
    entry.button->setObjectName(QLatin1String(entry.name));
    entry.button->setGeometry(entry.left, kButtonTop, kButtonWidth, kButtonHeight);
    entry.button->SetCaptionColour(colours::kGreen);
  }

  // The save button comes before "部分绘图" although it stands to its right.
  setTabOrder(LabeledEdit1, LabeledEdit2);
  // Each call puts its second widget after its first, so the chain has to be built from front to
  // back.
  setTabOrder(LabeledEdit2, LabeledEdit3);
  setTabOrder(LabeledEdit3, LabeledEdit4);
  setTabOrder(LabeledEdit4, bbnAll);
  setTabOrder(bbnAll, bbnSP);
  setTabOrder(bbnSP, bbnPar);
  setTabOrder(bbnPar, bbnClr);

  Image1 = new PictureControl(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  // Without this policy Qt would not emit customContextMenuRequested, and Image1ContextPopup would
  // never run.
  Image1->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TForm2::WireControls() {
  ConnectHandler(LabeledEdit1, &LabeledEdit::KeyPress, this, &TForm2::LabeledEdit1KeyPress);
  ConnectHandler(LabeledEdit3, &LabeledEdit::KeyPress, this, &TForm2::LabeledEdit1KeyPress);
  ConnectHandler(LabeledEdit2, &LabeledEdit::KeyPress, this, &TForm2::LabeledEdit2KeyPress);
  ConnectHandler(LabeledEdit4, &LabeledEdit::KeyPress, this, &TForm2::LabeledEdit2KeyPress);
  ConnectHandler(bbnAll, &QPushButton::clicked, this, &TForm2::bbnAllClick);
  ConnectHandler(bbnPar, &QPushButton::clicked, this, &TForm2::bbnParClick);
  ConnectHandler(bbnSP, &QPushButton::clicked, this, &TForm2::bbnSPClick);
  ConnectHandler(bbnClr, &QPushButton::clicked, this, &TForm2::bbnClrClick);
  ConnectHandler(Image1, &PictureControl::MouseDown, this, &TForm2::Image1MouseDown);
  ConnectHandler(Image1, &QWidget::customContextMenuRequested, this, &TForm2::Image1ContextPopup);
}

void TForm2::LayoutControls() {
  Panel1->setGeometry(0, 0, width(), kPanelHeight);
  // A client height of 600 leaves the picture 575; below 25 the result is held at 0 instead of
  // going negative.
  Image1->setGeometry(0, kPanelHeight, width(), std::max(0, height() - kPanelHeight));
}

// Every widget of the toolkit paints double-buffered already.
void TForm2::FormCreate() {}

void TForm2::LabeledEdit1KeyPress(QChar& key) {
  // The key is passed by reference, so a null character written here replaces the rejected one.
  if (!IsShiftCharacter(key)) key = QChar();
}

void TForm2::LabeledEdit2KeyPress(QChar& key) {
  if (!IsShiftCharacter(key) && key != u'.') key = QChar();
}

// click() acts like a press by the user, so Form1's own handler runs, and nothing happens while
// that button is disabled.
void TForm2::bbnAllClick() { Form1->bbnAll->click(); }

void TForm2::bbnParClick() { Form1->bbnPar->click(); }

void TForm2::bbnSPClick() { Form1->bbnSp->click(); }

void TForm2::bbnClrClick() { Form1->bbnClp->click(); }

void TForm2::Image1MouseDown(Qt::MouseButton, int x, int y) {
  // The height is read at each click, so the readout follows the picture's current size after a
  // resize.
  const Readout readout = ReadoutAt(ReadoutScale, Image1->height(), x, y);
  Image1->setToolTip(ReadoutText(readout));
}

void TForm2::Image1ContextPopup(const QPoint& position) { Form1->PopupMenu1Popup(Image1->mapToGlobal(position)); }

void TForm2::ShowInFront() {
  if (!placed_) CentreOnDesktop();
  BringToFront();
}

void TForm2::CentreOnDesktop() {
  // Set before the screen check, so centring is tried once and later calls keep the place the user
  // has chosen.
  placed_ = true;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // This rectangle spans all monitors, so the centre may fall on the border between two.
  const QRect desktop = screen->virtualGeometry();
  const int outer_width = width() + kFrameWidth;
  const int outer_height = height() + kFrameHeight;
  // move positions the frame, hence the outer size. At the initial 921 by 697 on a 3840 by 1080
  // desktop starting at 0,0, this gives 1459,191. The lower bound of 0 keeps the title bar
  // reachable when the window is larger than the desktop.
  move(std::max(0, desktop.left() + (desktop.width() - outer_width) / 2),
       std::max(0, desktop.top() + (desktop.height() - outer_height) / 2));
}

void TForm2::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  LayoutControls();
}

}  // namespace qkt
