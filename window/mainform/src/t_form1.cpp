#include "glossomat/mainform/t_form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "analysis_progress.h"
#include "button_focus_frame.h"
#include "context_menu_entry.h"
#include "figure_label_font.h"
#include "glossomat/base/huge_pages.h"
#include "glossomat/detail/t_detail_form.h"
#include "glossomat/detail/table_saver.h"
#include "glossomat/editor/t_rich_edit.h"
#include "glossomat/engine/engine.h"
#include "glossomat/files/input_file_opener.h"
#include "glossomat/files/save_failure_message.h"
#include "glossomat/mainform/t_gauge.h"
#include "glossomat/mainform/t_image.h"
#include "glossomat/reports/frequency_list_file.h"
#include "glossomat/reports/frequency_list_text.h"
#include "glossomat/reports/frequency_rows.h"
#include "glossomat/reports/frequency_table_html.h"
#include "scroll_corner.h"
#include "window_keys.h"

namespace {

const QString kWindowCaption = QStringLiteral(" Glossomat v 1.00");
const QString kEmptyInputMessage =
    QStringLiteral("Поле для ввода текста пустое, пожалуйста вставьте текст.");
const QString kCharsPanelPrefix = QStringLiteral(" символов ");
const QString kLinesPanelPrefix = QStringLiteral(" строк ");
// The two columns of figure labels in the "Общее" group.
constexpr int kLeftColumnX = 16;
constexpr int kRightColumnX = 208;
constexpr int kLabelGap = 4;  // the frame's line and a little air

QString FromU16(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string_view ViewOf(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// The banner as drawn for screens of scale 1, 1.5 and 2.
QList<QPixmap> BannerPictures() {
  QList<QPixmap> pictures;
  for (const auto& [scale, suffix] : {std::pair{1.0, ""}, {1.5, "@1.5x"}, {2.0, "@2x"}}) {
    QPixmap picture(QStringLiteral(":/glossomat/banner%1.png").arg(QLatin1String(suffix)));
    picture.setDevicePixelRatio(scale);
    pictures.append(picture);
  }
  return pictures;
}

QFrame* MakePanel(QWidget* parent, const char* name, QRect geometry) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setGeometry(geometry);
  panel->setFrameShape(QFrame::NoFrame);
  return panel;
}

TRichEdit* MakeRichEdit(QWidget* parent, const char* name, QRect geometry) {
  auto* edit = new TRichEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(geometry);
  return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(geometry);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), openUrl_(&QDesktopServices::openUrl) {
  setObjectName(QStringLiteral("Form1"));
  // A tool-window look: a title bar with only a close button, fixed size.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);
  setWindowTitle(kWindowCaption);
  // Tahoma 8 pt where it exists; otherwise a face of the same width.
  QFont windowFont;
  windowFont.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                          QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
  windowFont.setPixelSize(11);
  setFont(windowFont);
  CreateControls();
  FormCreate();
}

void TForm1::CreateControls() {
  Panel2 = MakePanel(this, "Panel2", {0, 0, 658, 92});
  Image1 = new TImage(Panel2);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(0, -9, 662, 111);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->SetPictures(BannerPictures());
  Image1->setCursor(Qt::PointingHandCursor);
  connect(Image1, &TImage::clicked, this, &TForm1::Image1Click);
  RichEdit3 = MakeRichEdit(Panel2, "RichEdit3", {655, 64, 185, 89});
  RichEdit3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  RichEdit3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  RichEdit3->hide();

  RichEdit1 = MakeRichEdit(this, "RichEdit1", {0, 92, 658, 148});
  RichEdit1->setAccessibleName(QStringLiteral("Текст для анализа"));
  connect(RichEdit1, &TRichEdit::textChanged, this, &TForm1::RichEdit1Change);
  fileOpener_ = new InputFileOpener(RichEdit1);
  AddContextMenuEntry(
      RichEdit1, QStringLiteral("Открыть файл…"), [this] { RichEdit1OpenClick(); },
      [this] { return !analysing_; }, QKeySequence::Open);
  connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this,
          &TForm1::RichEdit1OpenClick);
  const QKeySequence detailKey(Qt::CTRL | Qt::Key_I);
  const auto detailEnabled = [this] { return !analysing_ && hasAnalysis_; };
  AddContextMenuEntry(
      RichEdit1, QStringLiteral("Подробный анализ…"), [this] { DetailClick(); }, detailEnabled,
      detailKey);
  connect(new QShortcut(detailKey, this), &QShortcut::activated, this, &TForm1::DetailClick);

  Panel3 = MakePanel(this, "Panel3", {0, 92, 658, 148});
  Panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel3->setLineWidth(1);
  // Opaque, so that while it covers the input its updates never repaint the
  // input beneath: laying out a very long line can take a second.
  Panel3->setAutoFillBackground(true);
  Panel3->hide();
  Gauge1 = new TGauge(Panel3);
  Gauge1->setObjectName(QStringLiteral("Gauge1"));
  Gauge1->setGeometry(10, 8, 639, 100);
  // A file is read as a run: the gauge shows how far, the buttons wait.
  connect(fileOpener_, &InputFileOpener::ReadingStarted, this, &TForm1::BeginRun);
  connect(fileOpener_, &InputFileOpener::ReadingProgress, Gauge1, &TGauge::SetProgress);
  connect(fileOpener_, &InputFileOpener::ReadingEnded, this, &TForm1::EndRun);
  // So is a save of the list: a workbook of a million words takes seconds.
  listSaver_ = new TableSaver(this);
  connect(listSaver_, &TableSaver::SavingStarted, this, &TForm1::BeginRun);
  connect(listSaver_, &TableSaver::SavingProgress, Gauge1, &TGauge::SetProgress);
  connect(listSaver_, &TableSaver::SavingEnded, this, &TForm1::EndRun);

  Panel1 = MakePanel(this, "Panel1", {0, 240, 658, 203});
  GroupBox1 = new QGroupBox(QStringLiteral(" Общее "), Panel1);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(10, 6, 399, 163);
  // A label's text ends a few pixels before the next column or the frame.
  const FigureLabelRooms rooms = {kRightColumnX - kLeftColumnX - kLabelGap,
                                  GroupBox1->width() - kRightColumnX - kLabelGap};
  const QFont labelFont = FigureLabelFont(font(), rooms);
  for (std::size_t i = 0; i < Labels.size(); ++i) {
    auto* label = new QLabel(GroupBox1);
    label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    label->setFont(labelFont);
    const int column = i < 7 ? kLeftColumnX : kRightColumnX;
    const int row = 22 + 19 * static_cast<int>(i % 7);
    label->move(column, row);
    Labels[i] = label;
  }
  GroupBox2 = new QGroupBox(QStringLiteral(" Частотность слов "), Panel1);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  GroupBox2->setGeometry(415, 6, 234, 163);
  RichEdit2 = MakeRichEdit(GroupBox2, "RichEdit2", {12, 18, 209, 135});
  RichEdit2->setAccessibleName(QStringLiteral("Частотность слов"));
  // Like the copy buttons, saving waits while an analysis fills the list.
  AddContextMenuEntry(
      RichEdit2, QStringLiteral("Сохранить список…"), [this] { RichEdit2SaveClick(); },
      [this] { return !analysing_; }, QKeySequence::Save);
  AddContextMenuEntry(
      RichEdit2, QStringLiteral("Подробный анализ…"), [this] { DetailClick(); }, detailEnabled,
      detailKey);

  Button1 =
      MakeButton(Panel1, "Button1", QStringLiteral("начать анализ текста"), {10, 175, 212, 25});
  Button2 = MakeButton(Panel1, "Button2", QStringLiteral("общее в буфер"), {228, 175, 206, 25});
  Button3 =
      MakeButton(Panel1, "Button3", QStringLiteral("частотность в буфер"), {440, 175, 209, 25});
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  for (QPushButton* button : {Button1, Button2, Button3}) ShowFocusFrame(button);
  for (TRichEdit* editor : {RichEdit1, RichEdit2}) SetWholePixelScrollCorner(editor);
  AddWindowKeys(this, {[this] { Button1Click(); }, [this] { RichEdit2SaveClick(); }});

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setGeometry(0, 443, 658, 19);
  StatusBar1->setSizeGripEnabled(false);
  StatusPanel1 = new QLabel(StatusBar1);
  StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
  StatusPanel1->setFixedWidth(150);
  StatusPanel2 = new QLabel(StatusBar1);
  StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
  StatusBar1->addWidget(StatusPanel1);
  StatusBar1->addWidget(StatusPanel2, 1);

  // Only the editors and buttons take the focus, in this order.
  for (QWidget* child : findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
  RichEdit1->setFocusPolicy(Qt::StrongFocus);
  RichEdit2->setFocusPolicy(Qt::StrongFocus);
  for (QPushButton* button : {Button1, Button2, Button3}) button->setFocusPolicy(Qt::StrongFocus);
  setTabOrder(RichEdit1, Button1);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Button3);
  setTabOrder(Button3, RichEdit2);
  setTabOrder(RichEdit2, RichEdit1);
}

void TForm1::FormCreate() {
  RichEdit1->clear();
  RichEdit1Change();  // clearing an empty editor signals no change
  RichEdit2->clear();
  RichEdit1->SetMaxLength(kInputLimit);
  for (std::size_t i = 0; i < Labels.size(); ++i) {
    Labels[i]->setText(FromU16(glossomat::kFigureFields[i].captionAtStart));
    Labels[i]->adjustSize();
  }
  RichEdit1->setFocus();
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (centred_) return;
  centred_ = true;
  if (const QScreen* screen = this->screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  RichEdit1->setFocus();
}

void TForm1::RichEdit1Change() {
  StatusPanel1->setText(kCharsPanelPrefix + QString::number(RichEdit1->TextLength()));
  StatusPanel2->setText(kLinesPanelPrefix + QString::number(RichEdit1->LineCount()));
  ++inputRevision_;
  if (hasAnalysis_ && detailForm_ != nullptr) detailForm_->SetInputChanged(true);
}

void TForm1::SetButtonsEnabled(bool enabled) {
  Button1->setEnabled(enabled);
  Button2->setEnabled(enabled);
  Button3->setEnabled(enabled);
}

void TForm1::Button1Click() {
  if (analysing_) return;  // events handled during a run never start a second one
  RichEdit2->clear();
  if (RichEdit1->TextLength() == 0) {
    ShowEmptyInputMessage();
    return;
  }
  BeginRun();
  AnalysisProgress progress(Gauge1);
  // One snapshot: every figure describes the text that was analysed, even if
  // the input is edited while the pass runs.
  const quint64 snapshotRevision = inputRevision_;
  const QString text = SnapshotInput(progress);
  const std::u16string_view analysed = ViewOf(text);
  glossomat::TWordFreqList table;
  const glossomat::TTextStats stats = glossomat::AnalyzeText(analysed, table, progress);
  ShowFigures(stats, glossomat::InputLineCount(analysed));
  progress.LetWindowAnswer();  // the new figures are painted before the ordering
  table.OrderByCount(progress);
  ShowFrequencyList(table, progress);
  // The detail window describes this text from now on, edited or not.
  lastAnalysedText_ = text;
  hasAnalysis_ = true;
  analysedRevision_ = snapshotRevision;
  if (detailForm_ != nullptr && detailForm_->isVisible()) {
    detailForm_->ShowText(lastAnalysedText_);
    detailForm_->SetInputChanged(inputRevision_ != analysedRevision_);
  }
  EndRun();
}

void TForm1::DetailClick() {
  if (analysing_ || !hasAnalysis_) return;
  if (detailForm_ == nullptr) {
    detailForm_ = new TDetailForm(this);
    detailForm_->SetSelectInInput([this](qsizetype start, qsizetype length) {
      RichEdit1->SelectTextRange(start, length);
      activateWindow();
      RichEdit1->setFocus();
    });
    // Marks go only on the text they were found in: an edit since would
    // put them elsewhere, and an edit afterwards clears them.
    detailForm_->SetMarkInInput([this](std::vector<std::pair<qsizetype, qsizetype>> ranges) {
      if (inputRevision_ == analysedRevision_) RichEdit1->SetMarkedRanges(std::move(ranges));
    });
  }
  detailForm_->ShowText(lastAnalysedText_);
  detailForm_->SetInputChanged(inputRevision_ != analysedRevision_);
  detailForm_->show();
  detailForm_->raise();
  detailForm_->activateWindow();
}

void TForm1::ShowEmptyInputMessage() {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), kEmptyInputMessage,
                  QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("EmptyInputMessage"));
  box.exec();
}

