#pragma once

#include "report/FairnessReport.h"
#include "report/RowsSchedule.h"
#include "report/ScheduleMeasures.h"
#include "requirements/LeagueRequirements.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace rotamond {

// How a schedule meets one of the league's requirements.
struct RequirementOutcome
{
    QString text;        // in the organiser's words (describeRequirement)
    bool must = true;    // Must, or Prefer
    int weight = 0;      // a Prefer's weight per unit missed
    bool met = true;     // every constraint it became holds
    qint64 missedBy = 0; // the units it is missed by, summed over its constraints
    QStringList why;     // the evaluator's sentence for each constraint missed
    // The games that miss it (none when met), then the other games of the weeks and
    // teams it names: what the window marks in the grid.
    std::vector<Game> offending;
    std::vector<Game> named;

    QString strength() const;   // "Must", or "Prefer (weight 5)"
    QString resultText() const; // "met", or "missed by 2"
};

// The Requirements part of the Fairness Report: every requirement of the league met or
// missed, and by how much, measured by the requirements' evaluator on the schedule read
// back from its rows; and two measures of the schedule (carry-over effect, home-game
// difference) for the summary.
class RequirementsReport
{
public:
    // `teamNames` and `weekNames` word the requirements, one per team and week of
    // `schedule`.
    RequirementsReport(const LeagueRequirements &requirements, const RowsSchedule &schedule,
                       const std::vector<QString> &teamNames,
                       const std::vector<QString> &weekNames);

    // Empty when the requirements were measured; else why not (they do not fit the
    // schedule's league).
    const QString &problem() const { return m_problem; }
    const std::vector<RequirementOutcome> &outcomes() const { return m_outcomes; }
    const RowsSchedule &schedule() const { return m_schedule; }

    // "all 12 met", or "3 of 12 missed (1 Must, 2 Prefers)".
    QString verdict() const;
    // The summary's lines: Requirements, Carry-over effect, Home-game difference.
    QList<FairnessMeasure> measures() const;
    // One line per requirement: "Must | Lions cannot play on week 3 | met".
    QStringList lines() const;

    // The names the requirements word a schedule's teams and weeks by: its team names
    // (empty for a team without one) and its weeks' dates (empty when undated).
    static std::vector<QString> teamNamesOf(const TeamNames &names, int teams);
    static std::vector<QString> weekNamesOf(const RowsSchedule &schedule);

private:
    RowsSchedule m_schedule;
    QString m_problem;
    std::vector<RequirementOutcome> m_outcomes;
    CarryOverEffect m_carryOver;
    HomeDifference m_homeDifference;
    std::vector<QString> m_weekNames;
};

} // namespace rotamond
