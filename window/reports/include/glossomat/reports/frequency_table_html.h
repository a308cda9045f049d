// The rich flavour of the frequency list's copy: an HTML table of two
// columns, word and count, which spreadsheets paste as two columns.
#pragma once

#include <QString>

// The list's plain text (lines ending with LF) as an HTML document holding
// one table row per line.
QString FrequencyTableHtml(const QString& listText);
