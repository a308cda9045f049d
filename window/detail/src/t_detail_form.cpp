#include "glossomat/detail/t_detail_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <exception>

#include "detail_lemmas.h"
#include "detail_models.h"
#include "glossomat/detail/detail_chart.h"
#include "glossomat/detail/detail_phrases.h"
#include "glossomat/detail/t_collocates_pane.h"
#include "glossomat/detail/t_concordance_pane.h"
#include "glossomat/detail/t_phrases_tab.h"
#include "glossomat/detail/t_repeats_tab.h"
#include "glossomat/detail/table_copier.h"
#include "glossomat/detail/table_saver.h"
#include "glossomat/files/save_failure_message.h"
#include "glossomat/reports/frequency_list_file.h"
#include "glossomat/reports/frequency_table_html.h"
#include "glossomat/reports/russian_numbers.h"
#include "glossomat/reports/table_grid_file.h"
#include "glossomat/textmetrics/metric_fields.h"
#include "glossomat/textmetrics/metrics.h"
#include "lemma_models.h"

namespace {

using glossomat::textmetrics::Language;
using glossomat::textmetrics::Metric;
using glossomat::textmetrics::MetricField;
using glossomat::textmetrics::MetricFormat;
using glossomat::textmetrics::TextMetrics;

QString OneDecimal(double value) {
  return RussianDecimal(value, 1);
}

// The formulas run past their scales on texts unlike their samples (a
// one-letter text reads 145 and grade -6.7): the window shows what the
// scales hold, reading ease 0 to 100 and grade 1 up; `--metrics` the raw value.
double EaseOnScale(double ease) {
  return std::clamp(ease, 0.0, 100.0);
}
double GradeOnScale(double grade) {
  return std::max(grade, 1.0);
}

// Flesch's bands of reading ease.
QString ReadingEaseBand(double ease) {
  if (ease >= 90) return QStringLiteral("очень легко");
  if (ease >= 80) return QStringLiteral("легко");
  if (ease >= 70) return QStringLiteral("довольно легко");
  if (ease >= 60) return QStringLiteral("обычно");
  if (ease >= 50) return QStringLiteral("довольно трудно");
  if (ease >= 30) return QStringLiteral("трудно");
  return QStringLiteral("очень трудно");
}

QString SpamBand(double spam) {
  if (spam < 30) return QStringLiteral("естественный текст");
  if (spam <= 60) return QStringLiteral("оптимизированный текст");
  return QStringLiteral("заспамленный текст");
}

QString NauseaBand(double nausea) {
  return nausea <= 7 ? QStringLiteral("норма") : QStringLiteral("выше нормы");
}

QTableView* MakeTable(QWidget* parent) {
  auto* view = new QTableView(parent);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->verticalHeader()->hide();
  // Rows of one height: a list of a hundred thousand rows is laid out at once.
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
  view->setWordWrap(false);
  return view;
}

}  // namespace

