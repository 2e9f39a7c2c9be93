// Where the main window goes at launch: where the person left it last time, kept on the screens
// there are now; on a first run 700 wide, centred, 50 clear above and below.
#pragma once

#include <QList>
#include <QRect>

class QWindow;

namespace WindowPlacement {

// The settings keys of the last frame (title bar and borders included) and of the content inside
// it; the difference between the two is the frame's decoration.
inline constexpr const char *frameKey = "windowFrame";
inline constexpr const char *contentKey = "windowGeometry";

// The frame for a screen's visible area, both in Qt's coordinates (origin at the top left, y
// growing downwards). The same arithmetic holds with the origin at the bottom left, because the
// window keeps an equal 50-point margin above and below.
QRect frameFor(const QRect &visibleArea);

// Converts between top-left and bottom-left origin for a rectangle on a screen of this height.
QRect flipped(const QRect &rect, int screenHeight);

// A saved frame brought back onto the screens' visible areas (the primary screen's first): on
// the area it overlaps most, or the nearest when it overlaps none, shrunk to fit that area and
// moved inside it. An empty frame stays empty, and so does anything without an area to go to.
QRect restoredFrame(const QRect &saved, const QList<QRect> &visibleAreas);

// Applies frameFor() to the window once; does nothing without a window or a screen.
void positionMainWindow(QWindow *window);

// Brings back the frame saved by an earlier run (see restoredFrame), or places the window as
// positionMainWindow() does when there is none; from then on saves the frame whenever it settles
// after a move or a resize, and when the window closes.
void placeMainWindow(QWindow *window);

} // namespace WindowPlacement
