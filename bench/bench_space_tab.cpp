// How long the window's thread is held while the Space tab scans a tree, lays out its map and
// opens the largest folder, and what the tab weighs afterwards.
//
// A timer ticks every 5 ms on the main thread (as the window's would); the longest gap between
// two ticks is the longest stall the window would show. Run by hand: bench_space_tab FOLDER
// (bench/bench_space.sh builds trees of 200,000 and 1,000,000 files).
#include "benchsupport.h"
#include "diagnostics.h"
#include "spaceviewmodel.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTimer>
#include <QVariantMap>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_space_tab FOLDER\n");
        return 2;
    }
    Diagnostics::setSink(Diagnostics::Sink::Silent);
    SpaceViewModel model;
    model.setRootPath(QString::fromLocal8Bit(argv[1]));
    model.setMapSize(720, 420);

    BenchSupport::StallMeter meter;
    QElapsedTimer wall;
    wall.start();
    meter.start();
    QSignalSpy ended(&model, &SpaceViewModel::scanEnded);
    model.scan();
    while (ended.isEmpty())
        ended.wait(600000);
    // The map and the list are built as the tree arrives; a moment more lets any queued work run.
    QTimer::singleShot(50, &app, &QCoreApplication::quit);
    app.exec();
    const qint64 scanStall = meter.stop();
    const double seconds = wall.elapsed() / 1000.0;
    if (!model.hasTree()) {
        std::fprintf(stderr, "the scan failed: %s\n", qPrintable(model.errorMessage()));
        return 1;
    }

    // The largest folder tile, opened as a click would.
    int largest = -1;
    for (const QVariant &tile : model.tiles()) {
        const QVariantMap entry = tile.toMap();
        if (entry.value(QStringLiteral("zoomable")).toBool()) {
            largest = entry.value(QStringLiteral("index")).toInt();
            break;
        }
    }
    meter.start();
    if (largest >= 0)
        model.zoomInto(largest);
    QTimer::singleShot(50, &app, &QCoreApplication::quit);
    app.exec();
    const qint64 zoomStall = meter.stop();

    std::printf("%s: %s, scan %.2f s, %lld tiles\n", argv[1], qPrintable(model.progressText()),
                seconds, qlonglong(model.tiles().size()));
    std::printf("longest main-thread stall, scan to map: %lld ms\n", qlonglong(scanStall));
    std::printf("longest main-thread stall, opening the largest folder: %lld ms\n",
                qlonglong(zoomStall));
    std::printf("peak resident memory: %.1f MB\n", BenchSupport::peakKilobytes() / 1e3);
    return 0;
}
