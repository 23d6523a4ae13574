#include "prefs/iniClass.h"
#include "prefs/modINICheck.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(u"Rotamond"_s);
    app.setApplicationVersion(QStringLiteral(ROTAMOND_VERSION));
    app.setQuitOnLastWindowClosed(true);

    rotamond::modINICheck::CheckINILocation(u"Rotamond"_s);
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Rotamond"_s;
    QDir().mkpath(folder);
    rotamond::Module1::myINI = std::make_unique<rotamond::iniClass>(folder + u"/settings.ini"_s);

    auto *window = new rotamond::frmMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}
