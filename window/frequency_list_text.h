// The frequency list as the list editor shows it: one line "word - count"
// per entry, in table order, each ended by CR LF.
#pragma once

#include <QString>

namespace glossomat {
class TWordFreqList;
}

// Built in one block sized beforehand, straight from the table's entries:
// a list of a million words costs one allocation, not two a line and a join.
QString FrequencyListText(const glossomat::TWordFreqList& table);
