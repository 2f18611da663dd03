#include "window_fixture.h"

#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "platform/widgets/bit_button.h"
#include "platform/widgets/column_menu.h"
#include "platform/widgets/picture_control.h"
#include "plot/plot_commands.h"
#include "plot/plot_rendering.h"
#include "plot/spectrum_reader.h"
#include "plot/view_parameters.h"
#include "windows/filelist/unit1.h"
#include "windows/plot/unit2.h"

namespace qkt::test {

WindowFixture::WindowFixture() {
  ViewParameters = {};
  AddToPlotPending = false;
  CurveColour = colours::kBlack;
  HeaderLine.clear();
  windows_ = std::make_unique<WindowSet>();
}

WindowFixture::~WindowFixture() { windows_.reset(); }

QString WindowFixture::Spectrum(const QString& name, int level) {
  QByteArray text = "100 10 -5 4\n";
  for (int i = 0; i < 300; ++i) text += QByteArray::number(level) + "\n";
  return dir.Write(name, text);
}

void WindowFixture::Add(const QStringList& paths) {
  fakes.dialogs.answers.push_back(paths);
  Form1->bbnAdd->click();
}

QStringList WindowFixture::Listed() const {
  QStringList captions;
  const QString prefix = dir.Root() + u'/';
  for (int row = 0; row < Form1->ListView1->topLevelItemCount(); ++row) {
    QString caption = Form1->ListView1->topLevelItem(row)->text(0);
    if (caption.startsWith(prefix)) caption.remove(0, prefix.size());
    captions << caption;
  }
  return captions;
}

void WindowFixture::Select(const QList<int>& rows) {
  Form1->ListView1->clearSelection();
  for (int row : rows) Form1->ListView1->topLevelItem(row)->setSelected(true);
}

QTreeWidgetItem* WindowFixture::Item(int row) const { return Form1->ListView1->topLevelItem(row); }

QPushButton* WindowFixture::Form1Button(const QString& name) const { return Form1->findChild<QPushButton*>(name); }

QPushButton* WindowFixture::Form2Button(const QString& name) const { return Form2->findChild<QPushButton*>(name); }

QAction* WindowFixture::MenuItem(const QString& name) const { return Form1->findChild<QAction*>(name); }

void RightClick(QWidget* over, const QPoint& at) {
  // Through the window, as the window system delivers it, so that the context menu event follows.
  QWidget* window = over->window();
  QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier, over->mapTo(window, at));
}

void DoubleClick(QWidget* over, const QPoint& at) {
  QWidget* window = over->window();
  QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, over->mapTo(window, at));
}

void WindowFixture::ChooseFromMenu(QWidget* over, const QPoint& at, QAction* item) {
  QVERIFY(item != nullptr);
  RightClick(over, at);
  QTRY_VERIFY(Form1->PopupMenu1->isVisible());
  QTest::mouseClick(Form1->PopupMenu1, Qt::LeftButton, Qt::NoModifier, Form1->PopupMenu1->ItemRect(item).center());
  QVERIFY(!Form1->PopupMenu1->isVisible());
}

void WindowFixture::Trigger(const QString& how) {
  const bool on_plot_window = how.startsWith(QLatin1String("Form2."));
  const QString name = on_plot_window ? how.mid(6) : how;
  if (on_plot_window && !Form2->isVisible()) {
    Form2->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
  }
  if (name.startsWith(QLatin1String("bbn"))) {
    QPushButton* button = on_plot_window ? Form2Button(name) : Form1Button(name);
    QVERIFY2(button != nullptr, qPrintable(how));
    QTest::mouseClick(button, Qt::LeftButton);
  } else if (name.startsWith(u'N')) {
    QWidget* over = on_plot_window ? static_cast<QWidget*>(Form2->Image1) : Form1->ListView1->viewport();
    ChooseFromMenu(over, QPoint(3, over->height() - 3), MenuItem(name));
  } else {
    const QKeySequence keys = QKeySequence::fromString(name);
    QVERIFY2(keys.count() == 1, qPrintable(how));
    Form1->ListView1->setFocus();
    QTest::keyClick(Form1->ListView1, keys[0].key(), keys[0].keyboardModifiers());
  }
}

QImage WindowFixture::Picture() const { return Form2->Image1->Surface().Bitmap(); }

std::optional<Colour> LegendColourAt(const QImage& picture, int n) {
  const int top = 25 + 15 * n;
  std::optional<Colour> found;
  for (std::int32_t k = 0; k < 7; ++k) {
    const Colour colour = CurveColourFor(k);
    if (CountColour(picture, colour, QRect(200, top, 100, 12)) == 0) continue;
    if (found) return std::nullopt;
    found = colour;
  }
  return found;
}

int CountColour(const QImage& picture, Colour colour, const QRect& region) {
  const QRect inside = region.intersected(picture.rect());
  int count = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (picture.pixel(x, y) == colour.Argb()) ++count;
    }
  }
  return count;
}

}  // namespace qkt::test
