// Where the main window goes at launch, and how its frame is kept for the next one.
#include "windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <memory>

namespace WindowPlacement {

namespace {

// A move or a resize by hand comes as a stream of changes: the frame is saved once it rests.
constexpr int settleMilliseconds = 500;

qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

// How far apart two rectangles are, along the axis where they are furthest apart; 0 when they
// touch or overlap.
qint64 gap(const QRect &a, const QRect &b)
{
    const qint64 across =
        std::max<qint64>({0, qint64(b.left()) - a.right(), qint64(a.left()) - b.right()});
    const qint64 down =
        std::max<qint64>({0, qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()});
    return std::max(across, down);
}

// The visible areas of the screens there are now, the primary screen's first.
QList<QRect> visibleAreas()
{
    QList<QRect> areas;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    }
    return areas;
}

// The title bar and borders the last run saw around the content; none when what was saved does
// not describe a frame around its content.
QMargins savedDecoration(const QRect &frame, const QRect &content)
{
    if (!frame.contains(content))
        return {};
    return {content.left() - frame.left(), content.top() - frame.top(),
            frame.right() - content.right(), frame.bottom() - content.bottom()};
}

void resizeWithin(QWindow *window, const QRect &frame, const QMargins &margins)
{
    window->resize(
        std::max(frame.width() - margins.left() - margins.right(), window->minimumWidth()),
        std::max(frame.height() - margins.top() - margins.bottom(), window->minimumHeight()));
}

// The frame includes the title bar and borders, while resize() sets the content's size. Before
// the window manager has put its decoration around the window there are no margins to read yet;
// those of the last run stand in for them, so a window does not grow by a title bar a launch.
// Without either (a first run), the content is sized once more as soon as the decoration is
// there: the window moves as the manager puts it on, and its margins can be read from then on.
void applyFrame(QWindow *window, const QRect &frame, QMargins margins)
{
    if (!window->frameMargins().isNull())
        margins = window->frameMargins();
    resizeWithin(window, frame, margins);
    window->setFramePosition(frame.topLeft());
    if (!margins.isNull())
        return;
    auto decorated = std::make_shared<QMetaObject::Connection>();
    const auto again = [window, frame, decorated] {
        if (window->frameMargins().isNull())
            return;
        QObject::disconnect(*decorated);
        resizeWithin(window, frame, window->frameMargins());
        window->setFramePosition(frame.topLeft());
    };
    *decorated = QObject::connect(window, &QWindow::yChanged, window, again);
}

void saveFrame(QWindow *window)
{
    // A maximised or full-screen window keeps the frame it had before for the next run.
    if (window->windowStates() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    QSettings settings;
    settings.setValue(QLatin1String(frameKey), window->frameGeometry());
    settings.setValue(QLatin1String(contentKey), window->geometry());
}

void rememberFrame(QWindow *window)
{
    auto *settle = new QTimer(window);
    settle->setSingleShot(true);
    settle->setInterval(settleMilliseconds);
    QObject::connect(settle, &QTimer::timeout, window, [window] { saveFrame(window); });
    for (auto changed :
         {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        QObject::connect(window, changed, settle, qOverload<>(&QTimer::start));
    // Closing does not wait for the frame to rest, nor for the window system to report a change
    // it has made already.
    QObject::connect(window, &QWindow::visibleChanged, settle, [window, settle](bool visible) {
        if (visible)
            return;
        settle->stop();
        saveFrame(window);
    });
}

} // namespace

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

QRect restoredFrame(const QRect &saved, const QList<QRect> &visibleAreas)
{
    if (saved.isEmpty())
        return {};
    // The area it overlaps most; over none, the nearest (a screen unplugged since, a frame
    // dragged far off).
    const QRect *best = nullptr;
    qint64 bestOverlap = 0;
    qint64 bestGap = std::numeric_limits<qint64>::max();
    for (const QRect &area : visibleAreas) {
        if (area.isEmpty())
            continue;
        const qint64 covered = overlap(saved, area);
        const qint64 distance = covered > 0 ? 0 : gap(saved, area);
        if (!best || covered > bestOverlap || (bestOverlap == 0 && distance < bestGap)) {
            best = &area;
            bestOverlap = covered;
            bestGap = distance;
        }
    }
    if (!best)
        return {};
    const QRect &area = *best;
    const int width = std::min(saved.width(), area.width());
    const int height = std::min(saved.height(), area.height());
    return {std::clamp(saved.x(), area.left(), area.left() + area.width() - width),
            std::clamp(saved.y(), area.top(), area.top() + area.height() - height), width, height};
}

void positionMainWindow(QWindow *window)
{
    if (!window || !window->screen())
        return;
    applyFrame(window, frameFor(window->screen()->availableGeometry()), {});
}

void placeMainWindow(QWindow *window)
{
    if (!window)
        return;
    const QSettings settings;
    const QRect saved = settings.value(QLatin1String(frameKey)).toRect();
    const QRect restored = restoredFrame(saved, visibleAreas());
    if (restored.isEmpty())
        positionMainWindow(window);
    else
        applyFrame(window, restored,
                   savedDecoration(saved, settings.value(QLatin1String(contentKey)).toRect()));
    rememberFrame(window);
}

} // namespace WindowPlacement
