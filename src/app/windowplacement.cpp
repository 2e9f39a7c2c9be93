// Where the main window goes at launch: 700 wide, centred, 50 clear above and below.
#include "windowplacement.h"

#include <QScreen>
#include <QWindow>

namespace WindowPlacement {

QRect frameFor(const QRect &visibleArea)
{
    const int width = 700;
    const int x = visibleArea.x() + int((visibleArea.width() - width) * 0.5);
    return {x, visibleArea.y() + 50, width, visibleArea.height() - 100};
}

QRect flipped(const QRect &rect, int screenHeight)
{
    return {rect.x(), screenHeight - rect.y() - rect.height(), rect.width(), rect.height()};
}

void positionMainWindow(QWindow *window)
{
    if (!window || !window->screen())
        return;
    // The frame includes the title bar and borders, while resize() sets the content's size.
    const QRect frame = frameFor(window->screen()->availableGeometry());
    const QMargins margins = window->frameMargins();
    window->resize(
        frame.width() - margins.left() - margins.right(),
        std::max(frame.height() - margins.top() - margins.bottom(), window->minimumHeight()));
    window->setFramePosition(frame.topLeft());
}

} // namespace WindowPlacement
