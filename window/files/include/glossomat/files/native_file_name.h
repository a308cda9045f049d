// File names as the file system gives them, which need not be UTF-8, carried
// in a QString without loss: each byte that is not part of valid UTF-8
// becomes a lone low surrogate U+DC80..U+DCFF, which no decoded name holds,
// and turns back into that byte when the file is opened.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

QString FileNameFromNative(const QByteArray& bytes);
QByteArray NativeFileName(const QString& name);
// The name as the user is shown it: a byte that is not UTF-8 as U+FFFD.
QString DisplayedFileName(const QString& name);
// The file names among the program's arguments, taken from argv as given
// (after QApplication took its own options out): every argument that is not
// an option, and every one after "--".
QStringList FileArguments(int argc, char** argv);
