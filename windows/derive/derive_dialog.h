#pragma once
// The plot window's "派生谱…" dialog: a derived spectrum (docs/derived-spectra.md)
// made from the entries selected in the file list. It offers the core's
// operations (smoothing, derivative, normalisation, sum, mean, difference,
// multiple, background subtraction), each with its parameters typed, and says
// what the recipe would give: its caption, or in Chinese why not, naming the
// field. While it is open, every change of a control asks for the would-be
// result to be previewed on the picture (PreviewChanged); "确定" hands the
// derived entry on (Accepted), "取消" and closing ask for the preview to go.
// It holds no list and draws nothing itself: app/ carries the requests out.

#include <QDialog>
#include <QString>
#include <QStringList>

#include "plot/analysis/derive_recipe.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qkt {

class DeriveDialog final : public QDialog {
  Q_OBJECT

 public:
  // The operations, in the order of operationBox.
  enum Operation { kSmooth, kDerivative, kNormalise, kSum, kMean, kDifference, kScale, kBackground };

  explicit DeriveDialog(QWidget* parent);

  QComboBox* operationBox;
  // The inputs in the order the operation takes them, and the button that reverses it.
  QLabel* inputsLabel;
  QPushButton* swapButton;
  QLineEdit* windowEdit;        // Savitzky–Golay window, odd, 5 to 51
  QLineEdit* orderEdit;         // its polynomial order, 2 to 4
  QComboBox* normalisationBox;  // 最大值, 面积, 每秒计数, E 处
  QLineEdit* energyEdit;        // E of "E 处"
  QComboBox* factorBox;         // 输入的倍数, 拟合于第二个谱
  QLineEdit* factorEdit;
  QCheckBox* fittedReferenceBox;  // 差: the subtrahend scaled by its factor fitted over E1–E2
  QComboBox* backgroundBox;       // 线性, Shirley, Tougaard
  QLineEdit* fromEdit;            // E1
  QLineEdit* toEdit;              // E2
  QLabel* messageLabel;           // the caption of the result, or why there is none
  QPushButton* okButton;
  QPushButton* cancelButton;

  // Takes `inputs` (list entries' keys, in list order), shows the dialog and
  // asks for the preview of what the controls describe over them.
  void Open(const QStringList& inputs);
  const QStringList& Inputs() const { return inputs_; }
  // The recipe the controls describe over the inputs; throws PlatformError
  // naming the field (or the inputs) that does not do.
  analysis::Recipe TypedRecipe() const;
  // The recipe's entry if it can be computed, with its caption in the
  // message line; an empty key and the reason there otherwise.
  QString CheckedKey();

  void reject() override;

 signals:
  // The picture is to show the derived entry `key` in addition to its own, or (empty) nothing more.
  void PreviewChanged(const QString& key);
  // "确定": the derived entry `key` with its caption is to be listed.
  void Accepted(const QString& key, const QString& caption);

 private:
  void ShowRows();
  void UpdatePreview();
  void ReverseInputs();
  void Accept();

  QFormLayout* form_ = nullptr;
  QStringList inputs_;
  QString previewed_;
};

}  // namespace qkt
