/*
 * Moves league requirements to and from RobinX instance files through RobinxFile. Export converts
 * with toInstance, names each unnamed week "Week N" counting from 1, and writes the instance
 * bytes. Import reads either bytes or a path; leagueOf then copies the team and slot names,
 * converts the constraints with fromInstance and adds a warning for each part of the file the
 * league does not keep. On a failed read, either import path passes the reader's message out
 * through `why`.
 */
#include "league/LeagueRobinx.h"

#include "requirements/RobinxFile.h"

namespace rotamond {
namespace {

// Compares the file with the requirementShape its team and slot counts give. A phased file always
// warns. A differing round-robin count warns, for instance a file with 2 round robins where the
// shape gives 1 says "twice" then "once". Only when the counts agree does a non-compact file whose
// shape is compact get its own warning.
RobinxLeague leagueOf(const Requirements &instance)
{
    RobinxLeague league;
    league.teamNames = instance.teamNames;
    league.weekNames = instance.slotNames;
    league.requirements = fromInstance(instance);
    const RequirementShape shape = requirementShape(instance.teamCount(), instance.slotCount());
    if (instance.phaseApplies()) {
        league.warnings.push_back(
            QStringLiteral("The file has each pair meet once in each half of the season; the "
                           "league does not keep that rule."));
    }
    if (shape.roundRobins != instance.roundRobins) {
        league.warnings.push_back(
            QStringLiteral("The file's teams meet %1; in %2 weeks the league's teams meet %3.")
                .arg(instance.roundRobins == 1 ? QStringLiteral("once") : QStringLiteral("twice"))
                .arg(instance.slotCount())
                .arg(shape.roundRobins == 1 ? QStringLiteral("once") : QStringLiteral("twice")));
    } else if (!instance.compact && shape.compact) {
        league.warnings.push_back(
            QStringLiteral("The file lets a team rest in any week; with no spare week the "
                           "league has every team play every week."));
    }
    return league;
}

} // namespace

std::optional<QByteArray> requirementsToRobinx(const LeagueRequirements &requirements,
                                               const std::vector<QString> &teamNames,
                                               const std::vector<QString> &weekNames, QString *why)
{
    std::optional<LeagueInstance> instance = toInstance(requirements, teamNames, weekNames, why);
    if (!instance)
        return std::nullopt;
    std::vector<QString> &slotNames = instance->requirements.slotNames;
    // Index 0 with no name becomes "Week 1"; named weeks keep their names.
    for (size_t week = 0; week < slotNames.size(); ++week) {
        if (slotNames[week].isEmpty())
            slotNames[week] = QStringLiteral("Week %1").arg(week + 1);
    }
    return RobinxFile::writeInstance(instance->requirements);
}

std::optional<RobinxLeague> robinxToLeague(const QByteArray &bytes, QString *why)
{
    Requirements instance;
    RobinxFile::Error error;
    if (!RobinxFile::readInstance(bytes, instance, &error)) {
        if (why)
            *why = error.message;
        return std::nullopt;
    }
    return leagueOf(instance);
}

std::optional<RobinxLeague> robinxFileToLeague(const QString &path, QString *why)
{
    Requirements instance;
    RobinxFile::Error error;
    if (!RobinxFile::readInstanceFile(path, instance, &error)) {
        if (why)
            *why = error.message;
        return std::nullopt;
    }
    return leagueOf(instance);
}

} // namespace rotamond
