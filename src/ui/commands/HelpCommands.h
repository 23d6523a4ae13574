#pragma once

#include <QObject>

class QAction;

namespace rotamond {

class frmMain;

// The Help menu: the help pages and the about window, both modal, available at any
// time.
class HelpCommands : public QObject
{
    Q_OBJECT

public:
    // Fills the window's Help menu.
    explicit HelpCommands(frmMain &window);

    void mnuHelp_Action();
    void mnuAboutUs_Action();

private:
    frmMain &m_window;
    QAction *mnuHelp = nullptr;
    QAction *mnuAboutUs = nullptr;
};

} // namespace rotamond
