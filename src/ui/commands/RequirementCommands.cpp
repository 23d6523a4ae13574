/*
 * Inserts the Requirements item into the League menu and keeps the league's requirements, the
 * solver time limit (loaded from and saved to the settings), and a list of marked requirement rows
 * with a note. The requirements window edits all of these. createSchedule checks the window's
 * request and caps its size, then solveAndShow runs the solver behind a progress dialog. The
 * result is then either reported as a reason no schedule came, shown by reopening the requirements
 * window with the conflicting or broken rows marked, or put into the grid. Changed names or
 * requirements are announced through setupChanged, and a new grid through the window's
 * scheduleCreated.
 */
#include "ui/commands/RequirementCommands.h"

#include "generator/GridFill.h"
#include "generator/ScheduleGenerator.h"
#include "platform/Dialogs.h"
#include "platform/TextNumber.h"
#include "prefs/RequirementsTimeSetting.h"
#include "prefs/iniClass.h"
#include "requirements/RobinxFile.h"
#include "ui/frmMain.h"
#include "ui/requirements/SolveDialog.h"
#include "ui/requirements/frmRequirements.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace rotamond {
namespace {

// Clamps to 0..1,000,000: an overflow or 2,000,000 gives 1,000,000, and a value of -3 gives 0.
int leadingCount(const QString &text)
{
    const TextNumber::Leading n = TextNumber::leadingInteger(text);
    return n.overflow || n.value > 1'000'000 ? 1'000'000 : int(std::max<qint64>(0, n.value));
}

} // namespace

RequirementCommands::RequirementCommands(frmMain &window)
    : m_window(window)
    , m_timeLimitSeconds(RequirementsTimeSetting::kDefaultSeconds)
{
    QMenu *menu = window.mnuLeague;
    // After Team Names, before the options: both describe the league itself.
    QAction *before = menu->actions().value(1);
    mnuRequirements = new QAction(u"&Requirements..."_s, menu);
    mnuRequirements->setObjectName(u"mnuRequirements"_s);
    menu->insertAction(before, mnuRequirements);
    // Added to the window as well, so its shortcut works wherever the focus is.
    window.addAction(mnuRequirements);
    connect(mnuRequirements, &QAction::triggered, this,
            &RequirementCommands::mnuRequirements_Action);

    // Without a settings file the default time limit stays.
    if (Module1::myINI) {
        RequirementsTimeSetting stored;
        stored.load(*Module1::myINI);
        m_timeLimitSeconds = stored.seconds;
    }
}

RequirementSetup RequirementCommands::setup() const
{
    const LeagueDocument document = m_window.leagueDocument();
    RequirementSetup s;
    s.teams = leadingCount(document.teams);
    s.weeks = leadingCount(document.weeks);
    s.names = document.names;
    s.startDay = document.startDay;
    s.offDays = document.offDays;
    return s;
}

void RequirementCommands::showRequirements(const LeagueRequirements &requirements)
{
    // Marked rows index into the old list, so the marks and their note are dropped together with
    // it.
    m_requirements = requirements;
    m_marked.clear();
    m_markNote.clear();
}

QString RequirementCommands::describe(int row, const RequirementLeague &league) const
{
    return describeRequirement(m_requirements[size_t(row)], league.teamNames, league.weekNames);
}

void RequirementCommands::mnuRequirements_Action()
{
    // Reopens with the marks left by the last solve or the last OK, so they persist until they are
    // cleared.
    openMarked(m_marked, m_markNote);
}

// The rows and note are taken by value because callers pass m_marked and m_markNote themselves,
// which this method reassigns below.
void RequirementCommands::openMarked(std::vector<int> rows, QString note)
{
    frmRequirements window(setup(), m_requirements, m_timeLimitSeconds, &m_window);
    if (!rows.empty())
        window.mark(rows, note);
    // Cancel discards everything, including a changed time limit and an import.
    if (Dialogs::instance().execModal(&window) != QDialog::Accepted)
        return;

    if (window.timeLimitSeconds() != m_timeLimitSeconds) {
        m_timeLimitSeconds = window.timeLimitSeconds();
        if (Module1::myINI) {
            RequirementsTimeSetting stored;
            stored.seconds = m_timeLimitSeconds;
            stored.save(*Module1::myINI);
        }
    }
    // An import overwrites the Teams and Weeks fields, while the names are replaced and announced
    // only when they differ.
    if (const std::optional<RequirementSetup> &imported = window.importedSetup()) {
        // An imported league brings its teams, weeks and names.
        m_window.txtNumTeams->setText(QString::number(imported->teams));
        m_window.txtNumWeeks->setText(QString::number(imported->weeks));
        if (!(imported->names == m_window.m_names)) {
            m_window.m_names = imported->names;
            emit setupChanged();
        }
    }
    // Compared before assigning, so accepting unchanged requirements emits nothing.
    const bool changed = window.requirements() != m_requirements;
    m_marked = window.marked();
    // The note is kept only while some row stays marked.
    m_markNote = m_marked.empty() ? QString() : note;
    if (changed) {
        m_requirements = window.requirements();
        emit setupChanged();
    }
}

void RequirementCommands::createSchedule()
{
    const ScheduleRequest request = m_window.request();
    const RequestCheck check = ScheduleGenerator::checkRequest(request);
    // Only a refused request is explained; any other status returns silently.
    if (!check.plan) {
        if (check.outcome.status == ScheduleOutcome::Status::Refused)
            Dialogs::instance().message(&m_window, check.outcome.message);
        return;
    }
    const SchedulePlan &plan = *check.plan;
    // Plans beyond RobinxFile's team or slot limits are refused before solving.
    if (plan.teams > RobinxFile::kMaxTeams || plan.W > RobinxFile::kMaxSlots) {
        Dialogs::instance().message(
            &m_window, u"A league with requirements holds at most %1 teams and %2 weeks."_s
                           .arg(RobinxFile::kMaxTeams)
                           .arg(RobinxFile::kMaxSlots));
        return;
    }
    // The teams and weeks come from the plan rather than the fields' text, and an undated plan
    // drops the start day.
    RequirementSetup s = setup();
    s.teams = int(plan.teams);
    s.weeks = int(plan.W);
    if (!plan.dated)
        s.startDay.reset();
    solveAndShow(plan, s.league(), m_timeLimitSeconds);
}

