/*
 * Lists the words that come again within a chosen number of words and marks a chosen group's
 * places in the text. Groups come ready with SetPhrases when they fit the chosen span and word
 * forms; otherwise FindWithSpan searches on a worker thread. SetAnalysis comes first and sets
 * waiting_, which holds searches back until SetPhrases. What makes a running search stale raises
 * generation_, and the finished handler takes only a result bearing the current number.
 */
#include "glossomat/detail/t_repeats_tab.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPromise>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "detail_tables.h"
#include "glossomat/detail/phrase_models.h"
#include "phrase_lemmas.h"

using glossomat::phrases::RepeatGroup;

TRepeatsTab::TRepeatsTab(QWidget* parent) : QWidget(parent) {
  groups_ = new RepeatModel(this);
  finding_ = new QFutureWatcher<Found>(this);
  connect(finding_, &QFutureWatcherBase::finished, this, [this] {
    searching_ = false;
    const QFuture<Found> found = finding_->future();
    // Stopped: a newer K's or text's groups come, or the window was closed.
    if (found.isCanceled() || found.resultCount() == 0) return;
    const Found& done = found.result();
    // The check for a cancel is not enough, as SetAnalysis and SetByLemma raise generation_
    // without cancelling. If search 4 ends after a switch has made the number 5, the two differ
    // and its groups are dropped.
    if (done.generation != generation_) return;
    if (!done.failure.isEmpty()) {
      // By form, and why.
      lemmaFailure_->setText(QStringLiteral("Словарные формы недоступны: %1").arg(done.failure));
      lemmaFailure_->show();
      // The groups were found by word forms, as no lemmas could be made, so the box is set to
      // match them. Its signal would run SetByLemma(false) and hide the message.
      const QSignalBlocker quiet(keysChoice_);
      keysChoice_->setCurrentIndex(0);
    }
    groups_->SetGroups(done.analysis, done.groups);
    busy_->hide();
    emit GroupsChanged();
  });
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto* spanLabel = new QLabel(QStringLiteral("Слово снова не дальше чем через"), this);
  span_ = new QSpinBox(this);
  span_->setObjectName(QStringLiteral("RepeatSpan"));
  span_->setRange(glossomat::phrases::kFewestRepeatSpan, glossomat::phrases::kMostRepeatSpan);
  span_->setValue(glossomat::phrases::kDefaultRepeatSpan);
  span_->setSuffix(QStringLiteral(" слов"));
  spanLabel->setBuddy(span_);
  connect(span_, &QSpinBox::valueChanged, this, &TRepeatsTab::FindWithSpan);
  order_ = new QComboBox(this);
  order_->setObjectName(QStringLiteral("RepeatOrder"));
  order_->addItem(QStringLiteral("по порядку в тексте"));
  order_->addItem(QStringLiteral("сначала ближние"));
  connect(order_, &QComboBox::currentIndexChanged, this,
          [this](int index) { groups_->SetClosestFirst(index == 1); });
  keysChoice_ = new QComboBox(this);
  keysChoice_->setObjectName(QStringLiteral("RepeatKeys"));
  keysChoice_->addItem(QStringLiteral("по словоформам"));
  keysChoice_->addItem(QStringLiteral("по словарным формам"));
  connect(keysChoice_, &QComboBox::currentIndexChanged, this,
          [this](int index) { SetByLemma(index == 1); });
  lemmaFailure_ = new QLabel(this);
  lemmaFailure_->setObjectName(QStringLiteral("RepeatLemmaFailure"));
  lemmaFailure_->setStyleSheet(QStringLiteral("color: #a03000;"));
  lemmaFailure_->setWordWrap(true);
  lemmaFailure_->hide();
  busy_ = new QLabel(QStringLiteral("ищутся повторы…"), this);
  busy_->hide();
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("RepeatsProgress"));
  progress_->setRange(0, 100);
  progress_->setFormat(QStringLiteral("ищутся повторы… %p%"));
  progress_->hide();
  bar->addWidget(spanLabel);
  bar->addWidget(span_);
  bar->addWidget(order_);
  bar->addWidget(keysChoice_);
  bar->addWidget(busy_);
  bar->addStretch(1);

  groupsView_ = MakeDetailTable(this);
  groupsView_->setObjectName(QStringLiteral("RepeatsView"));
  groupsView_->setModel(groups_);
  groupsView_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  groupsView_->horizontalHeader()->setStretchLastSection(true);
  connect(groupsView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) ChooseGroup(current.row());
          });
  // A click on the row that is already current does not raise currentRowChanged; this marks the
  // group again.
  connect(groupsView_, &QTableView::clicked, this,
          [this](const QModelIndex& index) { ChooseGroup(index.row()); });
  layout->addLayout(bar);
  layout->addWidget(lemmaFailure_);
  layout->addWidget(progress_);
  layout->addWidget(groupsView_, 1);
}

TRepeatsTab::~TRepeatsTab() {
  // Disconnected first, so that the finished handler cannot run on a tab being destroyed; the wait
  // then lets the latest search end before its watcher goes.
  finding_->disconnect(this);
  finding_->cancel();
  finding_->waitForFinished();
}

