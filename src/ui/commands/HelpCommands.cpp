/*
 * Adds Help and About items to the window's Help menu and opens the matching window modally over
 * the main window when either is chosen.
 */
#include "ui/commands/HelpCommands.h"

#include "platform/Dialogs.h"
#include "ui/frmMain.h"
#include "ui/info/frmAbout.h"
#include "ui/info/frmHelp.h"

#include <QAction>
#include <QMenu>

namespace rotamond {

HelpCommands::HelpCommands(frmMain &window)
    : m_window(window)
{
    QMenu *menu = window.mnuHelpMain;
    mnuHelp = menu->addAction(QStringLiteral("Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuAboutUs = menu->addAction(QStringLiteral("About"));
    mnuAboutUs->setObjectName(QStringLiteral("mnuAboutUs"));
    // With this role, Qt may move the item into the application menu on platforms that keep one,
    // such as macOS.
    mnuAboutUs->setMenuRole(QAction::AboutRole);

    // Menu shortcuts must work while the focus is anywhere in the window.
    window.addActions({mnuHelp, mnuAboutUs});

    connect(mnuHelp, &QAction::triggered, this, &HelpCommands::mnuHelp_Action);
    connect(mnuAboutUs, &QAction::triggered, this, &HelpCommands::mnuAboutUs_Action);
}

void HelpCommands::mnuHelp_Action()
{
    // The dialog lives on the stack, so it must be shown modally: it is destroyed as soon as
    // execModal returns.
    frmHelp help(&m_window);
    Dialogs::instance().execModal(&help);
}

void HelpCommands::mnuAboutUs_Action()
{
    frmAbout about(&m_window);
    Dialogs::instance().execModal(&about);
}

} // namespace rotamond
