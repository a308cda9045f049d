/*
 * Shows the occurrences of a word with the text on both sides of it, next to a list of the text's
 * words. Search turns a pattern into one flag per word form, narrows the list through matching_
 * and hands the same flags to lines_; ShowForms and a click in the list set the lines alone. A
 * reset of lines_ refits the columns and updates the count. SetAnalysis replaces the text and
 * clears what was derived from the old one. A click on a line passes its place in the text to
 * selectInInput_.
 */
#include "glossomat/detail/t_concordance_pane.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "detail_models.h"
#include "glossomat/concordance/word_pattern.h"
#include "glossomat/detail/kwic_model.h"
#include "glossomat/detail/table_saver.h"
#include "lemma_forms.h"
#include "pattern_word_filter.h"

namespace {

using glossomat::concordance::SortKey;

constexpr int kSearchDelayMs = 150;  // typing a pattern searches once it pauses
constexpr int kWidestKey = 24;       // characters; a longer key is cut in its column
constexpr int kCellMargin = 16;      // pixels the view keeps around a cell's text

struct SortOption {
  const char* caption;
  SortKey key;
};
// The combo box is filled from this array in order and its index is used to look up the key here,
// so captions and keys stay matched however the entries are arranged.
const SortOption kSortChoices[] = {
    {"по порядку в тексте", SortKey::kText}, {"по 1-му слову слева", SortKey::k1L},
    {"по 2-му слову слева", SortKey::k2L},   {"по 3-му слову слева", SortKey::k3L},
    {"по 1-му слову справа", SortKey::k1R},  {"по 2-му слову справа", SortKey::k2R},
    {"по 3-му слову справа", SortKey::k3R},
};

QTableView* MakeList(QWidget* parent) {
  auto* view = new QTableView(parent);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->verticalHeader()->hide();
  // Rows of one height: a list of a hundred thousand rows is laid out at once.
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->setWordWrap(false);
  return view;
}

// Borrows the characters: the string has to stay alive and unchanged while the view is in use.
std::u16string_view ViewOf(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

TConcordancePane::TConcordancePane(DetailWordModel* words, QWidget* parent)
    : QWidget(parent), words_(words), saver_(new TableSaver(this)) {
  // Made here but joined to wordsView_ only in showEvent.
  matching_ = new PatternWordFilter(words, this);
  lines_ = new KwicModel(this);

  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("ConcordanceSearch"));
  search_->setPlaceholderText(QStringLiteral("Слово или шаблон: окн*, *ость, ?ом"));
  search_->setClearButtonEnabled(true);
  sort_ = new QComboBox(this);
  sort_->setObjectName(QStringLiteral("ConcordanceSort"));
  for (const SortOption& choice : kSortChoices) sort_->addItem(QString::fromUtf8(choice.caption));
  byLemma_ = new QCheckBox(QStringLiteral("по словарной форме"), this);
  byLemma_->setObjectName(QStringLiteral("ConcordanceByLemma"));
  byLemma_->setToolTip(
      QStringLiteral("Искать все формы слова: «окно» находит и «окна», и «окном»"));
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("ConcordanceCount"));
  auto* copy = new QPushButton(QStringLiteral("Копировать"), this);
  auto* save = new QPushButton(QStringLiteral("Сохранить…"), this);

