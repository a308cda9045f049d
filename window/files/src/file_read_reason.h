// Why a file did not come into the input, in the window's language.
#pragma once

#include <QString>

#include "glossomat/textfile/text_file.h"

// The reason after «Файл «…» не открыт: », such as «это не текст: байт 0x89
// в позиции 0 не может начинать символ UTF-8» or «файл слишком длинный: …».
// `limit`: the input's length limit.
QString FileReadReason(const glossomat::textfile::ReadProblem& problem, qint64 limit);