TDetailForm::TDetailForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("DetailForm"));
  setWindowTitle(QStringLiteral("Подробный анализ"));
  // Wide enough for the concordance's 40 characters on each side of the key.
  resize(980, 600);

  words_ = new DetailWordModel(this);
  concordanceWords_ = new DetailWordModel(this);
  lemmas_ = new LemmaTreeModel(this);
  unknownWords_ = new UnknownWordModel(this);

  auto* layout = new QVBoxLayout(this);
  changedNote_ =
      new QLabel(QStringLiteral("Текст в поле ввода изменился после анализа: здесь показан "
                                "проанализированный текст."),
                 this);
  changedNote_->setObjectName(QStringLiteral("ChangedNote"));
  changedNote_->setStyleSheet(QStringLiteral("color: #a03000;"));
  changedNote_->setWordWrap(true);
  changedNote_->hide();
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 100);
  progress_->hide();
  saver_ = new TableSaver(this);
  connect(saver_, &TableSaver::SavingStarted, this, [this] {
    progress_->setValue(0);
    progress_->show();
    tabs_->setEnabled(false);  // the tables wait for their file
  });
  connect(saver_, &TableSaver::SavingProgress, progress_, &QProgressBar::setValue);
  connect(saver_, &TableSaver::SavingEnded, this, [this] {
    if (IsBusy()) return;  // a new text's work shows its own progress
    progress_->hide();
    tabs_->setEnabled(true);
  });
  copier_ = new TableCopier(this);
  tabs_ = new QTabWidget(this);
  tabs_->addTab(MakeSummaryTab(), QStringLiteral("Сводка"));
  tabs_->addTab(MakeWordsTab(), QStringLiteral("Слова"));
  tabs_->addTab(MakeContextTab(), QStringLiteral("В контексте"));
  collocates_ = new TCollocatesPane(this);
  collocates_->SetSaveFileChooser([this](QWidget* parent) { return chooseSaveFile_(parent); });
  collocates_->SetTableSaver(saver_);
  connect(concordance_, &TConcordancePane::Searched, collocates_, &TCollocatesPane::SetNodeForms);
  tabs_->addTab(collocates_, QStringLiteral("Сочетания"));
  tabs_->addTab(MakeChartsTab(), QStringLiteral("Графики"));
  phrasesTab_ = new TPhrasesTab(this);
  phrasesTab_->setObjectName(QStringLiteral("PhrasesTab"));
  phrasesTab_->SetTableSaver(saver_);
  phrasesTab_->SetTableCopier(copier_);
  tabs_->addTab(phrasesTab_, QStringLiteral("Фразы"));
  repeatsTab_ = new TRepeatsTab(this);
  repeatsTab_->setObjectName(QStringLiteral("RepeatsTab"));
  tabs_->addTab(repeatsTab_, QStringLiteral("Повторы"));
  connect(repeatsTab_, &TRepeatsTab::GroupsChanged, this, [this] {
    if (analysis_) FillSummary();
  });
  analysisWatcher_ = new QFutureWatcher<std::shared_ptr<const DetailAnalysis>>(this);
  connect(analysisWatcher_, &QFutureWatcherBase::progressValueChanged, progress_,
          &QProgressBar::setValue);
  connect(analysisWatcher_, &QFutureWatcherBase::finished, this, [this] {
    analysing_ = false;
    const QFuture<std::shared_ptr<const DetailAnalysis>> made = analysisWatcher_->future();
    if (!made.isCanceled() && made.resultCount() > 0) {
      Fill(made.result());
    } else if (!saver_->IsSaving()) {
      // Stopped (the window closed), or failed (no memory): what was shown stays.
      progress_->hide();
      tabs_->setEnabled(true);
    }
  });
  phrasesWatcher_ = new QFutureWatcher<std::shared_ptr<const DetailPhrases>>(this);
  connect(phrasesWatcher_, &QFutureWatcherBase::progressValueChanged, this, [this](int percent) {
    phrasesTab_->SetProgress(percent);
    repeatsTab_->SetProgress(percent);
  });
  connect(phrasesWatcher_, &QFutureWatcherBase::finished, this, [this] {
    // A text shown since has its own on the way.
    if (phrasesGeneration_ != generation_) return;
    const QFuture<std::shared_ptr<const DetailPhrases>> made = phrasesWatcher_->future();
    // A failure (no memory) leaves the tabs empty.
    const std::shared_ptr<const DetailPhrases> phrases =
        made.resultCount() > 0 ? made.result() : nullptr;
    phrasesTab_->SetPhrases(phrases);
    repeatsTab_->SetPhrases(phrases);
    emit PhrasesShown();
  });
  layout->addWidget(changedNote_);
  layout->addWidget(progress_);
  layout->addWidget(tabs_, 1);
}

TDetailForm::~TDetailForm() {
  // Stopped, the work ends at its next step; its threads touch nothing of
  // the window, but what they read must outlive them.
  for (QFutureWatcherBase* watcher :
       std::initializer_list<QFutureWatcherBase*>{analysisWatcher_, phrasesWatcher_}) {
    watcher->disconnect(this);
    watcher->cancel();
  }
  analysisWatcher_->waitForFinished();
  phrasesWatcher_->waitForFinished();
}

