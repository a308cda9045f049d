// «Копировать» of a long table of the «Подробный анализ» window: the text
// is made on a thread of its own and put on the clipboard on the window's
// thread once ready (the 248 k words' text and HTML took a third of a
// second to make, the 438 k phrases' half a second, all that time the
// window not answering). A copy asked for while one is under way replaces
// it: only the latest reaches the clipboard.
#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

class TableCopier : public QObject {
  Q_OBJECT

 public:
  // What a copy puts on the clipboard.
  struct Texts {
    QString plain;
    QString html;
  };
  // Makes the texts, on the copying thread: it must own what it reads.
  using Maker = std::function<Texts()>;

  explicit TableCopier(QObject* parent = nullptr);
  // Drops a copy under way and waits for its thread.
  ~TableCopier() override;

  // Starts `make` and returns at once.
  void Copy(Maker make);
  // From the start of a copy until the clipboard holds the latest one.
  bool IsCopying() const { return copying_; }
  // Lets events run until the clipboard holds the copy under way (for
  // callers that must read it, as tests do).
  void WaitForEnd();

 signals:
  // The clipboard holds the latest copy.
  void Copied();

 private:
  QThreadPool pool_;  // one thread: copies one after another
  // The latest copy asked for: one asked for before it is dropped, and not
  // begun if it waits for the thread still.
  std::shared_ptr<std::atomic<int>> latest_ = std::make_shared<std::atomic<int>>(0);
  bool copying_ = false;
};
