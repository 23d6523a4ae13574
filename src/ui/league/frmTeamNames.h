#pragma once

#include "generator/TeamNames.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace rotamond {

class NameListEdit;

// The "Team Names" window: the league's names as a plain list, one per line (so a
// column pasted from a spreadsheet just works), an import from a text or CSV file, and
// a line saying how many teams are named. Names that more than one team has are named
// below it, and OK waits until they are told apart; a list that will change the main
// window's number of teams says so. The caller reads names() once the window is
// accepted; Cancel leaves everything as it was. The controls carry their names as
// object names, by which tests find them.
class frmTeamNames : public QDialog
{
    Q_OBJECT

public:
    // `teams` is the number of teams the main window holds now (0 for none), which a
    // list of another length replaces on OK.
    frmTeamNames(const TeamNames &names, qint64 teams, QWidget *parent = nullptr);

    // The list as it stands, with the rules of TeamNames.
    TeamNames names() const;

    // --- handlers ---
    // Asks for a file and puts its names in place of the list (Undo brings the list back).
    // A big file is read on a worker, with a progress dialog once it takes a while.
    void cmdImport_Action();
    // Accepts the list unless it has more teams than a schedule can hold, or a name
    // that more than one team has.
    void cmdOK_Action();

    // The line under the list: "12 teams named", "10 of 12 teams named" ...
    static QString countText(const TeamNames &names);

private:
    // The lines under the list, and OK, as the list stands now.
    void updateChecks();

    qint64 m_teams = 0;
    QLabel *lblNames = nullptr;
    NameListEdit *txtNames = nullptr;
    QLabel *lblCount = nullptr;
    QLabel *lblTeams = nullptr;
    QLabel *lblDuplicates = nullptr;
    QPushButton *cmdImport = nullptr;
    QCheckBox *chkHeading = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace rotamond