void TForm1::BeginRun() {
  analysing_ = true;
  // Disabling the focused button would pass the focus on to the list, where
  // keys pressed during the run would be typed; the window holds it instead.
  QWidget* const focused = QApplication::focusWidget();
  focusedButton_ =
      focused == Button1 || focused == Button2 || focused == Button3 ? focused : nullptr;
  if (focusedButton_ != nullptr) setFocus();
  SetButtonsEnabled(false);
  Gauge1->SetProgress(0);
  Panel3->show();
  Panel3->raise();
}

void TForm1::ShowFigures(const glossomat::TTextStats& stats, std::int32_t lineCount) {
  const auto labelTexts = glossomat::FigureLabelTexts(stats, lineCount);
  for (std::size_t i = 0; i < Labels.size(); ++i) {
    Labels[i]->setText(FromU16(labelTexts[i]));
    Labels[i]->adjustSize();
  }
}

QString TForm1::SnapshotInput(AnalysisProgress& progress) {
  // A fresh block of 20 MB costs tens of milliseconds in page faults alone,
  // so a long text is copied a slice at a time with the window answering in
  // between. Should the input change during a pause, the copy is made again
  // in one go: the result is always one consistent text.
  constexpr qsizetype kSliceUnits = qsizetype{1} << 20;
  const quint64 revision = inputRevision_;
  const qsizetype length = RichEdit1->TextLength();
  if (length <= kSliceUnits) return RichEdit1->WholeText();
  QString text(length, Qt::Uninitialized);
  glossomat::AdviseHugePages(text.data(), static_cast<std::size_t>(length) * sizeof(QChar));
  for (qsizetype at = 0; at < length; at += kSliceUnits) {
    RichEdit1->CopyText(at, std::min(kSliceUnits, length - at), text.data() + at);
    progress.LetWindowAnswer();
    if (inputRevision_ != revision) return RichEdit1->WholeText();
  }
  return text;
}

