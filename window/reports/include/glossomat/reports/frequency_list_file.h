// Saves the frequency list as a table file for spreadsheets: an Excel
// workbook, CSV with ";" (what a Russian-locale Excel reads as columns), CSV
// with ",", or TSV.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>

#include "glossomat/reports/frequency_rows.h"

enum class TableFormat { kXlsx, kCsvSemicolon, kCsvComma, kTsv };

// The format a file gets: its name's extension decides between workbook, CSV
// and TSV (case ignored); the format chosen in the dialog decides the rest, the
// separator of a ".csv" file among them. A name with no known extension gets
// the chosen format.
TableFormat TableFormatOf(const QString& fileName, TableFormat chosen);

// The bytes of a text format. CSV: a UTF-8 byte order mark (spreadsheet
// programs read UTF-8 as a legacy code page without it), the header
// "слово", "количество", fields quoted as RFC 4180 says, lines ending with
// CR LF. TSV: the header "word\tcount", UTF-8 without a mark, LF line ends, as
// glossomat-cli's --format tsv writes; a tab or line break inside a field
// becomes a space, since TSV has no quoting. In both, a word that a
// spreadsheet would take for a formula (one starting with "=", "+", "-" or
// "@", which only an edit of the list can bring) gets a leading apostrophe.
QByteArray TableTextBytes(const QList<FrequencyRow>& rows, TableFormat format);

// How a save run on a thread of its own is stopped and tells how far it has
// come: `stop` is looked at between rows, `progress` gets 0..100.
struct SaveControl {
  const std::atomic<bool>* stop = nullptr;
  std::function<void(int percent)> progress;

  bool Stopped() const { return stop != nullptr && stop->load(std::memory_order_relaxed); }
  void Report(int percent) const {
    if (progress) progress(percent);
  }
};

// Writes the rows to a temporary file beside fileName, syncs it and renames
// it into place (see FileIntoPlace), so a failed save never leaves half a
// file and a save reported done is on the disk. Returns an empty string on
// success, otherwise the reason in Russian. A save stopped through `control`
// removes its temporary file and leaves the old one as it was.
QString SaveTableFile(const QString& fileName, const QList<FrequencyRow>& rows, TableFormat format,
                      const SaveControl& control = {});
