// Random scripts of edits, run on the input and on a plain string model of
// what each edit should do: the text, its length and line count, the caret
// and the selection must agree after every step.
#include <QMimeData>
#include <random>

#include "form_fixture.h"

namespace {

// The editor as a plain string: line breaks as CR LF, undo steps as whole
// texts, typing of single units in a row merged into one step.
class EditModel {
 public:
  // Positions are counted in UTF-16 units, so a line break and a surrogate pair take two each.
  QString text;
  qsizetype caret = 0;
  // The fixed end of the selection. It may lie on either side of the caret, and equals it when
  // nothing is selected.
  qsizetype anchor = 0;

  qsizetype SelectionStart() const { return std::min(caret, anchor); }
  qsizetype SelectionLength() const { return std::abs(caret - anchor); }
  // True only between the CR and the LF of one break. The bounds check lets Back and Forward pass
  // a neighbouring position without testing it first.
  bool InsideBreak(qsizetype at) const {
    return at > 0 && at < text.size() && text[at - 1] == u'\r' && text[at] == u'\n';
  }
  int LineCount() const {
    // An empty text has no lines, and a closing break opens no further one: "ab\r\n" counts 1,
    // "ab\r\ncd" counts 2.
    if (text.isEmpty()) return 0;
    return static_cast<int>(text.count(QStringLiteral("\r\n")) + (text.endsWith(u'\n') ? 0 : 1));
  }

  // The one place where an edit changes the text and records its undo step. Callers skip it when
  // nothing would change, because even an empty replacement would drop the steps that can still be
  // redone.
  void Replace(qsizetype from, qsizetype length, const QString& with, bool typing) {
    QString crLf = with;
    // Every kind of break first becomes a single LF, so an existing CR LF is not doubled when LF
    // is widened again: "a\rb" turns into "a\r\nb", four units long.
    crLf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    crLf.replace(u'\n', QStringLiteral("\r\n"));
    const QString before = text;
    const qsizetype anchorBefore = anchor;
    const qsizetype caretBefore = caret;
    text.replace(from, length, crLf);
    caret = anchor = from + crLf.size();
    // A new edit discards the undone steps. It must happen before the merge test, so that back()
    // is the last step still applied.
    steps_.resize(done_);
    // Typing joins the last step only as a pure insertion exactly where that step left the caret.
    // After "a" at 0 the step ends at 1, so "b" typed at 1 extends it and one undo removes both.
    const bool merges = typing && !sealed_ && !steps_.empty() && steps_.back().typing &&
                        length == 0 && from == steps_.back().caretAfter;
    if (merges) {
      // The text and selection from before the step stay as they were, so undo goes back to the
      // start of the whole run.
      steps_.back().after = text;
      steps_.back().caretAfter = caret;
    } else {
      steps_.push_back({before, anchorBefore, caretBefore, text, caret, typing});
    }
    done_ = steps_.size();
    // Typing leaves the step open for the next character; any other edit closes it.
    sealed_ = !typing;
  }
  // With nothing selected this inserts at the caret; with an empty string it deletes the
  // selection.
  void ReplaceSelection(const QString& with, bool typing) {
    Replace(SelectionStart(), SelectionLength(), with, typing);
  }
  void Seal() { sealed_ = true; }
  // Undo closes the step even when there is nothing to undo, so typing afterwards never extends an
  // older step. It brings back the selection with its direction as well as the text.
  void Undo() {
    sealed_ = true;
    if (done_ == 0) return;
    const Step& step = steps_[--done_];
    text = step.before;
    anchor = step.anchorBefore;
    caret = step.caretBefore;
  }
  // Redo leaves a bare caret after the edit, since no edit ends with a selection.
  void Redo() {
    sealed_ = true;
    if (done_ == steps_.size()) return;
    const Step& step = steps_[done_++];
    text = step.after;
    caret = anchor = step.caretAfter;
  }
  // One character back or forward: a line break and a surrogate pair whole.
  qsizetype Back(qsizetype at) const {
    if (at == 0) return 0;
    if (InsideBreak(at - 1) ||
        (text[at - 1].isLowSurrogate() && at > 1 && text[at - 2].isHighSurrogate()))
      return at - 2;
    return at - 1;
  }
  qsizetype Forward(qsizetype at) const {
    if (at == text.size()) return at;
    if (InsideBreak(at + 1) ||
        (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()))
      return at + 2;
    return at + 1;
  }

 private:
  // Both ends of the selection are kept from before the edit, but only a caret from after it,
  // because Replace always collapses the selection.
  struct Step {
    QString before;
    qsizetype anchorBefore;
    qsizetype caretBefore;
    QString after;
    qsizetype caretAfter;
    bool typing;
  };
  std::vector<Step> steps_;
  // The steps before this index are applied; those from it onwards wait for redo.
  std::size_t done_ = 0;
  bool sealed_ = true;
};

// The last entry is a surrogate pair of two units, so it is not counted as single-unit typing and
// gets an undo step of its own.
const QString kTyped[] = {QStringLiteral("a"), QStringLiteral("я"), QStringLiteral(" "),
                          QStringLiteral(","), QStringLiteral("\U0001F600")};
const QString kPasted[] = {QStringLiteral("x\ny"), QStringLiteral("строка\r\nещё\n"),
                           QStringLiteral("\n"), QStringLiteral("a\rb"), QStringLiteral("слово")};

class EditScriptTest : public FormTest {
 protected:
  // Sends the event with its text given explicitly, so characters that have no key code of their
  // own can be typed too.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) const {
    QTest::sendKeyEvent(QTest::Click, Input(), key, text, modifiers);
  }