void TForm1::ShowFrequencyList(const glossomat::TWordFreqList& table, AnalysisProgress& progress) {
  progress.LetWindowAnswer();
  RichEdit2->AppendWritten(FrequencyListLength(table),
                           [&table](char16_t* out) { WriteFrequencyList(table, out); });
  // The most frequent words first: the list is shown from its top.
  RichEdit2->SetCursorPosition(0);
}

void TForm1::EndRun() {
  Panel3->hide();
  SetButtonsEnabled(true);
  if (focusedButton_ != nullptr && QApplication::focusWidget() == this) focusedButton_->setFocus();
  focusedButton_ = nullptr;
  analysing_ = false;
  if (std::exchange(closeRequested_, false)) close();  // the close asked for during the run
}

void TForm1::Button2Click() {
  RichEdit3->clear();
  RichEdit3->AppendLines({Labels[0]->text(), Labels[2]->text()});
  RichEdit3->selectAll();
  RichEdit3->CopySelection();
}

void TForm1::Button3Click() {
  RichEdit2->selectAll();
  // The plain text is the list as it stands; the rich text a two-column table.
  RichEdit2->CopySelection(FrequencyTableHtml);
  RichEdit2->CollapseSelectionToStart();
}

void TForm1::SetOpenFileChooser(FileChooser chooser) {
  fileOpener_->SetFileChooser(std::move(chooser));
}