QWidget* TDetailForm::MakeSummaryTab() {
  summary_ = new QTableWidget(0, 3, this);
  summary_->setObjectName(QStringLiteral("Summary"));
  summary_->setHorizontalHeaderLabels(
      {QStringLiteral("Показатель"), QStringLiteral("Значение"), QStringLiteral("Оценка")});
  summary_->verticalHeader()->hide();
  summary_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  summary_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  summary_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  summary_->horizontalHeader()->setStretchLastSection(true);
  // Rows are chosen whole and copied with Ctrl+C or the context menu.
  summary_->setSelectionBehavior(QAbstractItemView::SelectRows);
  summary_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  summary_->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* copy = new QAction(QStringLiteral("Копировать"), summary_);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetShortcut);
  connect(copy, &QAction::triggered, this, &TDetailForm::CopySummary);
  auto* all = new QAction(QStringLiteral("Выделить всё"), summary_);
  all->setShortcut(QKeySequence::SelectAll);
  all->setShortcutContext(Qt::WidgetShortcut);
  connect(all, &QAction::triggered, summary_, &QTableWidget::selectAll);
  auto* saveReport = new QAction(QStringLiteral("Сохранить отчёт…"), summary_);
  connect(saveReport, &QAction::triggered, this, &TDetailForm::SaveReport);
  summary_->addActions({copy, all, saveReport});
  // The page: the summary, the words the dictionary lacks under it, and the
  // button that saves the report.
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  summary_->setParent(page);
  unknownView_ = MakeTable(page);
  unknownView_->setObjectName(QStringLiteral("UnknownWords"));
  unknownView_->setModel(unknownWords_);
  unknownView_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  layout->addWidget(summary_, 3);
  layout->addWidget(unknownView_, 1);
  auto* save = new QPushButton(QStringLiteral("Сохранить отчёт…"), page);
  connect(save, &QPushButton::clicked, this, &TDetailForm::SaveReport);
  layout->addWidget(save, 0, Qt::AlignRight);
  return page;
}

QWidget* TDetailForm::MakeWordsTab() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* bar = new QHBoxLayout;
  filter_ = new QLineEdit(page);
  filter_->setObjectName(QStringLiteral("WordFilter"));
  filter_->setPlaceholderText(QStringLiteral("Фильтр слов"));
  filter_->setClearButtonEnabled(true);
  connect(filter_, &QLineEdit::textChanged, words_, &DetailWordModel::SetFilter);
  auto* copy = new QPushButton(QStringLiteral("Копировать"), page);
  auto* save = new QPushButton(QStringLiteral("Сохранить…"), page);
  connect(copy, &QPushButton::clicked, this, &TDetailForm::CopyWords);
  connect(save, &QPushButton::clicked, this, &TDetailForm::SaveWords);
  byLemma_ = new QCheckBox(QStringLiteral("по словарным формам"), page);
  byLemma_->setObjectName(QStringLiteral("ByLemma"));
  byLemma_->setToolTip(
      QStringLiteral("Одна строка на словарное слово (лемму) с суммой его форм; "
                     "строка раскрывается в формы"));
  connect(byLemma_, &QCheckBox::toggled, this, &TDetailForm::SetByLemma);
  connect(filter_, &QLineEdit::textChanged, lemmas_, &LemmaTreeModel::SetFilter);
  bar->addWidget(filter_, 1);
  bar->addWidget(byLemma_);
  bar->addWidget(copy);
  bar->addWidget(save);
  wordsView_ = MakeTable(page);
  wordsView_->setObjectName(QStringLiteral("WordsView"));
  wordsView_->setModel(words_);
  wordsView_->setSortingEnabled(true);
  wordsView_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  connect(wordsView_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    ChooseContextWord(index.row());
    tabs_->setCurrentIndex(2);
  });
  lemmaView_ = new QTreeView(page);
  lemmaView_->setObjectName(QStringLiteral("LemmaView"));
  lemmaView_->setModel(lemmas_);
  lemmaView_->setSortingEnabled(true);
  lemmaView_->setUniformRowHeights(true);
  lemmaView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lemmaView_->header()->setSectionResizeMode(QHeaderView::Stretch);
  lemmaView_->sortByColumn(-1, Qt::AscendingOrder);
  connect(lemmaView_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    ChooseContextLemma(index);
    tabs_->setCurrentIndex(2);
  });
  wordViews_ = new QStackedWidget(page);
  wordViews_->addWidget(wordsView_);
  wordViews_->addWidget(lemmaView_);
  layout->addLayout(bar);
  layout->addWidget(wordViews_, 1);
  return page;
}

