#include "cli/CommandLine.h"
#include "cli/TerminalProgress.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    // Standard input is read only for "--names -". Asked before anything opens a file:
    // a closed one would otherwise be the next file opened.
    const bool hasInput = fcntl(STDIN_FILENO, F_GETFD) != -1;
    QCoreApplication app(argc, argv);
    QFile out;
    // Unbuffered: the writers already hand over large chunks, and a failed write
    // (a full disk, a closed pipe) is then seen at once.
    if (!out.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered))
        return rotamond::kExitWriteFailed;
    QFile in;
    if (hasInput)
        in.open(STDIN_FILENO, QIODevice::ReadOnly);
    QTextStream err(stderr);
    // A progress line is for a person watching a terminal, never for a pipe or a log.
    QFile terminal;
    std::optional<rotamond::TerminalProgress> progress;
    if (isatty(STDERR_FILENO)
        && terminal.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        progress.emplace(terminal);
        progress->standardOutputIsTerminal = isatty(STDOUT_FILENO);
    }
    const int code = rotamond::runCli(QCoreApplication::arguments().mid(1), out, err,
                                      in.isOpen() ? &in : nullptr, progress ? &*progress : nullptr);
    err.flush();
    return code;
}
