/*
 * Keeps undo and redo as one list of steps split at done_: steps before it are applied and can be
 * undone, steps from it on can be redone. Undo and Redo move that boundary by one and trade text
 * with the store, so a step holds only the text that is out of the store at the moment. Both also
 * seal the last step, so that later typing starts a new one.
 */
#include "glossomat/textstore/edit_history.h"

namespace glossomat::textstore {

void EditHistory::Record(Edit edit, Selection before, bool typing) {
  steps_.resize(done_);
  if (typing && !sealed_ && !steps_.empty()) {
    Step& last = steps_.back();
    // Typing joins the last step only where its insertion ends: "a" at 5, then "b" at 6, make one
    // step of length 2 that a single undo takes out.
    if (last.typing && edit.removed.empty() &&
        edit.position == last.position + last.insertedLength) {
      last.insertedLength += edit.insertedLength;
      return;
    }
  }
  const std::size_t removedLength = edit.removed.size();
  steps_.push_back({edit.position,
                    std::move(edit.removed),
                    {},
                    removedLength,
                    edit.insertedLength,
                    before,
                    typing});
  done_ = steps_.size();
  sealed_ = !typing;
}

std::optional<Selection> EditHistory::Undo(TextStore& store, Change* changed) {
  sealed_ = true;
  if (!CanUndo()) return std::nullopt;
  Step& step = steps_[--done_];
  Edit undone = store.Replace(step.position, step.insertedLength, step.removed);
  step.inserted = std::move(undone.removed);
  // Gives the memory back; removedLength stays behind to tell Redo how much to take out.
  std::u16string().swap(step.removed);
  if (changed != nullptr) *changed = {undone.position, undone.insertedLength};
  return step.before;
}

std::optional<Selection> EditHistory::Redo(TextStore& store, Change* changed) {
  sealed_ = true;
  if (!CanRedo()) return std::nullopt;
  Step& step = steps_[done_++];
  Edit redone = store.Replace(step.position, step.removedLength, step.inserted);
  step.removed = std::move(redone.removed);
  std::u16string().swap(step.inserted);
  if (changed != nullptr) *changed = {redone.position, redone.insertedLength};
  const std::size_t caret = step.position + step.insertedLength;
  return Selection{caret, caret};
}

void EditHistory::Clear() {
  std::vector<Step>().swap(steps_);
  done_ = 0;
  sealed_ = true;
}

}  // namespace glossomat::textstore
