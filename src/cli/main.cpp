#include "cli/CommandLine.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QFile out;
    // Unbuffered: the writers already hand over large chunks, and a failed write
    // (a full disk, a closed pipe) is then seen at once.
    if (!out.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered))
        return rotamond::kExitWriteFailed;
    QTextStream err(stderr);
    const int code = rotamond::runCli(QCoreApplication::arguments().mid(1), out, err);
    err.flush();
    return code;
}
