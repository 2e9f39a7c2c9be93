// Where the main window goes at launch: 700 wide, centred, 50 clear above and below.
#pragma once

#include <QRect>

class QWindow;

namespace WindowPlacement {

// The frame for a screen's visible area, both in Qt's coordinates (origin at the top left, y
// growing downwards). The same arithmetic holds with the origin at the bottom left, because the
// window keeps an equal 50-point margin above and below.
QRect frameFor(const QRect &visibleArea);

// Converts between top-left and bottom-left origin for a rectangle on a screen of this height.
QRect flipped(const QRect &rect, int screenHeight);

// Applies frameFor() to the window once; does nothing without a window or a screen.
void positionMainWindow(QWindow *window);

} // namespace WindowPlacement