  auto* splitter = new QSplitter(this);
  wordsView_ = MakeList(splitter);
  wordsView_->setObjectName(QStringLiteral("ContextWords"));
  wordsView_->setSelectionMode(QAbstractItemView::SingleSelection);
  wordsView_->setSortingEnabled(true);
  linesView_ = MakeList(splitter);
  linesView_->setObjectName(QStringLiteral("ContextView"));
  linesView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  linesView_->setModel(lines_);
  linesView_->setShowGrid(false);
  linesView_->setTextElideMode(Qt::ElideNone);  // a context's cut is the text's own, no "…"
  // Not needed: FitColumns cuts the contexts so that the three columns fill the width.
  linesView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  linesView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);  // the room it takes is kept
  // A fixed-width face, so that the key words stand in one column and a
  // context's characters fill its width.
  linesView_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // After setFont, so that the model gets the same fixed-width face that FitColumns measures.
  lines_->SetViewFont(linesView_->font());
  linesView_->verticalHeader()->setDefaultSectionSize(linesView_->fontMetrics().height() + 4);
  wordsView_->verticalHeader()->setDefaultSectionSize(wordsView_->fontMetrics().height() + 4);
  linesView_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // FitColumns sets the left and key columns only; the right one takes the rest, including the
  // pixels lost in its divisions.
  linesView_->horizontalHeader()->setStretchLastSection(true);
  linesView_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  splitter->addWidget(wordsView_);
  splitter->addWidget(linesView_);
  // When the pane is resized the extra width goes to the lines, and the word list keeps its own.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({200, 800});

  auto* bar = new QHBoxLayout;
  bar->addWidget(search_, 1);
  bar->addWidget(byLemma_);
  bar->addWidget(sort_);
  bar->addWidget(count_);
  bar->addWidget(copy);
  bar->addWidget(save);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(bar);
  layout->addWidget(splitter, 1);

  auto* delay = new QTimer(this);
  delay->setSingleShot(true);
  delay->setInterval(kSearchDelayMs);
  // Sent for the user's typing only, so the setText calls in Search, ShowForms and SetAnalysis do
  // not start a search.
  connect(search_, &QLineEdit::textEdited, delay, qOverload<>(&QTimer::start));
  connect(delay, &QTimer::timeout, this, [this] { Search(search_->text()); });
  connect(search_, &QLineEdit::returnPressed, this, [this, delay] {
    // Otherwise the pending timer would run the same search a second time.
    delay->stop();
    Search(search_->text());
  });
  // Connected after the items are added, since the first addItem already changes the current
  // index. An index of -1 means no choice and must not reach the array.
  connect(sort_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) lines_->SetSortKey(kSortChoices[index].key);
  });
  connect(byLemma_, &QCheckBox::toggled, this, [this] { Search(search_->text()); });
  connect(copy, &QPushButton::clicked, this, &TConcordancePane::CopyLines);
  connect(save, &QPushButton::clicked, this, &TConcordancePane::SaveLines);
  auto* copyAction = new QAction(QStringLiteral("Копировать"), linesView_);
  copyAction->setShortcut(QKeySequence::Copy);
  // Active only while the lines have the focus, so Ctrl+C in the search field still copies its
  // text.
  copyAction->setShortcutContext(Qt::WidgetShortcut);
  connect(copyAction, &QAction::triggered, this, &TConcordancePane::CopyLines);
  linesView_->addAction(copyAction);
  // The view's own Ctrl+C copies one cell: the lines are copied instead,
  // whether the key comes as the shortcut or reaches the view.
  linesView_->installEventFilter(this);
  linesView_->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(linesView_, &QTableView::clicked, this,
          [this](const QModelIndex& index) { ChooseOccurrence(index.row()); });
  connect(linesView_, &QTableView::activated, this,
          [this](const QModelIndex& index) { ChooseOccurrence(index.row()); });
  connect(lines_, &QAbstractItemModel::modelReset, this, [this] {
    FitColumns();
    UpdateCount();
  });
  // No reset has come yet, so the label is given its first text here.
  UpdateCount();
}

TConcordancePane::~TConcordancePane() = default;

// Puts the pane back to its starting state for a new text: no sorting, no pattern and no lines.
// Clearing the field does not start a search, so the list's pattern is cleared separately. A
// hidden pane leaves the rest to its next showEvent.
void TConcordancePane::SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis) {
  analysis_ = std::move(analysis);
  lemmaForms_.reset();  // its scores are the old list's
  matching_->sort(-1);
  lines_->SetForms(analysis_, {});
  search_->clear();
  matching_->SetPattern({});
  if (isVisible()) showEvent(nullptr);
}

void TConcordancePane::showEvent(QShowEvent* event) {
  // SetAnalysis calls with null to do the work below without a real event, which the base class
  // would need.
  if (event != nullptr) QWidget::showEvent(event);
  // The list beside is a second view of the word table; it is joined to it
  // only once the tab is seen, so that filling the window sorts and maps
  // no list the user has not looked at.
  if (!wordsListed_) {
    wordsListed_ = true;
    wordsView_->setModel(matching_);
    wordsView_->horizontalHeader()->setSortIndicator(-1,
                                                     Qt::AscendingOrder);  // the list's own order
    // Only the columns before kDensity are listed. Hiding has to follow setModel, since until then
    // the view has no such columns.
    for (int column = DetailWordModel::kDensity; column < DetailWordModel::kColumnCount; ++column)
      wordsView_->hideColumn(column);
    wordsView_->horizontalHeader()->setSectionResizeMode(DetailWordModel::kWord,
                                                         QHeaderView::Stretch);
    wordsView_->horizontalHeader()->setSectionResizeMode(DetailWordModel::kCount,
                                                         QHeaderView::ResizeToContents);
    // setModel gives the view a new selection model, so the connection can be made only after it,
    // and once, under wordsListed_.
    connect(wordsView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
              // The current row becomes invalid when the list is emptied or the filter drops it;
              // the lines then stay as they are.
              if (current.isValid()) ChooseListedWord(current.row());
            });
  }
  FitColumns();
}