  // Runs one random step on both; returns its name for the failure message.
  QString Step(std::mt19937& random, EditModel& model) const {
    const auto pick = [&random](int n) {
      return std::uniform_int_distribution<int>(0, n - 1)(random);
    };
    // Eleven equal chances: typing takes two of them, and the arrow keys take the value left to
    // the default.
    switch (pick(11)) {
      case 0:
      case 1: {
        const QString& typed = kTyped[pick(5)];
        Key(Qt::Key_unknown, {}, typed);
        model.ReplaceSelection(typed, typed.size() == 1);
        return QStringLiteral("type ") + typed;
      }
      case 2:
        Key(Qt::Key_Return);
        model.Seal();
        model.ReplaceSelection(QStringLiteral("\n"), false);
        return QStringLiteral("Enter");
      case 3: {
        Key(Qt::Key_Backspace);
        // A selection is deleted whole. Without one, Backspace at the start of the text records no
        // step, so redo stays possible.
        if (model.SelectionLength() > 0) {
          model.ReplaceSelection({}, false);
        } else if (model.caret > 0) {
          const qsizetype from = model.Back(model.caret);
          model.Replace(from, model.caret - from, {}, false);
        }
        return QStringLiteral("Backspace");
      }
      case 4: {
        Key(Qt::Key_Delete);
        if (model.SelectionLength() > 0) {
          model.ReplaceSelection({}, false);
        } else if (model.caret < model.text.size()) {
          model.Replace(model.caret, model.Forward(model.caret) - model.caret, {}, false);
        }
        return QStringLiteral("Delete");
      }
      case 5: {
        const QString& pasted = kPasted[pick(5)];
        QApplication::clipboard()->setText(pasted);
        Key(Qt::Key_V, Qt::ControlModifier);
        model.Seal();
        model.ReplaceSelection(pasted, false);
        // Breaks are made visible in the failure message: LF as "|" and CR as "<".
        return QStringLiteral("paste ") + QString(pasted).replace(u'\n', u'|').replace(u'\r', u'<');
      }
      case 6:
        Key(Qt::Key_X, Qt::ControlModifier);
        if (model.SelectionLength() > 0) model.ReplaceSelection({}, false);
        return QStringLiteral("cut");
      case 7:
        Key(Qt::Key_Z, Qt::ControlModifier);
        model.Undo();
        return QStringLiteral("undo");
      case 8:
        Key(Qt::Key_Y, Qt::ControlModifier);
        model.Redo();
        return QStringLiteral("redo");
      case 9: {
        // A position that falls between CR and LF moves back before the CR, because the model's
        // caret never stands inside a break.
        const auto at = [&] {
          qsizetype p = std::uniform_int_distribution<qsizetype>(0, model.text.size())(random);
          return model.InsideBreak(p) ? p - 1 : p;
        };
        // Neither this selection nor the arrow keys seal the model's step: typing still merges if
        // the caret has come back to where the last typing ended.
        model.anchor = at();
        model.caret = at();
        Input()->SetSelection(model.anchor, model.caret);
        return QStringLiteral("select %1-%2").arg(model.anchor).arg(model.caret);
      }
      default: {
        const bool shift = pick(2) == 1;
        const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
        const bool left = pick(2) == 1;
        Key(left ? Qt::Key_Left : Qt::Key_Right, modifiers);
        // A plain arrow collapses a selection to the side it points to without moving further:
        // with 2 to 5 selected, Left gives 2 and Right gives 5.
        if (!shift && model.SelectionLength() > 0) {
          model.caret = model.anchor =
              left ? model.SelectionStart() : model.SelectionStart() + model.SelectionLength();
        } else {
          // With Shift only the caret moves and the anchor holds, so the selection grows, shrinks
          // or turns round.
          model.caret = left ? model.Back(model.caret) : model.Forward(model.caret);
          if (!shift) model.anchor = model.caret;
        }
        return QStringLiteral("%1%2").arg(shift ? "Shift+" : "", left ? "Left" : "Right");
      }
    }
  }
};

TEST_F(EditScriptTest, RandomScriptsAgreeWithAPlainString) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    // The model starts with an empty text and no steps, so the input must also begin each seed
    // with nothing to undo.
    Input()->clear();
    Input()->setFocus();
    EditModel model;
    std::mt19937 random(seed);
    QStringList script;
    for (int step = 0; step < 250; ++step) {
      script << Step(random, model);
      // Called only when a check fails. It lists every step up to the failure, and the seed lets
      // the same script be run again.
      const auto trace = [&] {
        return ("seed " + QString::number(seed) + ": " + script.join(u", ")).toStdString();
      };
      // The checks are fatal: once the two sides differ, later steps would only repeat the first
      // disagreement.
      ASSERT_EQ(Input()->WholeText(), model.text) << trace();
      ASSERT_EQ(Input()->TextLength(), model.text.size()) << trace();
      ASSERT_EQ(Input()->LineCount(), model.LineCount()) << trace();
      ASSERT_EQ(Input()->CaretPosition(), model.caret) << trace();
      ASSERT_EQ(Input()->AnchorPosition(), model.anchor) << trace();
      ASSERT_EQ(StatusChars(), QStringLiteral(" символов %1").arg(model.text.size())) << trace();
      ASSERT_EQ(StatusLines(), QStringLiteral(" строк %1").arg(model.LineCount())) << trace();
    }
  }
}

}  // namespace