bool TForm1::OpenFile(const QString& path) {
  return fileOpener_->Open(path);
}

void TForm1::RichEdit1OpenClick() {
  // While an analysis runs the input is covered and stays as it is.
  if (!analysing_) fileOpener_->ChooseAndOpen();
}

void TForm1::RichEdit2SaveClick() {
  if (analysing_) return;  // the list is being filled
  const auto [path, format] = chooseSaveFile_(this);
  if (path.isEmpty()) return;
  // The save runs on while the window answers; stopped (Esc, or the window
  // closed), the old file stays and nothing is told.
  listSaver_->Save(
      [file = path, list = RichEdit2->WholeText(), type = format](const SaveControl& control) {
        // Splitting a long list into rows takes a moment too: it is done there.
        return SaveTableFile(file, FrequencyRowsOf(list), type, control);
      },
      [this, file = path](const QString& reason) { ShowSaveFailure(this, file, reason); });
}

void TForm1::Image1Click() {
  openUrl_(QUrl(QStringLiteral(GLOSSOMAT_HOME_PAGE)));
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (fileOpener_->IsReading()) {
    // Closing stops the reading; the window closes as soon as it has.
    fileOpener_->CancelReading();
    closeRequested_ = true;
    event->ignore();
    return;
  }
  if (listSaver_->IsSaving()) {
    // Closing stops the save; the window closes as soon as it has.
    listSaver_->CancelSaving();
    closeRequested_ = true;
    event->ignore();
    return;
  }
  if (analysing_) {
    // The analysis finishes first; the window closes when it has.
    closeRequested_ = true;
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}