QWidget* TDetailForm::MakeContextTab() {
  // The concordance's list of the words is in the list's own order, never
  // filtered by the words' tab.
  concordance_ = new TConcordancePane(concordanceWords_, this);
  concordance_->SetSelectInInput([this](qsizetype start, qsizetype length) {
    if (selectInInput_) selectInInput_(start, length);
  });
  concordance_->SetSaveFileChooser([this](QWidget* parent) { return chooseSaveFile_(parent); });
  concordance_->SetTableSaver(saver_);
  contextWords_ = concordance_->Words();
  contextView_ = concordance_->Lines();
  return concordance_;
}

void TDetailForm::SetByLemma(bool byLemma) {
  if (byLemma_->isChecked() != byLemma) byLemma_->setChecked(byLemma);
  wordViews_->setCurrentIndex(byLemma ? 1 : 0);
}

void TDetailForm::ChooseContextLemma(const QModelIndex& row) {
  if (!analysis_ || !analysis_->words || !row.isValid()) return;
  // The forms of the lemma (or the one form of a form's row), marked among
  // the text's forms for the concordance.
  std::vector<bool> chosen(analysis_->words->FormCount(), false);
  for (const int word : lemmas_->WordsOf(row)) {
    const glossomat::concordance::FormId form =
        analysis_->words->Find(analysis_->Word(static_cast<std::size_t>(word)));
    if (form < chosen.size()) chosen[form] = true;
  }
  concordance_->ShowForms(chosen, row.siblingAtColumn(LemmaTreeModel::kWord).data().toString());
}

QWidget* TDetailForm::MakeChartsTab() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  chartTabs_ = new QTabWidget(page);
  const QString names[] = {QStringLiteral("Частые слова"), QStringLiteral("Ранг и частота"),
                           QStringLiteral("Длина предложений")};
  const TDetailChart::Kind kinds[] = {TDetailChart::Kind::kTopWords, TDetailChart::Kind::kRankCount,
                                      TDetailChart::Kind::kSentenceLengths};
  for (int i = 0; i < 3; ++i) {
    charts_[i] = new TDetailChart(kinds[i], chartTabs_);
    charts_[i]->setObjectName(QStringLiteral("Chart%1").arg(i + 1));
    chartTabs_->addTab(charts_[i], names[i]);
  }
  auto* copy = new QPushButton(QStringLiteral("Копировать рисунок"), page);
  connect(copy, &QPushButton::clicked, this, [this] { CopyChart(chartTabs_->currentIndex()); });
  layout->addWidget(chartTabs_, 1);
  layout->addWidget(copy, 0, Qt::AlignRight);
  return page;
}

void TDetailForm::ShowText(const QString& text) {
  setWindowTitle(QStringLiteral("Подробный анализ — текст последнего анализа (%1)")
                     .arg(CountOf(text.size(), russian::kCharacters)));
  ++generation_;
  progress_->setValue(0);
  progress_->show();
  tabs_->setEnabled(false);
  // An older text's analysis is stopped and waited for (its next step, a
  // few milliseconds), so that two never hold their tables at once.
  analysisWatcher_->cancel();
  phrasesWatcher_->cancel();
  analysisWatcher_->waitForFinished();
  analysing_ = true;
  analysisWatcher_->setFuture(
      QtConcurrent::run([text](QPromise<std::shared_ptr<const DetailAnalysis>>& promise) {
        promise.setProgressRange(0, 100);
        const auto stopped = [&promise] { return promise.isCanceled(); };
        try {
          auto made = std::make_shared<DetailAnalysis>(BuildDetailAnalysis(
              text, [&promise](int percent) { promise.setProgressValue(percent); }, stopped));
          if (stopped()) return;
          // The words by lemma are ready before the switch to them is offered:
          // grouping 250 k distinct words takes a few tens of milliseconds here.
          made->lemmas = std::make_shared<const DetailLemmas>(BuildDetailLemmas(*made));
          promise.addResult(std::shared_ptr<const DetailAnalysis>(std::move(made)));
        } catch (const DetailWorkStopped&) {
          // No result: nothing is shown of it.
        }
      }));
}