bool TConcordancePane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == linesView_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    CopyLines();
    // Handled: the view does not see the key and so does not put its single cell on the clipboard
    // over the lines.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TConcordancePane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitColumns();
}

// Divides the width of the view between the key word and two equal contexts, and tells the model
// how many characters fit on each side. It runs on showing, on resizing and on each reset of the
// lines, because the room and the longest key both count.
void TConcordancePane::FitColumns() {
  // A hidden view has no width of its own yet: the lines keep theirs until
  // the tab is shown.
  if (!linesView_->isVisible()) return;
  // The widest of a Latin and two Cyrillic letters: a fixed-width face
  // lacking Cyrillic would fall back to a face of other widths for them.
  const QFontMetrics metrics(linesView_->font());
  // Starts at 1, so the divisions below have no zero divisor whatever the font reports.
  int character = 1;
  for (const char16_t c : {u'm', u'ж', u'Ш'}) {
    character = std::max(character, metrics.horizontalAdvance(QChar(c)));
  }
  // A longest key of 2 characters gets room for 4 and one of 30 room for 24. With letters 8 pixels
  // wide, a key of 7 takes 7 * 8 + 16 = 72.
  const int key = std::clamp(lines_->LongestKey(), 4, kWidestKey) * character + kCellMargin;
  // The room without the scroll bar, whether it shows yet or not: it comes
  // once a search has more lines than the pane holds.
  int room = linesView_->width() - 2 * linesView_->frameWidth();
  room -= linesView_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, linesView_);
  // With room for 1000 pixels, a key column of 72 and letters of 8, each side gets (1000 - 72 -
  // 32) / 2 / 8 = 56 characters, or 464 pixels with the margin, and 464 + 72 + 464 is 1000 again.
  // A pane too narrow for that still gets one character a side.
  const int side = std::max(1, (room - key - 2 * kCellMargin) / 2 / character);
  lines_->SetWidth(side);
  linesView_->setColumnWidth(KwicModel::kLeft, side * character + kCellMargin);
  linesView_->setColumnWidth(KwicModel::kKey, key);
}

void TConcordancePane::UpdateCount() {
  count_->setText(QStringLiteral("%1 вхожд.").arg(lines_->rowCount()));
}

// Finds the forms that match `pattern` and shows them in both views. An empty pattern, or no
// analysis, leaves `chosen` empty: the lines get no forms, and the list gets the bare pattern.
void TConcordancePane::Search(const QString& pattern) {
  // Set only when it differs, because setText moves the cursor to the end and drops the undo
  // history under a typing user.
  if (search_->text() != pattern) search_->setText(pattern);
  std::vector<bool> chosen;
  if (analysis_ && analysis_->words && !pattern.isEmpty()) {
    const glossomat::concordance::WordPattern words(ViewOf(pattern));
    // Made at the first search that needs it and kept until SetAnalysis, so later searches by
    // lemma do not build it again.
    if (byLemma_->isChecked() && !lemmaForms_) {
      QString failure;
      lemmaForms_ = LemmaForms::Make(*analysis_, failure);
      if (!lemmaForms_) {
        // Unchecking the box would send toggled and start another Search inside this one. With the
        // signal held back, the search goes on by plain pattern, as the unchecked box now says.
        const QSignalBlocker quiet(byLemma_);
        byLemma_->setChecked(false);
        byLemma_->setToolTip(QStringLiteral("Словарь недоступен: %1").arg(failure));
      }
    }
    chosen = byLemma_->isChecked() && lemmaForms_
                 ? lemmaForms_->FormsOf(*analysis_->words, words)
                 : glossomat::concordance::FormsMatching(*analysis_->words, words);
  }
  // Forms found by lemma need not match the pattern's letters, so the list is given the flags
  // themselves. In a plain search it gets the pattern.
  if (byLemma_->isChecked() && analysis_ && !pattern.isEmpty()) {
    matching_->SetChosenForms(analysis_->words.get(), chosen);
  } else {
    matching_->SetPattern(pattern);
  }
  lines_->SetForms(analysis_, chosen);
  linesView_->scrollToTop();
  // Sent for an empty pattern too, so that listeners learn that the search was cleared.
  emit Searched(pattern, chosen);
}

