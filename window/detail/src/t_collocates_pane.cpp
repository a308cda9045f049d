/*
 * Counts the words that stand near a chosen word and lists them in a sortable table. The word, the
 * two spans, the smallest count and the stop-word box all lead to Recount, which works everything
 * out anew from analysis_ and refills the model and the summary. The word is normally a pattern
 * matched against the text; nodeForms_, while set, names the forms directly and the field only
 * shows a caption. Copying and saving both read the table back through Rows.
 */
#include "glossomat/detail/t_collocates_pane.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "collocates_model.h"
#include "glossomat/concordance/word_pattern.h"
#include "glossomat/detail/table_saver.h"
#include "glossomat/engine/stop_word_set.h"

namespace {

// Counted from the last keystroke, since each edit starts the timer again.
constexpr int kTypingDelayMs = 150;

QSpinBox* MakeSpin(int low, int high, int value, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  // The range comes first because setValue clamps to the one in force, and a new spin box goes
  // only up to 99.
  spin->setRange(low, high);
  spin->setValue(value);
  return spin;
}

}  // namespace

TCollocatesPane::TCollocatesPane(QWidget* parent) : QWidget(parent), saver_(new TableSaver(this)) {
  using glossomat::concordance::kDefaultMinCount;
  using glossomat::concordance::kDefaultSpan;
  using glossomat::concordance::kMaxSpan;
  using glossomat::concordance::kMinSpan;
  node_ = new QLineEdit(this);
  node_->setObjectName(QStringLiteral("CollocatesNode"));
  node_->setPlaceholderText(QStringLiteral("Слово или шаблон"));
  node_->setClearButtonEnabled(true);
  left_ = MakeSpin(kMinSpan, kMaxSpan, kDefaultSpan, this);
  left_->setObjectName(QStringLiteral("CollocatesLeft"));
  right_ = MakeSpin(kMinSpan, kMaxSpan, kDefaultSpan, this);
  right_->setObjectName(QStringLiteral("CollocatesRight"));
  // Up to a million: the box is as wide as its largest value.
  minCount_ = MakeSpin(1, 1'000'000, kDefaultMinCount, this);
  minCount_->setObjectName(QStringLiteral("CollocatesMinCount"));
  hideStopWords_ = new QCheckBox(QStringLiteral("без стоп-слов"), this);
  hideStopWords_->setObjectName(QStringLiteral("CollocatesHideStopWords"));
  hideStopWords_->setChecked(true);
  auto* copy = new QPushButton(QStringLiteral("Копировать"), this);
  auto* save = new QPushButton(QStringLiteral("Сохранить…"), this);
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("CollocatesSummary"));
  summary_->setWordWrap(true);

  model_ = new CollocatesModel(this);
  sorted_ = new QSortFilterProxyModel(this);
  sorted_->setSourceModel(model_);
  // The proxy compares the values of this role instead of the displayed ones, so a column's order
  // does not depend on how its cells are printed.
  sorted_->setSortRole(CollocatesModel::kSortRole);
  view_ = new QTableView(this);
  view_->setObjectName(QStringLiteral("CollocatesView"));
  view_->setModel(sorted_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
  view_->setSortingEnabled(true);
  // Set before any rows are in; the proxy keeps the column and direction and applies them to each
  // new list.
  view_->sortByColumn(CollocatesModel::kTScore, Qt::DescendingOrder);
  view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

  auto* bar = new QHBoxLayout;
  bar->addWidget(node_, 1);
  bar->addWidget(new QLabel(QStringLiteral("слева"), this));
  bar->addWidget(left_);
  bar->addWidget(new QLabel(QStringLiteral("справа"), this));
  bar->addWidget(right_);
  bar->addWidget(new QLabel(QStringLiteral("не реже"), this));
  bar->addWidget(minCount_);
  bar->addWidget(hideStopWords_);
  bar->addWidget(copy);
  bar->addWidget(save);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(bar);
  layout->addWidget(summary_);
  layout->addWidget(view_, 1);

  auto* delay = new QTimer(this);
  delay->setSingleShot(true);
  delay->setInterval(kTypingDelayMs);
  // textEdited comes from the user's typing and not from setText, so a caption set by SetNodeForms
  // does not drop its own forms. The forms go at the first keystroke, not after the delay: a spin
  // box changed meanwhile already counts by the typed text.
  connect(node_, &QLineEdit::textEdited, this, [this] { nodeForms_.reset(); });
  connect(node_, &QLineEdit::textEdited, delay, qOverload<>(&QTimer::start));
  connect(delay, &QTimer::timeout, this, &TCollocatesPane::Recount);
  connect(node_, &QLineEdit::returnPressed, this, &TCollocatesPane::Recount);
  // Connected after the starting values are set, so that building the pane does not recount for
  // each box.
  for (QSpinBox* spin : {left_, right_, minCount_}) {
    connect(spin, &QSpinBox::valueChanged, this, &TCollocatesPane::Recount);
  }
  connect(hideStopWords_, &QCheckBox::toggled, this, &TCollocatesPane::Recount);
  connect(copy, &QPushButton::clicked, this, &TCollocatesPane::CopyRows);
  connect(save, &QPushButton::clicked, this, &TCollocatesPane::SaveRows);
  // With no analysis yet this empties the table and puts the hint into the summary.
  Recount();
}

