#pragma once

#include <QStringList>

class QIODevice;
class QTextStream;

namespace rotamond {

class TerminalProgress;

// Exit codes of rotamond-cli.
enum CliExit {
    kExitOk = 0,
    kExitWriteFailed = 1, // the schedule could not be written
    kExitUsage = 2,       // bad usage or a bad value; nothing was written
    kExitNotFound = 3,    // --requirements: no schedule meeting every hard constraint was
                          // found in the time given (the best found was written); a
                          // change's --repair: no repair found in time (nothing saved)
    kExitConflict = 4,    // --requirements: the hard constraints were proven to conflict
                          // (a change's --repair: no repair exists)
    kExitBreaks = 5,      // a change breaks what the league holds to; nothing was saved
};

// Runs rotamond-cli with `arguments` (without the program name): builds the schedule
// the main window would build from the same values and writes it to `out`, or to the
// file named by --output. Problems go to `err` as one line starting "rotamond-cli: ".
// The default locale is set for the run and restored afterwards. `in` is standard input,
// read for "--names -" (none: that option is refused). `progress`, given when standard
// error is a terminal, shows how far the output has come unless --quiet says not to.
int runCli(const QStringList &arguments, QIODevice &out, QTextStream &err, QIODevice *in = nullptr,
           TerminalProgress *progress = nullptr);

// `text` with its control characters written as escapes (\e, \n, \x07, \x9b), so that
// quoting an argument can never act on the terminal.
QString escapeControls(const QString &text);

} // namespace rotamond
