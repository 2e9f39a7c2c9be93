// Diagnostic lines: whole lines, in order, buffered per burst, never shown to the user.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>

namespace Diagnostics {

enum class Sink { StandardOutput, StandardError, Silent };

// Writes one line (a newline is added). Safe from any thread. Lines reach the sink whole and in
// order, a burst at a time: a short moment after the last one, at once past a size, and always
// before the process exits, dies of a signal or reports a Qt fatal message. An observer sees
// each line at once.
void log(const QString &line);
// The same for a line that is UTF-8 already; spares the decoding when only the sink listens.
void logUtf8(QByteArrayView line);

// False when nothing would see a line (silent sink, no observer): callers can skip building it.
bool enabled();

// Writes every line logged so far to the sink before it returns.
void flush();

// Standard error unless told otherwise: standard output is for what a program was asked for (the
// window's start-up report, the command line's results).
// Lines logged before the change go to the old sink first.
void setSink(Sink sink);

// Lets tests see every line as it is written; pass nullptr to stop observing.
void setObserver(std::function<void(const QString &)> observer);

} // namespace Diagnostics
