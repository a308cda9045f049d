// The main window: the input editor, the fourteen figures, the frequency
// list, the progress gauge, the copy buttons, the banner and the status bar.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "glossomat/base/input_limit.h"
#include "glossomat/engine/text_stats.h"

class AnalysisProgress;
#include "glossomat/files/file_choosers.h"

class QCloseEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QUrl;
class InputFileOpener;
class TableSaver;
class TGauge;
class TImage;
class TRichEdit;
class TDetailForm;
namespace glossomat {
class TWordFreqList;
}

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 658;
  static constexpr int kClientHeight = 462;
  static constexpr qsizetype kInputLimit = glossomat::kInputLimit;

  using UrlOpener = std::function<bool(const QUrl&)>;

  explicit TForm1(QWidget* parent = nullptr);

  // Replaces how the banner opens the home page (the desktop's browser by default).
  void SetUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }
  // Replaces the dialog that asks for a file to open into the input.
  void SetOpenFileChooser(FileChooser chooser);
  // Replaces the dialog that asks where to save the frequency list.
  void SetSaveFileChooser(TableFileChooser chooser) { chooseSaveFile_ = std::move(chooser); }
  bool IsAnalysing() const { return analysing_; }
  // The list's save, which runs on after RichEdit2SaveClick() returns: for
  // callers that must wait for its end (tests, benchmarks).
  TableSaver* ListSaver() const { return listSaver_; }
  // Starts putting the file's text into the input (as a drop on it does)
  // and returns at once: whether the reading started. FileOpener() tells
  // its end.
  bool OpenFile(const QString& path);
  // What reads the files into the input: for callers that must wait for
  // the end of a reading (tests, benchmarks).
  InputFileOpener* FileOpener() const { return fileOpener_; }

 public slots:
  void RichEdit1Change();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Image1Click();
  // Ctrl+O and the input's context menu entry "Открыть файл…".
  void RichEdit1OpenClick();
  // Ctrl+S and the list's context menu entry "Сохранить список…".
  void RichEdit2SaveClick();
  // Ctrl+I and both editors' context menu entry "Подробный анализ…": the
  // detail window for the text of the last analysis.
  void DetailClick();

 public:
  TDetailForm* DetailForm() const { return detailForm_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  void FormCreate();
  void SetButtonsEnabled(bool enabled);

  // The steps of one analysis run, in order.
  void ShowEmptyInputMessage();
  void BeginRun();
  void ShowFigures(const glossomat::TTextStats& stats, std::int32_t lineCount);
  // The input's whole text, copied with the window answering meanwhile.
  QString SnapshotInput(AnalysisProgress& progress);
  void ShowFrequencyList(const glossomat::TWordFreqList& table, AnalysisProgress& progress);
  void EndRun();

  QFrame* Panel1;
  QFrame* Panel2;
  QFrame* Panel3;
  TImage* Image1;
  TRichEdit* RichEdit1;
  TRichEdit* RichEdit2;
  TRichEdit* RichEdit3;
  TGauge* Gauge1;
  QGroupBox* GroupBox1;
  QGroupBox* GroupBox2;
  std::array<QLabel*, 14> Labels;  // Label1 .. Label14
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QStatusBar* StatusBar1;
  QLabel* StatusPanel1;
  QLabel* StatusPanel2;

  InputFileOpener* fileOpener_;
  TableSaver* listSaver_;
  UrlOpener openUrl_;
  TableFileChooser chooseSaveFile_ = ChooseTableFileToSave;
  bool analysing_ = false;
  QWidget* focusedButton_ = nullptr;  // the button that had the focus when the run began
  bool closeRequested_ = false;
  QString lastAnalysedText_;  // shares the characters of the analysis's snapshot
  bool hasAnalysis_ = false;
  quint64 inputRevision_ = 0;     // counts the input's changes
  quint64 analysedRevision_ = 0;  // the input's revision the last analysis read
  TDetailForm* detailForm_ = nullptr;
  bool centred_ = false;
};
