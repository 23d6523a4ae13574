#include "ui/App.h"
#include "ui/commands/LeagueFileCommands.h"
#include "ui/frmMain.h"

#include <QIcon>

int main(int argc, char *argv[])
{
    rotamond::App app(argc, argv);
    app.setWindowIcon(QIcon(QStringLiteral(":/info/rotamond.png")));
    // `rotamond FILE` opens a league file (Qt's own options are already taken out).
    const QString leagueFile = app.arguments().value(1);
    app.setMainWindowFactory([leagueFile] {
        auto *window = new rotamond::frmMain;
        // Closing the main window ends the program; the window goes with it.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        // A file that cannot be opened is reported over the window, which then shows
        // what it shows on any start.
        if (!leagueFile.isEmpty())
            window->leagueFiles().openLeague(leagueFile);
    });
    return app.run();
}