// Raising the number refuses a result that is already made, and the cancel drops one still being
// worked out. The groups shown stay.
void TRepeatsTab::StopFinding() {
  ++generation_;
  finding_->cancel();
  busy_->hide();
}

void TRepeatsTab::SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis) {
  analysis_ = std::move(analysis);
  ++generation_;  // a K still being worked out is for the old text
  waiting_ = analysis_ != nullptr;
  phrases_.reset();
  progress_->setValue(0);
  progress_->setVisible(waiting_);
  groups_->SetGroups(analysis_, nullptr);
  emit GroupsChanged();
}

void TRepeatsTab::SetProgress(int percent) {
  progress_->setValue(percent);
}

void TRepeatsTab::SetPhrases(std::shared_ptr<const DetailPhrases> phrases) {
  // Cleared before the rest, as FindWithSpan returns at once while it is set. Null phrases end the
  // waiting too, and the list stays without groups, as SetAnalysis left it.
  waiting_ = false;
  progress_->hide();
  phrases_ = phrases;
  if (!analysis_ || !phrases) return;
  ++generation_;
  // The ready groups are for word forms and one span. If they were made for 30 words and the box
  // now says 50, or lemmas are chosen, a new search is needed.
  if (phrases->span != span_->value() || ByLemma()) {
    FindWithSpan(span_->value());
    return;
  }
  // Shares the phrases' groups, which live as long as they do.
  groups_->SetGroups(analysis_,
                     std::shared_ptr<const std::vector<RepeatGroup>>(phrases, &phrases->repeats));
  emit GroupsChanged();
}

bool TRepeatsTab::ByLemma() const {
  return keysChoice_->currentIndex() == 1;
}

void TRepeatsTab::SetByLemma(bool byLemma) {
  if (ByLemma() != byLemma) {
    keysChoice_->setCurrentIndex(byLemma ? 1 : 0);
    return;  // the choice's signal comes back here
  }
  lemmaFailure_->hide();
  // Going back to word forms needs no search while the ready groups still fit the span.
  if (!byLemma && phrases_ && phrases_->span == span_->value()) {
    ++generation_;  // a search by lemma still under way is dropped
    groups_->SetGroups(
        analysis_, std::shared_ptr<const std::vector<RepeatGroup>>(phrases_, &phrases_->repeats));
    emit GroupsChanged();
    return;
  }
  FindWithSpan(span_->value());
}

void TRepeatsTab::FindWithSpan(int span) {
  if (!analysis_ || waiting_) return;  // the span is read when the phrases come
  const int generation = ++generation_;
  searching_ = true;
  busy_->show();
  finding_->cancel();  // an older K's groups are dropped, found or not
  std::shared_ptr<const DetailAnalysis> analysis = analysis_;
  // Read here, on the tab's thread: the search must not touch widgets, so it gets copies, and it
  // shares ownership of the analysis, which lives on if the tab moves to another text.
  const bool byLemma = ByLemma();
  finding_->setFuture(
      QtConcurrent::run([analysis, span, byLemma, generation](QPromise<Found>& promise) {
        const std::u16string_view text(reinterpret_cast<const char16_t*>(analysis->text.utf16()),
                                       static_cast<std::size_t>(analysis->text.size()));
        // The lemmas as the text's own list decides them, made here: opening
        // the table and scoring a list of 250 k forms takes a few tens of ms.
        Found found{analysis, nullptr, {}, generation};
        // On failure the lemmas are null and the search goes on by word forms, so the handler gets
        // groups along with the reason.
        std::unique_ptr<PhraseLemmas> lemmas =
            byLemma ? PhraseLemmas::Make(*analysis, found.failure) : nullptr;
        // The last look for a cancel before the long step; DetailRepeats is given no means to hear
        // of a later one.
        if (promise.isCanceled()) return;
        found.groups = std::make_shared<const std::vector<RepeatGroup>>(
            DetailRepeats(text, span, lemmas ? lemmas->Keys() : nullptr));
        promise.addResult(std::move(found));
      }));
}

void TRepeatsTab::ChooseGroup(int row) {
  if (row < 0 || row >= groups_->rowCount()) return;
  const RepeatGroup& group = groups_->GroupAt(row);
  if (markInInput_) {
    // Pairs of offset and length, not of start and end: a word of 5 characters at 120 goes in as
    // 120 and 5.
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    ranges.reserve(group.occurrences.size());
    for (const auto& occurrence : group.occurrences) {
      ranges.emplace_back(occurrence.offset, occurrence.length);
    }
    markInInput_(std::move(ranges));
  }
  if (selectInInput_) {
    // front() needs a group with at least one occurrence.
    selectInInput_(group.occurrences.front().offset, group.occurrences.front().length);
  }
}

int TRepeatsTab::GroupCount() const {
  return groups_->rowCount();
}

std::int64_t TRepeatsTab::WordsInGroups() const {
  return groups_->WordsInGroups();
}
