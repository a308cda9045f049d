// A dotted frame inside the focused button, drawn by any style, so that the
// keyboard's place is plain to see however the focus got there.
#pragma once

class QPushButton;

void ShowFocusFrame(QPushButton* button);