void TCollocatesPane::SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis) {
  analysis_ = std::move(analysis);
  Recount();
}

void TCollocatesPane::SetNode(const QString& pattern) {
  // The same text is not enough to skip the work: after SetNodeForms it was only a caption, and
  // now it has to be matched as a pattern.
  if (node_->text() == pattern && !nodeForms_) return;
  nodeForms_.reset();
  node_->setText(pattern);
  Recount();
}

// `forms` takes the place of the pattern's matches, while `caption` is shown in the field and in
// the summary. An empty caption still counts as no word, and Recount then finds nothing whatever
// the forms are.
void TCollocatesPane::SetNodeForms(const QString& caption, const std::vector<bool>& forms) {
  nodeForms_ = forms;
  node_->setText(caption);
  Recount();
}

void TCollocatesPane::Recount() {
  std::vector<glossomat::concordance::Collocate> found;
  const QString pattern = node_->text();
  std::size_t nodeCount = 0;
  // Without words or a pattern `found` stays empty, and the call to SetCollocates below clears the
  // rows of the word before.
  if (analysis_ && analysis_->words && !pattern.isEmpty()) {
    const glossomat::concordance::TextWords& words = *analysis_->words;
    // The view points into `pattern`, a local copy that stays unchanged to the end of the
    // function.
    const glossomat::concordance::WordPattern node(
        std::u16string_view(reinterpret_cast<const char16_t*>(pattern.utf16()),
                            static_cast<std::size_t>(pattern.size())));
    // Forms given by SetNodeForms win over the text in the field; the pattern is matched only when
    // there are none.
    const std::vector<std::uint32_t> occurrences = glossomat::concordance::OccurrencesOf(
        words, nodeForms_ ? *nodeForms_ : glossomat::concordance::FormsMatching(words, node));
    nodeCount = occurrences.size();
    glossomat::concordance::CollocateOptions options;
    options.left = left_->value();
    options.right = right_->value();
    options.minCount = minCount_->value();
    found = glossomat::concordance::CollocatesOf(words, analysis_->sentenceLengths, occurrences,
                                                 options);
    // Stop words leave the list after the counting, so the box hides rows without changing the
    // figures of the others.
    if (hideStopWords_->isChecked()) {
      const glossomat::StopWordSet& stopWords = glossomat::StopWordSet::BuiltIn();
      std::erase_if(found, [&](const glossomat::concordance::Collocate& c) {
        return stopWords.Contains(words.Form(c.form));
      });
    }
  }
  model_->SetCollocates(analysis_, std::move(found));
  // `found` has been moved away by now, so the number of pairs is taken from the model, without
  // the hidden stop words. As an example of the printed formula, O = 8, N = 1000, word counts of
  // 10 and 20 and a span of 10 give MI = log₂(8000 / 2000) = 2.
  summary_->setText(
      pattern.isEmpty() || !analysis_
          ? QStringLiteral("Введите слово: здесь появятся слова, стоящие рядом с ним.")
          : QStringLiteral("«%1»: %2 вхожд. из %3 слов текста; сочетаний: %4. "
                           "MI = log₂(O·N / (f(слова)·f·охват)), "
                           "t = (O − E) / √O (Church, Hanks 1990).")
                .arg(pattern)
                .arg(nodeCount)
                .arg(analysis_->words ? analysis_->words->Count() : 0)
                .arg(model_->rowCount()));
}

// Goes through the proxy and not the model, so the rows come out in the order the user has sorted
// them, with the cells as displayed. The header and the numeric flags are written out by hand and
// have to follow the model's columns.
TableGrid TCollocatesPane::Rows() const {
  TableGrid grid;
  grid.sheetName = QStringLiteral("сочетания");
  grid.header = {QStringLiteral("сочетание"), QStringLiteral("O"), QStringLiteral("f"),
                 QStringLiteral("MI"), QStringLiteral("t-score")};
  grid.numeric = {false, true, true, true, true};
  for (int row = 0; row < sorted_->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < CollocatesModel::kColumnCount; ++column) {
      cells.append(sorted_->index(row, column).data().toString());
    }
    grid.rows.append(cells);
  }
  return grid;
}

void TCollocatesPane::CopyRows() const {
  const TableGrid grid = Rows();
  // The clipboard takes ownership of the object. It carries plain text and HTML together, and the
  // program pasted into picks the one it can use.
  auto* mime = new QMimeData;
  mime->setText(GridPlainText(grid));
  mime->setHtml(GridHtml(grid));
  QApplication::clipboard()->setMimeData(mime);
}

void TCollocatesPane::SaveRows() {
  // One save at a time; a click during a running one does nothing, not even open the file dialog.
  if (saver_->IsSaving()) return;
  const auto [path, format] = chooseSaveFile_(this);
  // An empty path means that no file was chosen.
  if (path.isEmpty()) return;
  saver_->Save(
      [path, format, grid = Rows()](const SaveControl& control) {
        return SaveGridFile(path, grid, format, control);
      },
      [this, path](const QString& reason) {
        QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                        QStringLiteral("Не удалось сохранить сочетания в файл «%1».\n%2")
                            .arg(QDir::toNativeSeparators(path), reason),
                        QMessageBox::Ok, this);
        // Blocks until the message is dismissed, which is why the box can live on the stack.
        box.exec();
      });
}
