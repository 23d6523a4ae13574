#pragma once

#include "generator/LeagueOptions.h"
#include "requirements/LeagueRequirements.h"

#include <QObject>

#include <functional>

class QAction;

namespace rotamond {

class frmMain;

// The League menu: the team names, the two options the next schedule is made with, and
// the fairness report of the schedule on screen. The names are the window's; the
// options are the menu's check marks.
class LeagueMenuCommands : public QObject
{
    Q_OBJECT

public:
    // Fills the window's League menu.
    explicit LeagueMenuCommands(frmMain &window);

    // Shows the Team Names window; on OK the names are kept and saved, and a list of n
    // teams makes n the number of teams.
    void mnuTeamNames_Action();
    // The two options: saved as soon as the user turns one on or off.
    void mnuHomeAway_Action();
    void mnuBalanceSlots_Action();
    void mnuFairnessReport_Action();
    // The Fairness Report follows the Export button.
    void EnableMenuItems();
    // Where the Fairness Report finds the league's requirements, whose part it shows
    // (selecting one marks its cells in the grid); without a source it shows none.
    void setRequirementsSource(std::function<LeagueRequirements()> source)
    {
        m_requirements = std::move(source);
    }

    LeagueOptions options() const;
    // Sets the check marks; writes nothing.
    void showOptions(const LeagueOptions &options);
    // The options and the team names, from the settings.
    void loadLeague();

signals:
    // The user changed the names or an option, or the schedule on screen took new
    // names: work that only a league file keeps.
    void setupChanged();

private:
    void saveLeagueOptions();
    // The schedule on screen takes the team names now kept, when it is a schedule of
    // the number of teams the window now holds: a name is only a label.
    void relabelSchedule();

    frmMain &m_window;
    QAction *mnuTeamNames = nullptr;
    QAction *mnuHomeAway = nullptr;
    QAction *mnuBalanceSlots = nullptr;
    QAction *mnuFairnessReport = nullptr;
    std::function<LeagueRequirements()> m_requirements;
};

} // namespace rotamond
