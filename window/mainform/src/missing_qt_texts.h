// The few Qt texts that Qt's Russian catalogue (Debian's qtbase_ru) leaves
// in English, in Russian: a catalogue of our own, asked before Qt's.
#pragma once

#include <QTranslator>

class MissingQtTexts : public QTranslator {
  Q_OBJECT

 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override;
  bool isEmpty() const override { return false; }
};
