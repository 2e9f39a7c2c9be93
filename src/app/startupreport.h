// Reports the first frame and the resident memory on standard output, for the start-up benchmark.
#pragma once

class QQuickWindow;

namespace StartupReport {

// Prints "first-frame" when the window has shown its first frame, then "rss-kb <n>" a second
// later, and quits the application.
void watch(QQuickWindow *window);

} // namespace StartupReport
