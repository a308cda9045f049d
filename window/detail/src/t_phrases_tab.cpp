/*
 * Shows a text's two- or three-word phrases and their counts above the places where the chosen one
 * occurs. SetAnalysis hands over a text and SetPhrases the phrases found in it, in that order;
 * both, like the two choice boxes, end in ShowPhrases, which fills the upper table. Choosing a
 * phrase searches the text for it, and choosing a place passes it to selectInInput_. Lemmas are
 * made on first need and kept, with the tables merged by them, until the next text.
 */
#include "glossomat/detail/t_phrases_tab.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "detail_tables.h"
#include "glossomat/detail/phrase_models.h"
#include "glossomat/detail/table_copier.h"
#include "glossomat/detail/table_saver.h"
#include "glossomat/engine/frequency_line.h"
#include "glossomat/engine/stop_word_set.h"
#include "glossomat/files/save_failure_message.h"
#include "glossomat/reports/frequency_list_file.h"
#include "glossomat/reports/frequency_table_html.h"
#include "phrase_lemmas.h"

TPhrasesTab::TPhrasesTab(QWidget* parent)
    : QWidget(parent), saver_(new TableSaver(this)), copier_(new TableCopier(this)) {
  phrases_ = new PhraseModel(this);
  occurrences_ = new SpanContextModel(this);

  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  wordsChoice_ = new QComboBox(this);
  wordsChoice_->setObjectName(QStringLiteral("PhraseWords"));
  wordsChoice_->addItem(QStringLiteral("из двух слов"), 2);
  wordsChoice_->addItem(QStringLiteral("из трёх слов"), 3);
  // Connected after the items are added: the first addItem already moves the current index from -1
  // to 0, and ShowPhrases would then use phrasesView_ before it is made.
  connect(wordsChoice_, &QComboBox::currentIndexChanged, this,
          [this](int index) { SetWords(wordsChoice_->itemData(index).toInt()); });
  keysChoice_ = new QComboBox(this);
  keysChoice_->setObjectName(QStringLiteral("PhraseKeys"));
  keysChoice_->addItem(QStringLiteral("по словоформам"));
  keysChoice_->addItem(QStringLiteral("по словарным формам"));
  connect(keysChoice_, &QComboBox::currentIndexChanged, this,
          [this](int index) { SetByLemma(index == 1); });
  lemmaFailure_ = new QLabel(this);
  lemmaFailure_->setObjectName(QStringLiteral("LemmaFailure"));
  lemmaFailure_->setStyleSheet(QStringLiteral("color: #a03000;"));
  lemmaFailure_->setWordWrap(true);
  lemmaFailure_->hide();
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("PhrasesProgress"));
  progress_->setRange(0, 100);
  progress_->setFormat(QStringLiteral("ищутся фразы… %p%"));
  progress_->hide();
  filter_ = new QLineEdit(this);
  filter_->setObjectName(QStringLiteral("PhraseFilter"));
  filter_->setPlaceholderText(QStringLiteral("Фильтр фраз"));
  filter_->setClearButtonEnabled(true);
  connect(filter_, &QLineEdit::textChanged, phrases_, &PhraseModel::SetFilter);
  auto* copy = new QPushButton(QStringLiteral("Копировать"), this);
  auto* save = new QPushButton(QStringLiteral("Сохранить…"), this);
  connect(copy, &QPushButton::clicked, this, &TPhrasesTab::CopyPhrases);
  connect(save, &QPushButton::clicked, this, &TPhrasesTab::SavePhrases);
  bar->addWidget(wordsChoice_);
  bar->addWidget(keysChoice_);
  bar->addWidget(filter_, 1);
  bar->addWidget(copy);
  bar->addWidget(save);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  phrasesView_ = MakeDetailTable(splitter);
  phrasesView_->setObjectName(QStringLiteral("PhrasesView"));
  phrasesView_->setModel(phrases_);
  phrasesView_->setSortingEnabled(true);
  phrasesView_->sortByColumn(-1, Qt::AscendingOrder);
  phrasesView_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // setModel gives the view a new selection model, so this must follow it. The current index turns
  // invalid when the model is reset, and there is no phrase to look up then.
  connect(phrasesView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) ChoosePhrase(current.row());
          });
  occurrencesView_ = MakeContextTable(splitter, occurrences_, SpanContextModel::kWidth);
  occurrencesView_->setObjectName(QStringLiteral("PhraseOccurrences"));
  connect(occurrencesView_, &QTableView::clicked, this,
          [this](const QModelIndex& index) { ChooseOccurrence(index.row()); });
  connect(occurrencesView_, &QTableView::activated, this,
          [this](const QModelIndex& index) { ChooseOccurrence(index.row()); });
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  layout->addLayout(bar);
  layout->addWidget(lemmaFailure_);
  layout->addWidget(progress_);
  layout->addWidget(splitter, 1);
}