// Shows forms chosen elsewhere. The caption is put into the field without being searched, the word
// list keeps its filter, and Searched is not emitted. Return or the lemma box afterwards searches
// for the caption as for any pattern.
void TConcordancePane::ShowForms(const std::vector<bool>& chosen, const QString& caption) {
  search_->setText(caption);
  lines_->SetForms(analysis_, chosen);
  linesView_->scrollToTop();
}

void TConcordancePane::ChooseListedWord(int proxyRow) {
  if (!analysis_ || proxyRow < 0 || proxyRow >= matching_->rowCount()) return;
  // The list may be sorted and filtered, so its row is first mapped back to the word's number in
  // the analysis.
  const int word = matching_->mapToSource(matching_->index(proxyRow, 0)).row();
  const glossomat::concordance::FormId form =
      analysis_->words->Find(analysis_->Word(static_cast<std::size_t>(word)));
  std::vector<bool> chosen(analysis_->words->FormCount(), false);
  // Find may give an id outside the range; no flag is set then, and the lines come out empty.
  // Otherwise exactly one form is chosen, without any others that share its lemma.
  if (form < chosen.size()) chosen[form] = true;
  lines_->SetForms(analysis_, chosen);
  linesView_->scrollToTop();
}

void TConcordancePane::ChooseOccurrence(int row) {
  // The callback may be unset, in which case a click does nothing.
  if (row < 0 || row >= lines_->rowCount() || !selectInInput_) return;
  selectInInput_(lines_->PositionOf(row), lines_->LengthOf(row));
}

// Collects the lines for copying or saving, one cell for each context, one for the key and one for
// the position, which is the only numeric column.
TableGrid TConcordancePane::LinesGrid(bool selectedOnly) const {
  TableGrid grid;
  grid.sheetName = QStringLiteral("в контексте");
  grid.header = {QStringLiteral("левый контекст"), QStringLiteral("слово"),
                 QStringLiteral("правый контекст"), QStringLiteral("позиция")};
  grid.numeric = {false, false, false, true};
  QList<int> rows;
  if (selectedOnly) {
    for (const QModelIndex& index : linesView_->selectionModel()->selectedRows()) {
      rows.append(index.row());
    }
  }
  // Reached both when all lines are asked for and when nothing is selected, so copying without a
  // selection takes the whole list.
  if (rows.isEmpty()) {
    for (int row = 0; row < lines_->rowCount(); ++row) rows.append(row);
  }
  // Selected rows come in no promised order: rows picked as 7, 2, 5 are written as 2, 5, 7, as
  // they stand in the view.
  std::sort(rows.begin(), rows.end());
  // Makes a deep copy of the characters, which is needed because each `line` below lives for one
  // turn of the loop only.
  const auto text = [](const std::u16string& part) {
    return QString(reinterpret_cast<const QChar*>(part.data()),
                   static_cast<qsizetype>(part.size()));
  };
  grid.rows.reserve(rows.size());
  for (const int row : rows) {
    const glossomat::concordance::KwicLine line = lines_->LineOf(row);
    grid.rows.append(
        {text(line.left), text(line.key), text(line.right), QString::number(line.offset)});
  }
  return grid;
}

void TConcordancePane::CopyLines() const {
  const TableGrid grid = LinesGrid(true);
  auto* mime = new QMimeData;
  // Tab-like plain use and formatted use are both served: the receiving program chooses between
  // the text and the HTML. setMimeData then takes the object over.
  mime->setText(GridPlainText(grid));
  mime->setHtml(GridHtml(grid));
  QApplication::clipboard()->setMimeData(mime);
}

void TConcordancePane::SaveLines() {
  // Checked before the dialog opens, so that the user is not asked for a file while another save
  // is running.
  if (saver_->IsSaving()) return;
  const auto [path, format] = chooseSaveFile_(this);
  if (path.isEmpty()) return;
  saver_->Save(
      [path, format, grid = LinesGrid(false)](const SaveControl& control) {
        return SaveGridFile(path, grid, format, control);
      },
      [this, path](const QString& reason) {
        // Reports a failed save with the path in the platform's own notation and the reason given
        // by the saver.
        QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                        QStringLiteral("Не удалось сохранить строки в файл «%1».\n%2")
                            .arg(QDir::toNativeSeparators(path), reason),
                        QMessageBox::Ok, this);
        box.exec();
      });
}
