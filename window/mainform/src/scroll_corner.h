// The square between an editor's two scroll bars, drawn on whole device
// pixels: at a fractional screen scale (1.5) the style's own corner loses its
// edge lines, which leaves seams where the scroll bars meet it.
#pragma once

class QAbstractScrollArea;

void SetWholePixelScrollCorner(QAbstractScrollArea* area);
