// Rewrites one big value of a settings file over and over, until it is killed.
#include "prefs/iniClass.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    rotamond::iniClass ini(args[1]);
    const qsizetype size = args[2].toLongLong();
    for (int round = 0;; ++round)
        ini.SetPreference(QStringLiteral("S"), QStringLiteral("Big"),
                          QString(size, round % 2 ? u'a' : u'b'));
}
