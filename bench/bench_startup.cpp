// Start-up of the window against the smallest Qt Quick window: time from launch to the first
// frame swapped onto the screen (as each program reports it), and resident memory a second
// later, as ratios, both started from a home they have run in before (shader caches filled).
// Run on a display, e.g.
//   xvfb-run -a -s "-screen 0 1440x900x24" build/bin/bench_startup [-n ROUNDS] [-v]
// (7 rounds unless told; -v: every round's figures as well). The ratio is given of the medians
// and as the median of each round's ratio: the two programs run in turn, so a round's pair saw
// the same machine.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

struct Sample {
    double milliseconds = -1;
    long rssKilobytes = -1;
};

Sample launch(const QString &program, const QString &home)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUENVALE_REPORT_FIRST_FRAME", "1");
    // A throwaway home: nothing of the real user's is read or written.
    for (const char *name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        environment.insert(name, home + "/" + name);
    // A runtime folder of their own, not the shared fallback in /tmp.
    const QString runtime = home + "/XDG_RUNTIME_DIR";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert("XDG_RUNTIME_DIR", runtime);
    // No session bus: D-Bus would otherwise start one for each program, which costs seconds when
    // no terminal is attached, and the keychain would be the real user's.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home + "/no-bus");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // The program says when its first frame was swapped, on the same monotonic clock.
    const qint64 launched = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
    process.start(program, {});
    Sample sample;
    QByteArray pending;
    while (process.waitForReadyRead(30000)) {
        pending += process.readAllStandardOutput();
        const qsizetype frame = pending.indexOf("first-frame ");
        const qsizetype end = frame >= 0 ? pending.indexOf('\n', frame) : -1;
        if (sample.milliseconds < 0 && end > frame) {
            const qint64 swapped = pending.mid(frame + 12, end - frame - 12).toLongLong();
            sample.milliseconds = (swapped - launched) / 1e6;
        }
        const qsizetype at = pending.indexOf("rss-kb ");
        if (at >= 0 && pending.indexOf('\n', at) > at) {
            sample.rssKilobytes = pending.mid(at + 7, pending.indexOf('\n', at) - at - 7).toLong();
            break;
        }
    }
    process.waitForFinished(5000);
    return sample;
}

Sample median(QList<Sample> samples)
{
    std::sort(samples.begin(), samples.end(),
              [](auto &a, auto &b) { return a.milliseconds < b.milliseconds; });
    Sample middle = samples.at(samples.size() / 2);
    std::sort(samples.begin(), samples.end(),
              [](auto &a, auto &b) { return a.rssKilobytes < b.rssKilobytes; });
    middle.rssKilobytes = samples.at(samples.size() / 2).rssKilobytes;
    return middle;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    const QStringList arguments = app.arguments();
    const bool verbose = arguments.contains(QStringLiteral("-v"));
    const qsizetype n = arguments.indexOf(QStringLiteral("-n"));
    const int rounds =
        n > 0 && n + 1 < arguments.size() ? std::max(1, arguments.at(n + 1).toInt()) : 7;
    QList<Sample> minimal, quenvale;
    QList<double> ratios;
    // One home for every round: a first start compiles every shader, which would measure the
    // graphics driver rather than either program.
    QTemporaryDir home;
    for (int round = 0; round < rounds + 1; ++round) {
        const Sample a = launch(dir + "/bench_minimal_window", home.path());
        const Sample b = launch(dir + "/quenvale", home.path());
        if (a.milliseconds < 0 || b.milliseconds < 0) {
            std::fprintf(stderr, "a window showed no frame: is there a display?\n");
            return 1;
        }
        if (round == 0)
            continue; // warms the home and the disk cache for both
        if (verbose)
            std::printf("round %d: minimal window %.0f ms, Quenvale %.0f ms\n", round,
                        a.milliseconds, b.milliseconds);
        minimal << a;
        quenvale << b;
        ratios << b.milliseconds / a.milliseconds;
    }
    const Sample m = median(minimal), q = median(quenvale);
    std::sort(ratios.begin(), ratios.end());
    std::printf("first frame: minimal window %.0f ms, Quenvale %.0f ms -> %.2fx (median of %d); "
                "pair by pair %.2fx\n",
                m.milliseconds, q.milliseconds, q.milliseconds / m.milliseconds, rounds,
                ratios.at(ratios.size() / 2));
    std::printf("resident memory: minimal window %ld KB, Quenvale %ld KB -> %.2fx\n",
                m.rssKilobytes, q.rssKilobytes, double(q.rssKilobytes) / double(m.rssKilobytes));
    return 0;
}
