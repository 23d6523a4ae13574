#include "ui/App.h"
#include "ui/frmMain.h"

#include <QIcon>

int main(int argc, char *argv[])
{
    rotamond::App app(argc, argv);
    app.setWindowIcon(QIcon(QStringLiteral(":/info/rotamond.png")));
    app.setMainWindowFactory([] {
        auto *window = new rotamond::frmMain;
        // Closing the main window ends the program; the window goes with it.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    });
    return app.run();
}
