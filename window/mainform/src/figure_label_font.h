// The face of the fourteen figure labels. The window is drawn around Tahoma
// 8 pt; where that face is missing, the one in its place is often wider, and a
// label holding a seven-digit figure would run out of its room. So the face is
// chosen by measuring the longest texts the labels can show.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

struct FigureLabelRooms {
  int leftColumn;  // widths, in pixels, the texts of each column may take
  int rightColumn;
};

// The longest text each label can show: its prefix and a figure of seven
// digits, as the largest input gives. Label1 .. Label7 first, then the right
// column.
QStringList LongestFigureLabelTexts();

// Whether every longest text fits its column's room in `font`.
bool FigureLabelsFit(const QFont& font, FigureLabelRooms rooms);

// The first face of a preference list (Tahoma, then narrow faces of the same
// height) that is installed and fits, at 11 pixels, then at smaller sizes.
// Falls back to `windowFont` at the smallest size tried.
QFont FigureLabelFont(const QFont& windowFont, FigureLabelRooms rooms);