void TDetailForm::SetInputChanged(bool changed) {
  changedNote_->setVisible(changed);
}

void TDetailForm::Fill(std::shared_ptr<const DetailAnalysis> analysis) {
  // A new text opens in its list's own order.
  wordsView_->sortByColumn(-1, Qt::AscendingOrder);
  lemmaView_->sortByColumn(-1, Qt::AscendingOrder);
  analysis_ = std::move(analysis);
  words_->SetAnalysis(analysis_);
  concordanceWords_->SetAnalysis(analysis_);
  concordance_->SetAnalysis(analysis_);
  collocates_->SetAnalysis(analysis_);
  lemmas_->SetAnalysis(analysis_);
  unknownWords_->SetAnalysis(analysis_);
  // Without the lemma table the switch says why, and stays off.
  const QString failure = analysis_->lemmas ? analysis_->lemmas->failure : QString();
  if (!failure.isEmpty()) SetByLemma(false);
  byLemma_->setEnabled(failure.isEmpty());
  byLemma_->setToolTip(failure.isEmpty() ? QStringLiteral("Одна строка на словарное слово "
                                                          "(лемму) с суммой его форм; строка "
                                                          "раскрывается в формы")
                                         : failure);
  for (TDetailChart* chart : charts_) chart->SetAnalysis(analysis_);
  phrasesTab_->SetAnalysis(analysis_);
  repeatsTab_->SetAnalysis(analysis_);
  FillSummary();
  if (!saver_->IsSaving()) {  // else the save's end gives the tables back
    progress_->hide();
    tabs_->setEnabled(true);
  }
  emit Filled();
  FindPhrases();
}

void TDetailForm::FindPhrases() {
  // After the window is filled, so that its words are not kept waiting;
  // the three passes take a few hundred milliseconds on ten million
  // characters. A text's older passes are stopped, their result dropped.
  phrasesGeneration_ = generation_;
  phrasesWatcher_->cancel();
  std::shared_ptr<const DetailAnalysis> analysis = analysis_;
  phrasesWatcher_->setFuture(
      QtConcurrent::run([analysis](QPromise<std::shared_ptr<const DetailPhrases>>& promise) {
        promise.setProgressRange(0, 100);
        const std::u16string_view text(reinterpret_cast<const char16_t*>(analysis->text.utf16()),
                                       static_cast<std::size_t>(analysis->text.size()));
        try {
          promise.addResult(std::make_shared<const DetailPhrases>(BuildDetailPhrases(
              text, [&promise](int percent) { promise.setProgressValue(percent); },
              [&promise] { return promise.isCanceled(); })));
        } catch (const DetailWorkStopped&) {
          // A newer text's passes come, or the window was closed.
        } catch (const std::exception&) {
          // No result (no memory): the tabs stay empty.
        }
      }));
}

