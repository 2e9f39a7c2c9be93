// Diagnostic lines: one whole line at a time, flushed, never shown to the user.
#pragma once

#include <QString>
#include <functional>

namespace Diagnostics {

enum class Sink { StandardOutput, StandardError, Silent };

// Writes one line (a newline is added) to the current sink and flushes. Safe from any thread.
void log(const QString &line);

// The window writes to standard output; the command line keeps its standard output for results.
void setSink(Sink sink);

// Lets tests see every line as it is written; pass nullptr to stop observing.
void setObserver(std::function<void(const QString &)> observer);

} // namespace Diagnostics