TPhrasesTab::~TPhrasesTab() = default;

bool TPhrasesTab::ByLemma() const {
  return keysChoice_->currentIndex() == 1;
}

// Drops what was derived from the former text: its phrases, its lemmas, which were scored over
// that text's word list, and the tables merged by them.
void TPhrasesTab::SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis) {
  // A new text's phrases open in the table's own order, as its words do.
  phrasesView_->sortByColumn(-1, Qt::AscendingOrder);
  analysis_ = std::move(analysis);
  madePhrases_.reset();
  lemmas_.reset();
  for (auto& table : lemmaPhrases_) table.reset();
  progress_->setValue(0);
  progress_->setVisible(analysis_ != nullptr);
  ShowPhrases();
}

void TPhrasesTab::SetProgress(int percent) {
  progress_->setValue(percent);
}

// Must follow SetAnalysis for the same text: lemmaPhrases_ is cleared there and not here, so
// tables merged from earlier phrases would otherwise stay in use.
void TPhrasesTab::SetPhrases(std::shared_ptr<const DetailPhrases> phrases) {
  phrasesView_->sortByColumn(-1, Qt::AscendingOrder);
  madePhrases_ = std::move(phrases);
  progress_->hide();
  if (ByLemma()) {
    SetByLemma(true);  // made anew for this text
    return;
  }
  ShowPhrases();
}

// Returns whether the asked choice holds at the end. A call that differs from the box sets the
// box, whose signal runs this method again at once, and that inner call does the work. If it
// cannot make the lemmas it puts the box back to word forms, so the outer call finds the choice
// unmet and returns false.
bool TPhrasesTab::SetByLemma(bool byLemma) {
  if (ByLemma() != byLemma) {
    keysChoice_->setCurrentIndex(byLemma ? 1 : 0);
    return ByLemma() == byLemma;  // the choice's signal came back here
  }
  lemmaFailure_->hide();
  // The lemmas are made once per text, on this thread, and later switches reuse them. After a
  // failure lemmas_ stays null, so the next switch tries again.
  if (byLemma && analysis_ && !lemmas_) {
    QString failure;
    lemmas_ = PhraseLemmas::Make(*analysis_, failure);
    if (!lemmas_) {
      lemmaFailure_->setText(QStringLiteral("Словарные формы недоступны: %1").arg(failure));
      lemmaFailure_->show();
      // Without the blocker the box's signal would call SetByLemma(false), which hides the message
      // just shown.
      const QSignalBlocker quiet(keysChoice_);
      keysChoice_->setCurrentIndex(0);
      ShowPhrases();
      return false;
    }
  }
  ShowPhrases();
  return true;
}

void TPhrasesTab::ShowPhrases() {
  const int words = wordsChoice_->currentData().toInt();
  std::shared_ptr<const glossomat::phrases::PhraseTable> table;
  if (ByLemma() && lemmas_ && madePhrases_) {
    // The slots start at the shortest phrase: kFewestPhraseWords is slot 0 and one word more is
    // slot 1. A slot is filled when first shown, so switching lengths back and forth merges
    // nothing twice.
    auto& byLemma = lemmaPhrases_[words - glossomat::phrases::kFewestPhraseWords];
    if (!byLemma) {
      byLemma = std::make_shared<const glossomat::phrases::PhraseTable>(
          lemmas_->OfLemmas(madePhrases_->Phrases(words)));
    }
    table = byLemma;
  }
  phrasesView_->sortByColumn(-1, Qt::AscendingOrder);
  // The table is null for word forms, and by lemma too until the phrases have come.
  phrases_->SetPhrases(analysis_, madePhrases_, words, std::move(table));
  occurrences_->SetSpans(analysis_, {});
}