void TDetailForm::FillSummary() {
  // How often the text uses words the dictionary lacks: typos and names,
  // listed below the figures, most frequent first.
  QString unknownValue = QStringLiteral("—");
  QString unknownBand = QStringLiteral("словарь не найден");
  if (const DetailLemmas* lemmas = analysis_->lemmas.get(); lemmas && lemmas->failure.isEmpty()) {
    const double percent =
        analysis_->stats.Words > 0
            ? 100.0 * static_cast<double>(lemmas->unknownOccurrences) / analysis_->stats.Words
            : 0.0;
    unknownValue = QStringLiteral("%1 (%2 %)")
                       .arg(GroupedNumber(lemmas->unknownOccurrences), RussianDecimal(percent, 1));
    unknownBand = QStringLiteral("разных: %1, список ниже")
                      .arg(GroupedNumber(static_cast<qint64>(lemmas->unknownWords.size())));
  }
  const TextMetrics& m = analysis_->metrics;
  const QString language = m.language == Language::kRussian   ? QStringLiteral("русский")
                           : m.language == Language::kEnglish ? QStringLiteral("английский")
                                                              : QStringLiteral("—");
  const bool russian = m.language != Language::kEnglish;
  const bool words = analysis_->stats.Words > 0;
  struct Row {
    QString name, value, band;
  };
  std::vector<Row> rows;
  // The metrics in the table's order and captions, each written as the
  // window writes numbers, some with a scale or a band of their own.
  for (const MetricField& field : glossomat::textmetrics::kMetricFields) {
    Row row{QString::fromUtf8(field.caption.data(), static_cast<qsizetype>(field.caption.size())),
            {},
            {}};
    switch (field.format) {
      case MetricFormat::kLanguage:
        row.value = language;
        break;
      case MetricFormat::kCount:
        row.value = GroupedNumber(m.*field.count);
        break;
      case MetricFormat::kOneDecimal:
        row.value = OneDecimal(m.*field.ratio);
        break;
    }
    switch (field.metric) {
      case Metric::kReadingEase:
        row.name += russian ? QStringLiteral(" (Оборнева)") : QStringLiteral(" (Флеш)");
        row.value = words ? OneDecimal(EaseOnScale(m.readingEase)) : OneDecimal(0);
        row.band = words ? ReadingEaseBand(m.readingEase) : QString();
        break;
      case Metric::kGradeLevel:
        row.value = words ? OneDecimal(GradeOnScale(m.gradeLevel)) : OneDecimal(0);
        break;
      case Metric::kReadingMinutes:
        row.value = ReadingTime(m.readingMinutes);
        break;
      case Metric::kClassicNausea:
        row.band = words ? NauseaBand(m.classicNausea) : QString();
        break;
      case Metric::kSpam:
        row.band = words ? SpamBand(m.spam) : QString();
        break;
      case Metric::kAuthorSheets:
        // What a word processor counts, for those paid by the character.
        row.band = QStringLiteral("по 40\u00A0000 знаков с пробелами");
        break;
      case Metric::kHapax:
        row.value = QStringLiteral("%1 (%2\u00A0%)")
                        .arg(GroupedNumber(m.hapax), OneDecimal(m.hapaxPercent));
        row.band = QStringLiteral("доля от разных слов");
        break;
      case Metric::kHapaxPercent:
        continue;  // shown with the count above
      default:
        break;
    }
    rows.push_back(std::move(row));
  }
  // Within the span set in the «Повторы» tab.
  rows.push_back({QStringLiteral("Повторов"), GroupedNumber(repeatsTab_->GroupCount()),
                  QStringLiteral("слово снова через %1 и ближе")
                      .arg(CountOf(repeatsTab_->Span()->value(), russian::kWords))});
  rows.push_back(
      {QStringLiteral("Слов в повторах"), GroupedNumber(repeatsTab_->WordsInGroups()), {}});
  rows.push_back({QStringLiteral("Слов не из словаря"), unknownValue, unknownBand});
  summary_->setRowCount(static_cast<int>(std::size(rows)));
  for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
    const Row& row = rows[static_cast<std::size_t>(i)];
    summary_->setItem(i, 0, new QTableWidgetItem(row.name));
    auto* value = new QTableWidgetItem(row.value);
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    summary_->setItem(i, 1, value);
    summary_->setItem(i, 2, new QTableWidgetItem(row.band));
  }
}

void TDetailForm::SetSelectInInput(SelectInInput select) {
  selectInInput_ = select;
  phrasesTab_->SetSelectInInput(select);
  repeatsTab_->SetSelectInInput(std::move(select));
}

void TDetailForm::SetMarkInInput(MarkInInput mark) {
  repeatsTab_->SetMarkInInput(std::move(mark));
}

std::function<TableGrid()> TDetailForm::WordsGridMaker(QChar decimalPoint) const {
  // Every column the view shows, with its header; numbers as a spreadsheet
  // reads them (whole counts without group spaces, the density's decimal
  // point as the file's readers expect it). The view shown: forms, or
  // lemmas (top rows only) with the totals of their forms.
  const bool byLemma = byLemma_->isChecked();
  const RowOrderModel* shown = byLemma ? static_cast<const RowOrderModel*>(lemmas_) : words_;
  const QHeaderView* header = byLemma ? lemmaView_->header() : wordsView_->horizontalHeader();
  QList<int> columns;
  for (int column = 0; column < shown->columnCount(); ++column) {
    if (!header->isSectionHidden(column)) columns.append(column);
  }
  return shown->GridMaker(columns, decimalPoint, QStringLiteral("слова"));
}

