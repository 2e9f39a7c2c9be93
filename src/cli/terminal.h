// What every command of quenvale-cli writes and asks the same way: whole texts flushed at once,
// a yes/no question on the terminal, a failure as text or as {"error": ...}.
#pragma once

#include <QString>
#include <cstdio>

namespace Terminal {

void printTo(FILE *stream, const QString &text);
// Asks on standard error and reads one line of standard input; only "y" or "yes" agree.
bool confirm(const QString &question);
// With json, the failure is a JSON object on standard output (a script reads it there);
// otherwise a line on standard error. Gives status back.
int fail(bool json, const QString &message, int status);

} // namespace Terminal