// The number must be one of the box's data values, 2 or 3, for findData to find its item.
void TPhrasesTab::SetWords(int words) {
  if (wordsChoice_->currentData().toInt() != words) {
    wordsChoice_->setCurrentIndex(wordsChoice_->findData(words));
    return;  // the choice's signal comes back here
  }
  ShowPhrases();
}

void TPhrasesTab::CopyPhrases() const {
  // Lines «phrase - count», as the frequency list copies its words, counts
  // without group spaces so that the HTML pastes into a spreadsheet as
  // numbers. The rows are those shown now; the text is made on the
  // copier's thread.
  copier_->Copy([phrases = phrases_->GridMaker({PhraseModel::kPhrase, PhraseModel::kCount}, u',',
                                               QString())] {
    const TableGrid grid = phrases();
    QString plain;
    for (const QStringList& row : grid.rows) {
      plain += row[0];
      plain += glossomat::kCountSeparator;
      plain += row[1];
      plain += u'\n';
    }
    TableCopier::Texts texts{plain, FrequencyTableHtml(plain)};
    return texts;
  });
}

std::function<TableGrid()> TPhrasesTab::PhrasesGridMaker(QChar decimalPoint) const {
  // As the words' files: every column the view shows, with its header,
  // numbers as a spreadsheet reads them (no group spaces).
  QList<int> columns;
  for (int column = 0; column < phrases_->columnCount(); ++column) {
    if (!phrasesView_->isColumnHidden(column)) columns.append(column);
  }
  return phrases_->GridMaker(columns, decimalPoint, QStringLiteral("фразы"));
}

void TPhrasesTab::SavePhrases() {
  // Asked before the file dialog, since Save refuses a second save and the user would have chosen
  // a path for nothing.
  if (saver_->IsSaving()) return;
  const auto [path, format] = chooseSaveFile_(this);
  if (path.isEmpty()) return;
  // CSV with «;» takes the decimal comma a Russian-locale spreadsheet reads;
  // the workbook, CSV with «,» and TSV a full stop.
  saver_->Save(
      [path, format,
       phrases = PhrasesGridMaker(format == TableFormat::kCsvSemicolon ? u',' : u'.')](
          const SaveControl& control) {
        // The rows of 438 k phrases take a moment to make too: made here.
        return SaveGridFile(path, phrases(), format, control);
      },
      [this, path](const QString& reason) { ShowSaveFailure(this, path, reason); });
}

void TPhrasesTab::ChoosePhrase(int shownRow) {
  if (!analysis_ || phrases_->Table() == nullptr || shownRow < 0 ||
      shownRow >= phrases_->rowCount()) {
    return;
  }
  // Filtering and sorting move the shown rows, while the phrase table is indexed by its own: a
  // phrase stored at row 7 may be shown at row 0.
  const int row = phrases_->SourceRow(shownRow);
  const std::u16string_view text(reinterpret_cast<const char16_t*>(analysis_->text.utf16()),
                                 static_cast<std::size_t>(analysis_->text.size()));
  // The search must compare words by the keys the shown table was counted by, lemma keys or null
  // for word forms; with others the places could disagree with the count beside the phrase.
  occurrences_->SetSpans(
      analysis_,
      glossomat::phrases::FindPhrase(
          text, phrases_->Words(), phrases_->Table()->At(static_cast<std::size_t>(row)).phrase,
          glossomat::StopWordSet::BuiltIn(), ByLemma() && lemmas_ ? lemmas_->Keys() : nullptr));
  occurrencesView_->scrollToTop();
}

void TPhrasesTab::ChooseOccurrence(int row) {
  if (row < 0 || row >= occurrences_->rowCount() || !selectInInput_) return;
  const glossomat::phrases::PhraseSpan& span = occurrences_->SpanAt(row);
  selectInInput_(span.offset, span.length);
}