TableGrid TDetailForm::WordsGrid(QChar decimalPoint) const {
  return WordsGridMaker(decimalPoint)();
}

void TDetailForm::CopySummary() const {
  // The chosen rows in the table's order, or every row when none is chosen.
  QList<int> rows;
  for (const QModelIndex& index : summary_->selectionModel()->selectedRows())
    rows.append(index.row());
  std::sort(rows.begin(), rows.end());
  const TableGrid grid = SummaryGrid(rows);
  auto* mime = new QMimeData;
  mime->setText(GridPlainText(grid));
  mime->setHtml(GridHtml(grid));
  QApplication::clipboard()->setMimeData(mime);
}

void TDetailForm::closeEvent(QCloseEvent* event) {
  // Opened again, the window analyses its text anew.
  analysisWatcher_->cancel();
  phrasesWatcher_->cancel();
  repeatsTab_->StopFinding();
  saver_->CancelSaving();
  QWidget::closeEvent(event);
}

void TDetailForm::SaveReport() {
  if (!analysis_ || saver_->IsSaving()) return;
  const auto [path, format] = chooseSaveFile_(this);
  if (path.isEmpty()) return;
  saver_->Save(
      [path, format, summary = SummaryGrid({}),
       words = WordsGridMaker(format == TableFormat::kCsvSemicolon ? u',' : u'.')](
          const SaveControl& control) {
        return SaveGridFiles(path, {summary, words()}, format, control);
      },
      [this, path](const QString& reason) { ShowSaveFailure(this, path, reason); });
}

TableGrid TDetailForm::SummaryGrid(QList<int> rows) const {
  if (rows.isEmpty()) {
    for (int row = 0; row < summary_->rowCount(); ++row) rows.append(row);
  }
  TableGrid grid;
  grid.sheetName = QStringLiteral("сводка");
  for (int column = 0; column < summary_->columnCount(); ++column) {
    grid.header.append(summary_->horizontalHeaderItem(column)->text());
    grid.numeric.append(false);
  }
  for (const int row : rows) {
    QStringList cells;
    for (int column = 0; column < summary_->columnCount(); ++column) {
      const QTableWidgetItem* item = summary_->item(row, column);
      cells.append(item != nullptr ? item->text() : QString());
    }
    grid.rows.append(cells);
  }
  return grid;
}

void TDetailForm::CopyWords() const {
  // As shown: a Russian spreadsheet pastes «14,29» as a number. The rows
  // are those shown now; their text is made on the copier's thread.
  copier_->Copy([words = WordsGridMaker(u',')] {
    const TableGrid grid = words();
    return TableCopier::Texts{grid.header.join(u'\t') + u'\n' + GridPlainText(grid),
                              GridHtml(grid)};
  });
}

void TDetailForm::SaveWords() {
  if (saver_->IsSaving()) return;
  const auto [path, format] = chooseSaveFile_(this);
  if (path.isEmpty()) return;
  // CSV with «;» is what a Russian-locale spreadsheet reads, decimal commas
  // and all; the workbook, CSV with «,» and TSV take a full stop.
  saver_->Save(
      [path, format, words = WordsGridMaker(format == TableFormat::kCsvSemicolon ? u',' : u'.')](
          const SaveControl& control) {
        // Making the rows of a long list takes a moment too: it is done here.
        return SaveGridFile(path, words(), format, control);
      },
      [this, path](const QString& reason) { ShowSaveFailure(this, path, reason); });
}

void TDetailForm::ChooseContextWord(int row) {
  if (byLemma_->isChecked()) {
    ChooseContextLemma(lemmas_->index(row, 0));
    return;
  }
  const int wordIndex = words_->SourceRow(row);
  if (!analysis_ || wordIndex < 0) return;
  concordance_->Search(analysis_->WordText(static_cast<std::size_t>(wordIndex)));
}

void TDetailForm::ChooseOccurrence(int row) {
  concordance_->ChooseOccurrence(row);
}

void TDetailForm::CopyChart(int index) const {
  QApplication::clipboard()->setImage(charts_[index]->Picture());
}