void RequirementCommands::solveAndShow(const SchedulePlan &plan, const RequirementLeague &league,
                                       int seconds, qint64 scale)
{
    // With iterations 0 the run is timed, so 30 s becomes 30000 ms; otherwise the move count is
    // multiplied by scale, so 5000 moves after two Try Longer answers (scale 4) becomes 20000.
    SolverOptions options = m_options;
    if (options.iterations == 0)
        options.timeLimitMs = qint64(seconds) * 1000;
    else
        options.iterations *= scale;
    LeagueSolution solution;
    // The solve writes into solution by reference, with whatever options the dialog passes, and
    // m_solve takes the place of solveLeague when it is set.
    SolveDialog progress(
        [&](const SolverOptions &given) {
            solution = m_solve
                           ? m_solve(m_requirements, league.teamNames, league.weekNames, given)
                           : solveLeague(m_requirements, league.teamNames, league.weekNames, given);
        },
        options, &m_window);
    const SolveDialog::Ending ending = progress.run();
    // A cancelled run shows nothing and leaves the marks as they were.
    if (ending == SolveDialog::Ending::Cancelled)
        return;
    if (!solution.ran) {
        Dialogs::instance().message(
            &m_window, u"The requirements do not fit the league: %1"_s.arg(solution.problem));
        return;
    }

    switch (solution.result.outcome) {
    case SolverResult::Outcome::Impossible:
        Dialogs::instance().message(
            &m_window, u"No schedule can be made for this league: %1"_s.arg(solution.problem));
        return;
    // Each conflicting row is described, the user is told, and the requirements window reopens
    // with exactly those rows marked.
    case SolverResult::Outcome::Conflict: {
        QStringList words;
        for (int row : solution.conflict)
            words << describe(row, league);
        QString text = u"These cannot all hold: %1."_s.arg(words.join(u"; "_s));
        if (!solution.result.conflictMinimal)
            text += u" (Some of them may hold with the others; the time ran out before every "
                    "one was tried.)"_s;
        Dialogs::instance().message(&m_window, text);
        m_marked = solution.conflict;
        m_markNote = u"The marked requirements cannot all hold: change or remove one of them, "
                     "or make one a Prefer."_s;
        openMarked(m_marked, m_markNote);
        return;
    }
    case SolverResult::Outcome::Feasible:
    // Both outcomes carry a best schedule, which is shown below.
    case SolverResult::Outcome::NotFound: break;
    }

    // The schedule is shown first, so the user sees it while being asked about the Musts it
    // breaks.
    showSchedule(plan, solution);
    // The Musts the schedule breaks (a Prefer missed is no news).
    std::vector<int> broken;
    for (int row : solution.missed) {
        // Rows outside the list and Prefers are skipped.
        if (row >= 0 && size_t(row) < m_requirements.size() && m_requirements[size_t(row)].must)
            broken.push_back(row);
    }
    // Marks are cleared only when no Must is broken and the score counts as feasible.
    if (broken.empty() && solution.result.score.feasible()) {
        m_marked.clear();
        m_markNote.clear();
        return;
    }

    // The best found breaks some Musts: show which, and offer more time.
    const QString count = broken.size() == 1 ? u"1 Must"_s : u"%1 Musts"_s.arg(broken.size());
    const QString stopped = ending == SolveDialog::Ending::Stopped
                                ? u"before it was stopped"_s
                                : (options.iterations > 0 ? u"within its moves"_s
                                                          : u"in %1 s"_s.arg(seconds));
    const QString note = u"The schedule shown breaks the marked requirements: no schedule "
                         "meeting every Must was found %1."_s.arg(stopped);
    m_marked = broken;
    m_markNote = note;
    // Each retry doubles the seconds and the scale, so a 30 s run offers 60 s, then 120 s.
    const QString question = u"No schedule meeting every Must was found %1. The best found, now "
                             "shown, breaks %2. Look again for %3 s?"_s.arg(stopped, count)
                                 .arg(seconds * 2);
    if (Dialogs::instance().confirm(&m_window, question, u"Try &Longer"_s)) {
        solveAndShow(plan, league, seconds * 2, scale * 2);
        return;
    }
    // A declined retry reopens the requirements window with the broken Musts marked.
    openMarked(broken, note);
}

void RequirementCommands::showSchedule(const SchedulePlan &plan, const LeagueSolution &solution)
{
    frmMain &w = m_window;
    // The rows are filled into a separate grid and then swapped into the window's grid, so the
    // window's grid changes in one step.
    SolvedRows rows = solution.rows(plan);
    ScheduleGrid made;
    fillGrid(rows, made);
    w.m_presentation = ScheduleGenerator::sizeColumns(rows.columnCount(), plan.dated,
                                                      w.SSDBGrid1->width());
    w.m_grid.swapContents(made);
    // Enabling Export also enables the output items and the Fairness Report, which follow it.
    w.cmdApply->setEnabled(true);
    w.SSDBGrid1->scrollToTop();
    w.SSDBGrid1->horizontalScrollBar()->setValue(w.SSDBGrid1->horizontalScrollBar()->minimum());
    emit w.scheduleCreated();
}

} // namespace rotamond
