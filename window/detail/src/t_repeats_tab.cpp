#include "glossomat/detail/t_repeats_tab.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include "detail_tables.h"
#include "glossomat/detail/phrase_models.h"

using glossomat::phrases::RepeatGroup;

TRepeatsTab::TRepeatsTab(QWidget* parent) : QWidget(parent) {
  groups_ = new RepeatModel(this);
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
  connect(groupsView_, &QTableView::clicked, this,
          [this](const QModelIndex& index) { ChooseGroup(index.row()); });
  layout->addLayout(bar);
  layout->addWidget(progress_);
  layout->addWidget(groupsView_, 1);
}

TRepeatsTab::~TRepeatsTab() {
  if (worker_ != nullptr) worker_->wait();
}

void TRepeatsTab::SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis) {
  analysis_ = std::move(analysis);
  ++generation_;  // a K still being worked out is for the old text
  waiting_ = analysis_ != nullptr;
  progress_->setValue(0);
  progress_->setVisible(waiting_);
  groups_->SetGroups(analysis_, nullptr);
  emit GroupsChanged();
}

void TRepeatsTab::SetProgress(int percent) {
  progress_->setValue(percent);
}

void TRepeatsTab::SetPhrases(std::shared_ptr<const DetailPhrases> phrases) {
  waiting_ = false;
  progress_->hide();
  if (!analysis_ || !phrases) return;
  ++generation_;
  if (phrases->span != span_->value()) {
    FindWithSpan(span_->value());
    return;
  }
  // Shares the phrases' groups, which live as long as they do.
  groups_->SetGroups(analysis_,
                     std::shared_ptr<const std::vector<RepeatGroup>>(phrases, &phrases->repeats));
  emit GroupsChanged();
}

void TRepeatsTab::FindWithSpan(int span) {
  if (!analysis_ || waiting_) return;  // the span is read when the phrases come
  const int generation = ++generation_;
  busy_->show();
  if (worker_ != nullptr) worker_->wait();  // an older K's work ends first
  std::shared_ptr<const DetailAnalysis> analysis = analysis_;
  worker_ = QThread::create([this, analysis, span, generation] {
    const std::u16string_view text(reinterpret_cast<const char16_t*>(analysis->text.utf16()),
                                   static_cast<std::size_t>(analysis->text.size()));
    auto groups = std::make_shared<const std::vector<RepeatGroup>>(DetailRepeats(text, span));
    QMetaObject::invokeMethod(
        this,
        [this, analysis, groups, generation] {
          if (generation != generation_) return;
          groups_->SetGroups(analysis, groups);
          busy_->hide();
          emit GroupsChanged();
        },
        Qt::QueuedConnection);
  });
  QThread* const worker = worker_;
  worker->setParent(this);
  connect(worker, &QThread::finished, this, [this, worker] {
    if (worker_ == worker) worker_ = nullptr;
    worker->deleteLater();
  });
  worker->start();
}

void TRepeatsTab::ChooseGroup(int row) {
  if (row < 0 || row >= groups_->rowCount()) return;
  const RepeatGroup& group = groups_->GroupAt(row);
  if (markInInput_) {
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    ranges.reserve(group.occurrences.size());
    for (const auto& occurrence : group.occurrences) {
      ranges.emplace_back(occurrence.offset, occurrence.length);
    }
    markInInput_(std::move(ranges));
  }
  if (selectInInput_) {
    selectInInput_(group.occurrences.front().offset, group.occurrences.front().length);
  }
}

int TRepeatsTab::GroupCount() const {
  return groups_->rowCount();
}

std::int64_t TRepeatsTab::WordsInGroups() const {
  return groups_->WordsInGroups();
}
