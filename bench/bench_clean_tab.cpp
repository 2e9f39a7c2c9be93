// How long the window's thread is held while the Clean tab runs a preview of 200,000 items, and
// what the window weighs afterwards.
//
// A timer ticks every 5 ms on the main thread; the longest gap between two ticks is the longest
// stall the window would show. Measured while the preview streams, while its result is read and
// the details list built, and when the largest category is opened. Run by hand:
// bench_clean_tab [ITEMS]
#include "benchsupport.h"
#include "cleanviewmodel.h"
#include "diagnostics.h"
#include "moleservice.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int items = argc > 1 ? std::atoi(argv[1]) : 200000;
    Diagnostics::setSink(Diagnostics::Sink::Silent);
    QTemporaryDir dir;
    BenchSupport::writeListingCleaner(dir.path(), items);
    PlatformProfile profile = PlatformProfile::forLinux();
    profile.resourcesDir = dir.path();
    MoleService service(profile);
    CleanViewModel model;
    model.setMoleService(&service);

    BenchSupport::StallMeter meter;
    QElapsedTimer wall;
    wall.start();
    meter.start();
    model.previewButtonTapped();
    QSignalSpy done(&model, &CleanViewModel::isLoadingChanged);
    while (model.isLoading())
        done.wait(60000);
    const qint64 runStall = meter.stop();
    const double seconds = wall.elapsed() / 1000.0;

    const CleanPlan *plan = model.details()->plan();
    QElapsedTimer listing;
    listing.start();
    model.details()->setPlan(plan, QByteArray());
    const qint64 listingMs = listing.elapsed();

    meter.start();
    model.details()->toggleExpanded(0);
    QTimer::singleShot(50, &app, &QCoreApplication::quit);
    app.exec();
    const qint64 expandStall = meter.stop();

    std::printf("items: %d, preview %.2f s, rows after opening the category: %d\n", items, seconds,
                model.details()->rowCount());
    std::printf("longest main-thread stall, preview to result: %lld ms\n", qlonglong(runStall));
    std::printf("longest main-thread stall, opening the category: %lld ms\n",
                qlonglong(expandStall));
    std::printf("building the details list alone: %lld ms\n", qlonglong(listingMs));
    std::printf("peak resident memory: %.1f MB\n", BenchSupport::peakKilobytes() / 1e3);
    return 0;
}
