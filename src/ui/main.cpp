#include "ui/frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Rotamond"));
    app.setApplicationVersion(QStringLiteral(ROTAMOND_VERSION));
    app.setQuitOnLastWindowClosed(true);

    auto *window = new rotamond::frmMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}
