#pragma once

#include "requirements/LeagueRequirements.h"
#include "solver/LeagueSolve.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;

namespace rotamond {

class frmMain;
struct RequirementLeague;
struct RequirementSetup;
struct SchedulePlan;

// League > Requirements... and Create Schedule for a league with requirements: the
// league's list (kept with the league file), the time the engine may take (a setting,
// written only once changed), and the run of the engine with its progress, its
// conflicts and its misses shown in the Requirements window.
class RequirementCommands : public QObject
{
    Q_OBJECT

public:
    explicit RequirementCommands(frmMain &window);

    // Opens the Requirements window; OK keeps its list (and an imported league's teams,
    // weeks and names) and its time limit.
    void mnuRequirements_Action();

    const LeagueRequirements &requirements() const { return m_requirements; }
    // Sets the list (a league opened); marks nothing unsaved.
    void showRequirements(const LeagueRequirements &requirements);
    bool hasRequirements() const { return !m_requirements.empty(); }

    // Create Schedule for a league with requirements: the engine runs on a worker with
    // its progress shown, and the schedule it finds replaces the one shown.
    void createSchedule();

    // The time limit (seconds) Create Schedule gives the engine.
    int timeLimitSeconds() const { return m_timeLimitSeconds; }
    // What the engine is given besides its time: tests set a budget of moves (then the
    // time limit is not used), a seed and the threads here.
    SolverOptions &solverOptions() { return m_options; }
    // What Create Schedule runs: solveLeague, or a test's own (one that misses on
    // purpose).
    using Solve = std::function<LeagueSolution(
        const LeagueRequirements &, const std::vector<QString> &teamNames,
        const std::vector<QString> &weekNames, const SolverOptions &)>;
    void setSolve(Solve solve) { m_solve = std::move(solve); }
    // The requirements marked in the window (a conflict, or the Musts the schedule
    // shown breaks), and why.
    const std::vector<int> &marked() const { return m_marked; }
    const QString &markNote() const { return m_markNote; }
    // The league the window's requirements speak of, as the main window holds it now.
    RequirementSetup setup() const;

signals:
    // The user changed the requirements: work the league file keeps.
    void setupChanged();

private:
    // Runs the engine for `seconds` (or, given a budget of moves, `scale` times that
    // budget) and shows what it found.
    void solveAndShow(const SchedulePlan &plan, const RequirementLeague &league, int seconds,
                      qint64 scale = 1);
    void showSchedule(const SchedulePlan &plan, const LeagueSolution &solution);
    // Opens the window with `rows` marked and `note` saying why.
    void openMarked(std::vector<int> rows, QString note);
    QString describe(int row, const RequirementLeague &league) const;

    frmMain &m_window;
    QAction *mnuRequirements = nullptr;
    LeagueRequirements m_requirements;
    int m_timeLimitSeconds;
    SolverOptions m_options;
    Solve m_solve;
    std::vector<int> m_marked;
    QString m_markNote;
};

} // namespace rotamond
