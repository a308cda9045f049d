// Undo and redo as records of edits: each step keeps the units it removed
// while it is done and the units it inserted while it is undone, never a
// copy of the whole text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "glossomat/textstore/text_store.h"

namespace glossomat::textstore {

// A selection as the caret and the other end; equal when nothing is selected.
struct Selection {
  std::size_t anchor = 0;
  std::size_t caret = 0;
};

// Where an undo or redo changed the text: from `position`, `insertedLength`
// units came in place of what went; a view redraws from there.
struct Change {
  std::size_t position = 0;
  std::size_t insertedLength = 0;
};

class EditHistory {
 public:
  // Records a done edit with the selection before it. Typing goes on in the
  // same step as long as each edit inserts right after the last one without
  // removing anything. Forgets the steps that were undone.
  void Record(Edit edit, Selection before, bool typing);
  // Ends the running step of typing: the next edit starts a step of its own.
  void Seal() { sealed_ = true; }

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  // Takes the last step back in the store; returns the selection it had
  // before, or nothing when there is no step. `changed`, when given, learns
  // where the text changed.
  std::optional<Selection> Undo(TextStore& store, Change* changed = nullptr);
  // Does the next undone step again; returns the caret after it.
  std::optional<Selection> Redo(TextStore& store, Change* changed = nullptr);
  void Clear();

 private:
  struct Step {
    std::size_t position;
    std::u16string removed;   // while done
    std::u16string inserted;  // while undone
    std::size_t removedLength;
    std::size_t insertedLength;
    Selection before;
    bool typing;
  };

  std::vector<Step> steps_;
  std::size_t done_ = 0;  // steps_[0, done_) are done
  bool sealed_ = true;
};

}  // namespace glossomat::textstore
