// The frequency list as the list editor shows it: one line "word - count"
// per entry, in table order, each ended by CR LF. Written straight into the
// editor's store from the table's entries: a list of a million words then
// costs no string per line, no join and no block of its own.
#pragma once

#include <QtGlobal>

namespace glossomat {
class TWordFreqList;
}

// The list's length in UTF-16 code units.
qsizetype FrequencyListLength(const glossomat::TWordFreqList& table);
// Writes the list, FrequencyListLength(table) units, at `out`.
void WriteFrequencyList(const glossomat::TWordFreqList& table, char16_t* out);
