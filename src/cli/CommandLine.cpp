/*
 * Parses the rotamond-cli arguments and runs one of five jobs: changing a saved league, scoring a
 * solution, scheduling a league's requirements, writing a saved league's schedule, or generating a
 * schedule from options. run checks every option that bears on a job before reading input or
 * writing output, so a refusal leaves nothing half written. Locale-dependent texts such as short
 * dates are made only inside a DefaultLocaleScope set from --locale. Results go straight to the
 * given device, or through FileSave when --output names a file. runCli wraps run, turns running
 * out of memory into a message, ends the progress line, and prints any error on one escaped line,
 * returning its exit code.
 */
#include "cli/CommandLine.h"

#include "cli/ChangeCommand.h"
#include "cli/TerminalProgress.h"
#include "generator/GridFill.h"
#include "generator/GridRows.h"
#include "generator/OffDates.h"
#include "generator/ProgressRows.h"
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "generator/ScheduleStream.h"
#include "league/LeagueFile.h"
#include "league/LeagueReader.h"
#include "league/LeagueRows.h"
#include "output/writers/CalendarWriter.h"
#include "output/writers/ExportFormat.h"
#include "output/writers/TeamSheetWriter.h"
#include "output/writers/TeamSheets.h"
#include "platform/Clock.h"
#include "platform/Date.h"
#include "platform/FileSave.h"
#include "platform/ProgramInfo.h"
#include "platform/Random.h"
#include "prefs/MainWindowSettings.h"
#include "report/FairnessReport.h"
#include "report/ReportCsv.h"
#include "report/RequirementsReport.h"
#include "report/RowsSchedule.h"
#include "requirements/LeagueRequirements.h"
#include "requirements/RobinxFile.h"
#include "requirements/ScheduleEvaluator.h"
#include "solver/LeagueSolve.h"
#include "solver/RequirementsSolver.h"
#include "solver/SolvedRows.h"

#include <QFile>
#include <QStringDecoder>

#include <QCommandLineParser>
#include <QDate>
#include <QIODevice>
#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <new>
#include <optional>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace rotamond {
namespace {

// The manual page (docs/man/rotamond-cli.1.scd) and the bash completion
// (resources/rotamond-cli.bash) follow this text: an option added, renamed or removed
// here is changed there too, and tests/packaging fails until they agree. %1 is the
// default number of weeks.
const char kUsage[] =
    "Usage: rotamond-cli --teams N [options]\n"
    "       rotamond-cli --league FILE [--format FORMAT] [--team N|NAME]\n"
    "                    [--game-length MINUTES] [--output FILE] [--locale NAME]\n"
    "                    [--report] [--quiet]\n"
    "       rotamond-cli --requirements FILE [--time-limit SECONDS] [--seed N]\n"
    "                    [--iterations N] [--format FORMAT] [--output FILE]\n"
    "                    [--report] [--quiet]\n"
    "       rotamond-cli --requirements FILE --score SOLUTION [--output FILE]\n"
    "       rotamond-cli --league FILE --postpone HOME-AWAY [--to WEEK] [--repair]\n"
    "                    (or --move, --swap, --cancel, --lock-until; see below)\n"
    "Builds a round-robin league schedule and writes it as CSV, HTML or iCalendar, or\n"
    "each team's games as team sheets; or schedules a league's requirements, or\n"
    "measures a schedule against them.\n"
    "\n"
    "  --teams N            number of teams (an odd count gets byes against team 0)\n"
    "  --weeks W            number of weeks (default %1)\n"
    "  --shuffle-columns    put the games of each round in a random order\n"
    "  --shuffle-rows       put the rounds in a random order\n"
    "  --shuffle-repeats    reshuffle the games of a round each time it repeats\n"
    "  --home-away          the first team of each game plays at home; home and away\n"
    "                       games alternate as much as they can\n"
    "  --balance-slots      every team plays each game slot about equally often;\n"
    "                       the shuffles then move whole slots\n"
    "  --names FILE         team names in UTF-8, one a line: line i names team i\n"
    "                       (- is standard input); names beyond --teams are unused\n"
    "  --league FILE        write the schedule saved in a league file (.rotamond) as\n"
    "                       it was saved, shuffles and all; the file takes the place\n"
    "                       of --teams and every option above and below up to\n"
    "                       --interval, so only --format, --output, --locale and\n"
    "                       --report combine with it\n"
    "  --postpone HOME-AWAY with --league: move the game (teams by name or number)\n"
    "                       to the later week --to, or to a new week on that date,\n"
    "                       or without --to to a new week after the last; the\n"
    "                       league file is written back\n"
    "  --move HOME-AWAY     with --league: move the game to the week --to\n"
    "  --swap HOME-AWAY     with --league: swap home and away, or with --with\n"
    "                       HOME-AWAY the two games trade places\n"
    "  --cancel HOME-AWAY   with --league: take the game out (a calendar marks it\n"
    "                       cancelled)\n"
    "  --on WEEK            the week the game stands in, when the pair meets more\n"
    "                       than once (default: its first meeting not locked)\n"
    "  --to WEEK            a week: its date YYYY-MM-DD or its number\n"
    "  --lock-until WEEK    with --league: no change touches the weeks up to this\n"
    "                       one (none: unlock)\n"
    "  --repair             with --league: after the change (or alone), move as few\n"
    "                       games as can be so that no team plays twice in a week\n"
    "                       and every Must holds, locked weeks untouched (exit 3:\n"
    "                       none found in --time-limit, default 10 s; 4: none\n"
    "                       exists). A change that breaks either is otherwise\n"
    "                       refused (exit 5, nothing saved) unless --force keeps it\n"
    "  --force              keep a change that breaks something, as it is\n"
    "  --seed S             seed of the shuffles: the same seed and options give the\n"
    "                       same schedule (with --requirements: of the search,\n"
    "                       default 1)\n"
    "  --start YYYY-MM-DD   date of the first week; adds a Date column\n"
    "  --off YYYY-MM-DD     a date that the weekly dates skip (with --start;\n"
    "                       repeatable)\n"
    "  --first-time HH:MM   start time of the first game slot (default: now)\n"
    "  --interval MINUTES   minutes between game slots; adds a row of slot times\n"
    "  --format FORMAT      csv (default), csv-spreadsheet, html; robinx for a RobinX\n"
    "                       solution (with --requirements); ics for an\n"
    "                       iCalendar file, one event per game (needs --start);\n"
    "                       team-csv or team-html for team sheets (each team's\n"
    "                       weeks: date, time, slot, opponent, home or away, byes)\n"
    "  --team N|NAME        ics and team sheets: one team only, by number or name\n"
    "                       (0: every team, the default)\n"
    "  --game-length MINUTES\n"
    "                       ics: how long a game lasts, 1 to 1440 (default the\n"
    "                       --interval when above 0, else 60)\n"
    "  --output FILE        write to FILE (replaced only once complete) instead of\n"
    "                       standard output; - is standard output\n"
    "  --locale NAME        locale of the dates and times, e.g. en_US or de_DE\n"
    "                       (default: the system's)\n"
    "  --report             write the fairness report (games, byes, home, away,\n"
    "                       breaks and games per slot of each team) as CSV instead\n"
    "                       of the schedule; with --requirements, of the schedule\n"
    "                       found, followed by each requirement met or missed\n"
    "  --requirements FILE  a league's requirements: a RobinX instance (XML) with its\n"
    "                       teams, slots and constraints, or a league file\n"
    "                       (.rotamond) with its teams, weeks, dates and\n"
    "                       requirements (Musts are hard, Prefers soft), told apart\n"
    "                       by their content; without --score, writes a\n"
    "                       schedule that meets every hard constraint and as few\n"
    "                       soft ones as the time allows (a slot is a week, a\n"
    "                       resting team has a bye; the file names the teams). Exit\n"
    "                       3: none found in time (the best found is written); 4:\n"
    "                       the hard constraints conflict (the conflicting ones are\n"
    "                       named, nothing is written). A league file gives the\n"
    "                       dates and times: --start, --off, --first-time and\n"
    "                       --interval are refused beside it\n"
    "  --time-limit SECONDS with --requirements: how long to search (default 60);\n"
    "                       with --repair: how long to look for fewer changes\n"
    "                       (default 10)\n"
    "  --iterations N       with --requirements: search for N local-search moves\n"
    "                       instead of a time (the answer then depends on the seed\n"
    "                       alone, on any machine)\n"
    "  --score SOLUTION     with --requirements: measure a schedule of them (a RobinX\n"
    "                       solution); the first line is \"infeasibility=N\n"
    "                       objective=M\" (the weighted deviation of the hard and of\n"
    "                       the soft constraints), then a line for each constraint\n"
    "                       the schedule does not meet\n"
    "  --quiet              no progress line on standard error (shown only on a\n"
    "                       terminal, while a long output is written or the\n"
    "                       requirements are scheduled)\n"
    "  --help               show this help\n"
    "  --version            show the version\n";

// A failure to report: its message and the exit code.
struct CliError
{
    int code;
    QString message;
};

CliError usageError(const QString &message)
{
    // Every refusal of the arguments themselves carries kExitUsage.
    return {kExitUsage, message};
}

// Restores the default locale when the run ends, whichever way it ends.
class DefaultLocaleScope
{
public:
    // QLocale() is the current default, saved here so that the destructor can restore it.
    explicit DefaultLocaleScope(const QLocale &locale)
        : m_saved(QLocale())
    {
        QLocale::setDefault(locale);
    }
    ~DefaultLocaleScope() { QLocale::setDefault(m_saved); }
    // Copying is deleted so the saved locale is restored exactly once.
    DefaultLocaleScope(const DefaultLocaleScope &) = delete;
    DefaultLocaleScope &operator=(const DefaultLocaleScope &) = delete;

private:
    QLocale m_saved;
};

// A whole number written with digits only.
bool isDigits(const QString &text)
{
    // Only ASCII digits with nothing else, so "+5", " 5", "-1" and the empty string all fail.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(u"[0-9]+"));
    return digits.match(text).hasMatch();
}

std::optional<CliError> checkNumber(const QString &option, const QString &text,
                                    quint64 *value = nullptr)
{
    bool fits = false;
    // Two ways to fail: digits that overflow 64 bits (such as twenty nines) give "too large",
    // while anything with a non-digit gives "expected a whole number".
    const quint64 number = isDigits(text) ? text.toULongLong(&fits) : 0;
    if (!fits) {
        return usageError(QStringLiteral("invalid value for --%1: '%2' (%3)")
                              .arg(option, text,
                                   isDigits(text) ? QStringLiteral("too large")
                                                  : QStringLiteral("expected a whole number")));
    }
    // `value` is written only on success, so a caller's default survives a refusal.
    if (value)
        *value = number;
    return std::nullopt;
}

// An ISO date (YYYY-MM-DD) that exists in the calendar.
std::optional<Date> isoDate(const QString &text)
{
    // Same fixed widths as a four-digit year: "2026-1-5" does not match.
    static const QRegularExpression iso(
        QRegularExpression::anchoredPattern(u"([0-9]{4})-([0-9]{2})-([0-9]{2})"));
    const QRegularExpressionMatch match = iso.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int year = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const int day = match.captured(3).toInt();
    // QDate::isValid drops days such as February 29 in a non-leap year; year 0 is refused
    // separately.
    if (year < 1 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return Date(year, month, day);
}

std::optional<CliError> readDate(const QString &option, const QString &text, Date &date)
{
    // The message names the option, so --start and --off report their own bad value.
    const std::optional<Date> parsed = isoDate(text);
    if (!parsed) {
        return usageError(QStringLiteral("invalid date for --%1: '%2' (expected an existing "
                                         "date written YYYY-MM-DD)")
                              .arg(option, text));
    }
    date = *parsed;
    return std::nullopt;
}

// A locale name Qt knows: an unknown one would silently fall back to the C locale.
std::optional<QLocale> knownLocale(const QString &name)
{
    // C and POSIX are the only names accepted for the C locale, since any other name resolving to
    // C counts as unknown.
    if (name == u"C" || name == u"POSIX")
        return QLocale::c();
    const QLocale locale(name);
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return std::nullopt;
    // "de_XX" would come back as de_DE; a territory that was asked for must be the one given.
    static const QRegularExpression territory(
        QRegularExpression::anchoredPattern(u"[A-Za-z]{2,3}[_-]([A-Za-z]{2})"));
    const QRegularExpressionMatch match = territory.match(name);
    // The territory is compared only when the name has one, without case and with '_' or '-', so
    // "en-gb" passes and "de" is not checked.
    if (match.hasMatch()
        && QLocale::territoryToCode(locale.territory())
                   .compare(match.captured(1), Qt::CaseInsensitive)
               != 0) {
        return std::nullopt;
    }
    return locale;
}

// What the readers below fill in and the writers read; one Options serves each job.
struct Options
{
    ScheduleRequest request;
    // Set only by --seed; without it the generator's default randomness is left in place.
    std::optional<quint64> seed;
    ExportFormat format = ExportFormat::Csv;
    // --output as given; toFile is false for "-" and when --output is absent, which both mean
    // standard output.
    QString outputPath;
    bool toFile = false;
    bool report = false;     // the fairness report instead of the schedule
    bool teamSheets = false; // each team's games, as CSV or HTML (format)
    bool calendar = false;   // --format ics
    bool robinx = false;     // --format robinx (a schedule of requirements)
    qint64 team = 0;         // --team: one team's games; 0 = every team's
    qint64 gameMinutes = 0;  // --game-length; 0 = the default
    // The league's requirements, whose part --report adds after the table; none for a
    // league without them.
    LeagueRequirements requirements;
};

// The options that make the schedule, which a league file replaces.
const char *const kScheduleOptions[] = {
    "teams",     "weeks",         "shuffle-columns", "shuffle-rows", "shuffle-repeats",
    "home-away", "balance-slots", "names",           "seed",         "start",
    "off",       "first-time",    "interval"};

// Reads the options that make the schedule, but not the locale-dependent texts, which
// need the locale set first.
std::optional<CliError> readScheduleOptions(const QCommandLineParser &parser, Options &options)
{
    // Numbers stay as the texts the window would hold (the txt fields), each checked as a whole
    // number first.
    ScheduleRequest &request = options.request;

    if (!parser.isSet(QStringLiteral("teams")))
        return usageError(QStringLiteral("--teams is required (see --help)"));
    quint64 teams = 0;
    request.txtNumTeams = parser.value(QStringLiteral("teams"));
    if (auto error = checkNumber(QStringLiteral("teams"), request.txtNumTeams, &teams))
        return error;
    // Zero teams is refused here; the week count is only checked to be a number.
    if (teams == 0)
        return usageError(QStringLiteral("--teams must be at least 1"));

    // Without --weeks, the same default the window uses.
    request.txtNumWeeks = parser.isSet(QStringLiteral("weeks"))
                              ? parser.value(QStringLiteral("weeks"))
                              : MainWindowSettings::kDefaultWeeks;
    if (auto error = checkNumber(QStringLiteral("weeks"), request.txtNumWeeks))
        return error;

    // Each flag is copied straight into the request field the window's checkbox would set.
    request.chkShuffle = parser.isSet(QStringLiteral("shuffle-columns"));
    request.ChkRows = parser.isSet(QStringLiteral("shuffle-rows"));
    request.chkWeeks = parser.isSet(QStringLiteral("shuffle-repeats"));
    request.league.homeAway = parser.isSet(QStringLiteral("home-away"));
    request.league.balanceSlots = parser.isSet(QStringLiteral("balance-slots"));

    if (parser.isSet(QStringLiteral("seed"))) {
        quint64 seed = 0;
        if (auto error = checkNumber(QStringLiteral("seed"), parser.value(QStringLiteral("seed")),
                                     &seed)) {
            return error;
        }
        options.seed = seed;
    }

    // Without --interval the request keeps its own interval text.
    if (parser.isSet(QStringLiteral("interval"))) {
        request.txtInterval = parser.value(QStringLiteral("interval"));
        if (auto error = checkNumber(QStringLiteral("interval"), request.txtInterval))
            return error;
    }

    // Off dates are skipped among the weekly dates, which only a start date gives.
    if (parser.isSet(QStringLiteral("off")) && !parser.isSet(QStringLiteral("start")))
        return usageError(QStringLiteral("--off needs --start: an off date needs a start date"));
    return std::nullopt;
}

// Reads how and where the result is written, and the locale.
// --format: which writer, and for team sheets which of their two forms.
std::optional<CliError> readFormat(const QCommandLineParser &parser, Options &options)
{
    // Without --format the Csv default stands. ics and robinx set only their flags and leave the
    // format at Csv.
    if (!parser.isSet(QStringLiteral("format")))
        return std::nullopt;
    const QString format = parser.value(QStringLiteral("format"));
    if (format == u"csv")
        options.format = ExportFormat::Csv;
    else if (format == u"csv-spreadsheet")
        options.format = ExportFormat::CsvSpreadsheet;
    else if (format == u"html")
        options.format = ExportFormat::Html;
    else if (format == u"ics")
        options.calendar = true;
    else if (format == u"robinx")
        options.robinx = true;
    else if (format == u"team-csv" || format == u"team-html") {
        // Team sheets reuse ExportFormat to choose between their CSV and HTML forms.
        options.teamSheets = true;
        options.format = format == u"team-csv" ? ExportFormat::Csv : ExportFormat::Html;
    } else
        return usageError(QStringLiteral("unknown format '%1' (expected csv, "
                                         "csv-spreadsheet, html, ics, team-csv, "
                                         "team-html or robinx)")
                              .arg(format));
    return std::nullopt;
}

// --game-length, which only a calendar has.
std::optional<CliError> readGameLength(const QCommandLineParser &parser, Options &options)
{
    if (!parser.isSet(QStringLiteral("game-length")))
        return std::nullopt;
    // Reads options.calendar, so it must run after readFormat.
    if (!options.calendar)
        return usageError(QStringLiteral("--game-length is for --format ics"));
    const QString text = parser.value(QStringLiteral("game-length"));
    quint64 minutes = 0;
    if (auto error = checkNumber(QStringLiteral("game-length"), text, &minutes))
        return error;
    // The range comes from CalendarWriter's own limits, so the two cannot drift apart.
    if (minutes < quint64(CalendarWriter::kMinGameMinutes)
        || minutes > quint64(CalendarWriter::kMaxGameMinutes)) {
        return usageError(QStringLiteral("invalid value for --game-length: '%1' (expected "
                                         "%2 to %3 minutes)")
                              .arg(text)
                              .arg(CalendarWriter::kMinGameMinutes)
                              .arg(CalendarWriter::kMaxGameMinutes));
    }
    options.gameMinutes = qint64(minutes);
    return std::nullopt;
}

std::optional<CliError> readOutputPath(const QCommandLineParser &parser, Options &options)
{
    if (!parser.isSet(QStringLiteral("output")))
        return std::nullopt;
    options.outputPath = parser.value(QStringLiteral("output"));
    // An empty --output is refused rather than taken as standard output.
    if (options.outputPath.isEmpty())
        return usageError(QStringLiteral("--output needs a file name"));
    // "-" is standard output, as for other tools; a file of that name is "./-".
    options.toFile = options.outputPath != u"-";
    return std::nullopt;
}

// --report and --team, each with the formats it can be written in.
std::optional<CliError> readReportAndTeam(const QCommandLineParser &parser, Options &options)
{
    // The report is a table of numbers, written as CSV (plain or spreadsheet-friendly).
    options.report = parser.isSet(QStringLiteral("report"));
    // Relies on readFormat having already set format, teamSheets and calendar.
    if (options.report
        && (options.format == ExportFormat::Html || options.teamSheets || options.calendar))
        return usageError(
            QStringLiteral("--report writes CSV: use --format csv or csv-spreadsheet"));
    // --team is refused unless the output is a calendar or team sheets.
    if (parser.isSet(QStringLiteral("team")) && !options.calendar && !options.teamSheets)
        return usageError(QStringLiteral("--team needs --format ics, team-csv or team-html"));
    return std::nullopt;
}

std::optional<CliError> readLocale(const QCommandLineParser &parser, QLocale &locale)
{
    if (!parser.isSet(QStringLiteral("locale"))) {
        // Without --locale the system's locale is used.
        locale = QLocale::system();
        return std::nullopt;
    }
    const QString name = parser.value(QStringLiteral("locale"));
    const std::optional<QLocale> known = knownLocale(name);
    if (!known)
        return usageError(QStringLiteral("unknown locale '%1'").arg(name));
    locale = *known;
    return std::nullopt;
}

std::optional<CliError> readOutputOptions(const QCommandLineParser &parser, Options &options,
                                          QLocale &locale)
{
    // Format first, because the checks after it read its flags; the first error ends the reading.
    if (auto error = readFormat(parser, options))
        return error;
    if (auto error = readGameLength(parser, options))
        return error;
    if (auto error = readOutputPath(parser, options))
        return error;
    if (auto error = readReportAndTeam(parser, options))
        return error;
    return readLocale(parser, locale);
}

// More than any list of team names needs (9998 names of over a thousand bytes each):
// reading stops there, so a wrong file (a device, a huge log) is refused at once.
constexpr qint64 kMaxNamesBytes = 16 << 20;

// The names in `bytes` (UTF-8), or what is wrong with them.
std::optional<CliError> decodeNames(const QString &shownName, const QByteArray &bytes,
                                    TeamNames &names)
{
    // Stateless: a sequence cut off at the end is an error too.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The whole input is decoded at once; team names are made only when every byte is valid.
    const QString text = decoder.decode(bytes);
    if (!decoder.hasError()) {
        names = TeamNames::fromText(text);
        // Two teams of one name could not be told apart in any output.
        const QString duplicates = names.duplicatesText();
        // duplicatesText is empty when every name is distinct.
        if (!duplicates.isEmpty()) {
            return usageError(QStringLiteral("the names in %1 give two teams one name: %2")
                                  .arg(shownName, duplicates));
        }
        return std::nullopt;
    }
    // Say where: the first line that is not valid UTF-8.
    qint64 line = 1;
    // Splitting at '\n' decodes each line alone, so a bad byte in the third line leaves `line` at
    // 3 when the loop breaks.
    for (const QByteArray &bytesOfLine : bytes.split('\n')) {
        QStringDecoder lineDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString decoded = lineDecoder.decode(bytesOfLine);
        if (lineDecoder.hasError())
            break;
        ++line;
    }
    return usageError(
        QStringLiteral("the names in %1 are not valid UTF-8 (line %2)").arg(shownName).arg(line));
}

// --names FILE: the file, or standard input for "-".
std::optional<CliError> readNames(const QCommandLineParser &parser, QIODevice *in,
                                  ScheduleRequest &request)
{
    if (!parser.isSet(QStringLiteral("names")))
        return std::nullopt;
    const QString path = parser.value(QStringLiteral("names"));
    if (path.isEmpty())
        return usageError(QStringLiteral("--names needs a file name"));
    // "-" reads `in`; with no standard input device, names from "-" are refused.
    const bool standardInput = path == u"-";
    const QString shownName = standardInput ? QStringLiteral("standard input")
                                            : QStringLiteral("'%1'").arg(path);

    QFile file(path);
    QIODevice *device = in;
    if (!standardInput) {
        if (!file.open(QIODevice::ReadOnly)) {
            return usageError(QStringLiteral("cannot read the names in %1: %2")
                                  .arg(shownName, file.errorString()));
        }
        device = &file;
    } else if (!device) {
        return usageError(QStringLiteral("cannot read the names: no standard input"));
    }

    QByteArray bytes;
    // Reads in 64 KiB chunks and stops as soon as the total passes the cap, so at most one chunk
    // beyond kMaxNamesBytes is held.
    char chunk[1 << 16];
    for (;;) {
        const qint64 got = device->read(chunk, sizeof chunk);
        // A negative count is a read error, reported with the device's own reason.
        if (got < 0) {
            return usageError(QStringLiteral("cannot read the names in %1: %2")
                                  .arg(shownName, device->errorString()));
        }
        if (got == 0)
            break;
        bytes.append(chunk, got);
        // With the cap at 16 << 20 bytes, the message shows 16 MB.
        if (bytes.size() > kMaxNamesBytes) {
            return usageError(QStringLiteral("the names in %1 are more than %2 MB: not a "
                                             "list of team names")
                                  .arg(shownName)
                                  .arg(kMaxNamesBytes >> 20));
        }
    }
    return decodeNames(shownName, bytes, request.names);
}

// --team N|NAME, once the names are read: a team by number or by name; 0 = every team.
std::optional<CliError> readTeam(const QCommandLineParser &parser, const TeamNames &names,
                                 qint64 teams, Options &options)
{
    const QString text = parser.value(QStringLiteral("team"));
    // An unset --team and "0" (spaces allowed) both leave options.team at 0, every team.
    if (!parser.isSet(QStringLiteral("team")) || text.trimmed() == u"0")
        return std::nullopt;
    // findTeam gives 0 for a text that names no team within `teams`, and that is refused.
    options.team = names.findTeam(text, teams);
    if (options.team == 0) {
        return usageError(QStringLiteral("unknown team '%1' for --team (expected 1 to %2 or "
                                         "a team's name)")
                              .arg(text)
                              .arg(teams));
    }
    return std::nullopt;
}

// The texts the window would hold: dates as short date texts of the (now default) locale.
std::optional<CliError> readCalendar(const QCommandLineParser &parser, ScheduleRequest &request)
{
    if (parser.isSet(QStringLiteral("start"))) {
        Date start;
        if (auto error = readDate(QStringLiteral("start"), parser.value(QStringLiteral("start")),
                                  start)) {
            return error;
        }
        // ShortDate formats in the default locale, so run sets the locale scope before calling
        // this.
        request.txtFirstWeek = start.ShortDate();
    }
    for (const QString &text : parser.values(QStringLiteral("off"))) {
        Date off;
        if (auto error = readDate(QStringLiteral("off"), text, off))
            return error;
        // Off dates are kept as short date texts too, one for each --off given.
        request.offDates << off.ShortDate();
    }

    const QDateTime now = Clock::now();
    if (parser.isSet(QStringLiteral("first-time"))) {
        const QString text = parser.value(QStringLiteral("first-time"));
        static const QRegularExpression clock(
            QRegularExpression::anchoredPattern(u"([0-9]{1,2}):([0-9]{2})"));
        const QRegularExpressionMatch match = clock.match(text);
        // A text that does not match gives -1, so one range check covers both the pattern and the
        // values: "7:05" passes, "24:00" and "7:5" are refused.
        const int hour = match.hasMatch() ? match.captured(1).toInt() : -1;
        const int minute = match.hasMatch() ? match.captured(2).toInt() : -1;
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
            return usageError(QStringLiteral("invalid time for --first-time: '%1' (expected "
                                             "HH:MM, 00:00 to 23:59)")
                                  .arg(text));
        }
        const QDate today = now.date();
        // The first slot starts today at the given hour and minute.
        request.dtFirstStartTime = Date(today.year(), today.month(), today.day(), hour, minute);
    } else {
        // Without --first-time the first slot starts at the current time.
        request.dtFirstStartTime = Date::fromQDateTime(now);
    }
    return std::nullopt;
}

// Whether --output names the plain file `input` is read from, by that name, a link or
// another hard link: writing there would replace what is being read.
std::optional<CliError> checkNotInput(const Options &options, const QString &input,
                                      const char *option)
{
    // Only a file output can overwrite the input; standard output never does.
    if (!options.toFile)
        return std::nullopt;
    struct stat read
    {};
    struct stat written
    {};
    // Same device and inode means the same file under any name or link. If either stat fails (for
    // instance an output not yet created), no refusal is made.
    if (::stat(QFile::encodeName(input).constData(), &read) == 0
        && ::stat(QFile::encodeName(options.outputPath).constData(), &written) == 0
        && S_ISREG(read.st_mode) && read.st_dev == written.st_dev
        && read.st_ino == written.st_ino) {
        return usageError(QStringLiteral("--output '%1' is the file that --%2 reads: write to "
                                         "another file")
                              .arg(options.outputPath, QString::fromLatin1(option)));
    }
    return std::nullopt;
}

// A calendar's dates are checked before anything is written, so a refusal leaves no
// half calendar behind (on standard output nothing could take it back).
std::optional<CliError> checkCalendar(const Options &options, const ScheduleLeague &league,
                                      qint64 firstWeekDay, qint64 lastWeekDay, qint64 weeks)
{
    if (!options.calendar)
        return std::nullopt;
    // Default calendar options are enough for the refusal check, which runs before any byte is
    // written.
    CalendarOptions calendar;
    const QString refusal = CalendarWriter::refusal(league, firstWeekDay, lastWeekDay, weeks,
                                                    calendar);
    // An empty refusal text means the calendar can be written.
    if (refusal.isEmpty())
        return std::nullopt;
    return usageError(refusal);
}

// The schedule, or its fairness report, into `device`.
bool writeResult(ScheduleRows &rows, const Options &options, QIODevice &device, QString *error)
{
    // What takes the rows whole before writing writes nothing when reading them failed.
    const auto readWhole = [&rows, error] {
        // rows.failure() is empty while every row has been read correctly.
        if (rows.failure().isEmpty())
            return true;
        if (error)
            *error = rows.failure();
        return false;
    };
    if (options.teamSheets) {
        // TeamSheets takes in every row before writing, so a read failure is caught before any
        // sheet is written.
        const TeamSheets sheets(rows, options.team);
        if (!readWhole())
            return false;
        return options.format == ExportFormat::Html
                   ? TeamSheetWriter::writeHtml(sheets, device, error)
                   : TeamSheetWriter::writeCsv(sheets, device, error);
    }
    if (options.calendar) {
        CalendarOptions calendar;
        calendar.team = options.team;
        // 0 means --game-length was not given, so the writer's default for the league applies.
        calendar.gameMinutes = options.gameMinutes > 0
                                   ? options.gameMinutes
                                   : CalendarWriter::defaultGameMinutes(rows.league());
        // The calendar is stamped with the time it is written.
        calendar.stamp = Clock::now();
        return CalendarWriter::write(rows, device, calendar, error);
    }
    // Without --report the rows go to the schedule writer in the chosen format.
    if (!options.report)
        return writeSchedule(rows, device, options.format, error);
    // csv-spreadsheet gives the spreadsheet-friendly CSV variant; every other format reaching here
    // gives plain CSV.
    const CsvWriter::Variant variant = options.format == ExportFormat::CsvSpreadsheet
                                           ? CsvWriter::Variant::SpreadsheetFriendly
                                           : CsvWriter::Variant::Plain;
    if (!options.requirements.empty()) {
        // The requirements are measured on the games, the table on the rows: both are
        // read from a grid holding the schedule (a league with requirements is small).
        ScheduleGrid grid;
        // Filling the grid reads every row, so the failure check follows it.
        fillGrid(rows, grid);
        if (!readWhole())
            return false;
        // Each reader gets its own GridRows over the one grid: one for the fairness table, one for
        // the games the requirements are measured on.
        GridRows tableRows(grid);
        const FairnessReport report(tableRows);
        GridRows gameRows(grid);
        const RowsSchedule schedule = RowsSchedule::read(gameRows);
        // Team names come from the grid's league and week names from the schedule, so the missed
        // requirements are described in the league's terms.
        const RequirementsReport part(
            options.requirements, schedule,
            RequirementsReport::teamNamesOf(grid.league().names, schedule.teams),
            RequirementsReport::weekNamesOf(schedule));
        return ReportCsv::write(report, &part, device, variant, error);
    }
    // The report measures the rows as they are made: it keeps a count per team and
    // slot, never the schedule.
    const FairnessReport report(rows);
    if (!readWhole())
        return false;
    return ReportCsv::write(report, device, variant, error);
}

// The rows are made as they are written: the schedule is never held whole.
std::optional<CliError> writeOutput(ScheduleRows &rows, const Options &options, QIODevice &out)
{
    // Filled by whichever writer fails, then compared and copied into the message.
    QString error;
    // A calendar without a game is refused with nothing written: the input's fault, not
    // the output's.
    const auto refused = [&] {
        // A calendar with no games fails with exactly the noGames text; that case is a usage
        // error, not a write failure.
        return options.calendar && error == CalendarWriter::noGames(rows.league(), options.team);
    };
    // Rows that end early because reading them failed fail the write, so a file
    // written from them is not kept.
    const auto writeAllRows = [&rows, &options](QIODevice &device, QString *reason) {
        // The writer's own failure comes first; a write that succeeds on rows that ended early
        // still fails.
        if (!writeResult(rows, options, device, reason))
            return false;
        if (rows.failure().isEmpty())
            return true;
        if (reason)
            *reason = rows.failure();
        return false;
    };
    if (!options.toFile) {
        // Standard output gets the bytes as they are made, so a failure part way cannot be taken
        // back.
        if (!writeAllRows(out, &error)) {
            if (refused())
                return usageError(error);
            return CliError{kExitWriteFailed, QStringLiteral("cannot write the %1: %2")
                                                  .arg(options.report ? QStringLiteral("report")
                                                                      : QStringLiteral("schedule"),
                                                       error)};
        }
        return std::nullopt;
    }

    // FileSave calls writeAllRows with the device to write; the named file is replaced only when
    // it returns true.
    if (FileSave::save(options.outputPath, writeAllRows, &error) != FileSave::Result::Saved) {
        if (refused())
            return usageError(error);
        return CliError{kExitWriteFailed,
                        QStringLiteral("cannot write '%1': %2").arg(options.outputPath, error)};
    }
    return std::nullopt;
}

// The options of a change to a saved league's schedule that take a value.
constexpr const char *kChangeOptions[] = {"postpone", "move", "swap", "with",
                                          "cancel",   "on",   "to",   "lock-until"};

// --league FILE with a change: the change made on the league file, which is written back.
std::optional<CliError> changeSavedLeague(const QCommandLineParser &parser, QIODevice &out)
{
    // The value of an unset --league is empty, so both an absent and an empty --league end up
    // here.
    const QString path = parser.value(QStringLiteral("league"));
    if (!parser.isSet(QStringLiteral("league")) || path.isEmpty()) {
        return usageError(QStringLiteral("a change (--postpone, --move, --swap, --cancel, "
                                         "--lock-until, --repair) needs --league FILE: the "
                                         "league whose schedule it changes"));
    }
    const QStringList allowed{u"league"_s, u"time-limit"_s, u"repair"_s,
                              u"force"_s,  u"quiet"_s,      u"locale"_s};
    // Only the change options and the six allowed ones may appear; --output or --format, for
    // example, are refused, as a change writes no export.
    for (const QString &name : parser.optionNames()) {
        if (!allowed.contains(name)
            && std::none_of(
                std::begin(kChangeOptions), std::end(kChangeOptions),
                [&name](const char *change) { return name == QLatin1StringView(change); }))
            return usageError(QStringLiteral("--%1 cannot be combined with a change: the change "
                                             "writes the league back (export it with a second run)")
                                  .arg(name));
    }
    // "--move 1-2 --swap 3-4" counts 2 and is refused; --repair or --lock-until alone count 0 and
    // are allowed.
    int changes = 0;
    for (const char *name : {"postpone", "move", "swap", "cancel"})
        changes += parser.isSet(QString::fromLatin1(name)) ? 1 : 0;
    if (changes > 1)
        return usageError(QStringLiteral("one change at a time: --postpone, --move, --swap and "
                                         "--cancel do not combine"));
    if (parser.isSet(u"with"_s) && !parser.isSet(u"swap"_s))
        return usageError(QStringLiteral("--with goes with --swap"));
    if (parser.isSet(u"to"_s) && !parser.isSet(u"postpone"_s) && !parser.isSet(u"move"_s))
        return usageError(QStringLiteral("--to goes with --postpone or --move"));
    // --on needs one of the four changes of a game; it is refused beside --lock-until or --repair
    // alone.
    if (parser.isSet(u"on"_s) && changes == 0)
        return usageError(QStringLiteral("--on goes with a change of a game"));

    ChangeRequest request;
    request.leaguePath = path;
    // Unset options stay nullopt, so changeLeague tells an absent option from an empty value.
    const auto value = [&parser](const char *name) -> std::optional<QString> {
        const QString option = QString::fromLatin1(name);
        if (!parser.isSet(option))
            return std::nullopt;
        return parser.value(option);
    };
    request.postpone = value("postpone");
    request.move = value("move");
    request.swap = value("swap");
    request.with = value("with");
    request.cancel = value("cancel");
    request.on = value("on");
    request.to = value("to");
    request.lockUntil = value("lock-until");
    request.repair = parser.isSet(u"repair"_s);
    request.force = parser.isSet(u"force"_s);
    if (parser.isSet(u"time-limit"_s)) {
        quint64 seconds = 0;
        if (auto error = checkNumber(u"time-limit"_s, parser.value(u"time-limit"_s), &seconds))
            return error;
        // Here the limit is 1 to 3600 seconds, much narrower than the limit for --requirements.
        if (seconds < 1 || seconds > 3600)
            return usageError(QStringLiteral("--time-limit: 1 to 3600 seconds"));
        request.repairSeconds = double(seconds);
    }
    QLocale locale;
    if (auto error = readLocale(parser, locale))
        return error;
    // The locale is the default while the change runs, so week dates in its messages and report
    // follow --locale.
    const DefaultLocaleScope localeScope(locale);
    const ChangeResult result = changeLeague(request);
    // The report is written even when the change failed, so the lines before the failure are
    // shown; a failed write replaces the change's own exit code.
    if (!result.report.isEmpty() && out.write(result.report) != result.report.size())
        return CliError{kExitWriteFailed, out.errorString()};
    if (result.code != 0)
        return CliError{result.code, result.message};
    return std::nullopt;
}

void addOptions(QCommandLineParser &parser)
{
    // Options are added without descriptions, since --help prints kUsage instead of the parser's
    // text.
    const auto valued = [&parser](const char *name, const char *valueName) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(),
                                            QString::fromLatin1(valueName)));
    };
    const auto flag = [&parser](const char *name) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
    };
    valued("teams", "N");
    valued("weeks", "W");
    flag("shuffle-columns");
    flag("shuffle-rows");
    flag("shuffle-repeats");
    flag("home-away");
    flag("balance-slots");
    valued("names", "FILE");
    valued("league", "FILE");
    valued("seed", "S");
    valued("start", "YYYY-MM-DD");
    valued("off", "YYYY-MM-DD");
    valued("first-time", "HH:MM");
    valued("interval", "MINUTES");
    valued("format", "FORMAT");
    valued("team", "N|NAME");
    valued("game-length", "MINUTES");
    valued("output", "FILE");
    valued("locale", "NAME");
    flag("report");
    valued("requirements", "FILE");
    valued("score", "SOLUTION");
    valued("time-limit", "SECONDS");
    valued("iterations", "N");
    // All change options take a value, shown as GAME.
    for (const char *name : kChangeOptions)
        valued(name, "GAME");
    flag("repair");
    flag("force");
    flag("quiet");
    flag("help");
    flag("version");
}

// writeOutput() with the progress line on the terminal, unless --quiet or the output
// itself goes to that terminal.
std::optional<CliError> writeWatched(const QCommandLineParser &parser, ScheduleRows &rows,
                                     const Options &options, QIODevice &out,
                                     TerminalProgress *progress)
{
    // The progress line appears only on a terminal, without --quiet, and only when the output
    // itself does not go to that terminal.
    if (progress && !parser.isSet(QStringLiteral("quiet"))
        && (options.toFile || !progress->standardOutputIsTerminal)) {
        // ProgressRows wraps `rows` for the writer, passing the rows on while it reports progress
        // on `progress`.
        ProgressRows watched(rows, *progress);
        return writeOutput(watched, options, out);
    }
    return writeOutput(rows, options, out);
}

// --league FILE: the schedule saved in the file, written as it was saved.
std::optional<CliError> writeLeague(const QCommandLineParser &parser, QIODevice &out,
                                    TerminalProgress *progress)
{
    // Any option that shapes a generated schedule is refused, since the file fixes the schedule.
    for (const char *name : kScheduleOptions) {
        if (parser.isSet(QString::fromLatin1(name))) {
            return usageError(QStringLiteral("--%1 cannot be combined with --league: the league "
                                             "file holds the schedule (only --format, --team, "
                                             "--game-length, --output, --locale and --report "
                                             "combine with it)")
                                  .arg(QString::fromLatin1(name)));
        }
    }
    Options options;
    QLocale locale;
    // Output options and locale are read first, so a bad --format fails before the file is opened.
    if (auto error = readOutputOptions(parser, options, locale))
        return error;
    const QString path = parser.value(QStringLiteral("league"));
    if (path.isEmpty())
        return usageError(QStringLiteral("--league needs a file name"));
    // Checked before the file is read, so --output cannot name the league being read.
    if (auto error = checkNotInput(options, path, "league"))
        return error;

    // The dates of the schedule are written in the locale it is read in.
    const DefaultLocaleScope localeScope(locale);
    const auto refusal = [&path](const LeagueFile::ReadResult &read) {
        return usageError(
            QStringLiteral("cannot use the league '%1': %2%3")
                .arg(path, read.message, read.details.isEmpty() ? QString() : u' ' + read.details));
    };
    LeagueFile::ReadResult read;
    bool hasSchedule = false;
    // The saved blocks go to the writer as they are unpacked: the schedule is never
    // held whole.
    const std::unique_ptr<LeagueRows> rows = LeagueRows::open(path, read, hasSchedule);
    if (!read.ok())
        return refusal(read);
    if (!hasSchedule) {
        return usageError(QStringLiteral("the league '%1' holds no schedule: create one in "
                                         "Rotamond and save the league again")
                              .arg(path));
    }
    const ScheduleLeague &league = rows->league();
    if (options.calendar && !league.dated) {
        return usageError(QStringLiteral("the league '%1' has no dates: a calendar needs the "
                                         "date of the first week")
                              .arg(path));
    }
    // The team can be resolved only now that the file's names and team count are known.
    if (auto error = readTeam(parser, league.names, league.teams, options))
        return error;
    // The report of a league with requirements adds their part.
    if (options.report)
        options.requirements = rows->requirements();
    if (options.calendar) {
        qint64 firstDay = 0;
        qint64 lastDay = 0;
        // The first and last week days are found before anything is written, for the calendar
        // check that follows.
        if (!rows->weekDays(firstDay, lastDay))
            return refusal(rows->failed());
        if (auto error = checkCalendar(options, league, firstDay, lastDay, rows->weeks()))
            return error;
    }
    auto error = writeWatched(parser, *rows, options, out, progress);
    // A block found damaged part way: the input's fault, said as for one found before.
    if (error && !rows->failed().ok())
        return refusal(rows->failed());
    return error;
}

// Whether `path` holds a league file (JSON) rather than a RobinX instance (XML): told by
// its first byte other than white space or a byte order mark, whatever its name.
bool isLeagueFile(const QString &path)
{
    QFile file(path);
    // An unreadable file counts as not a league, so the RobinX reader reports why it cannot be
    // read.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray head = file.read(4096);
    // A leading byte order mark is dropped so that the first byte tested is the content's own.
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    // Only the first 4096 bytes are inspected: a '{' first means JSON, and any other first byte,
    // or only white space, means XML.
    for (const char c : head) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        return c == '{';
    }
    return false;
}

// A league file's requirements, as --requirements schedules them: the league's own
// teams, weeks and dates, and its requirements named in the organiser's words.
struct LeagueSource
{
    // The league's requirements in the organiser's form, indexed as requirementText expects.
    LeagueRequirements list;
    std::vector<QString> teamNames;
    std::vector<QString> weekNames; // a week's date, or empty in an undated league
    // The requirements converted by toInstance, which the solver and the conflict texts use.
    LeagueInstance instance;

    QString requirementText(int index) const
    {
        // The number shown is 1-based: index 1 reads "(requirement 2)".
        return QStringLiteral("%1 (requirement %2)")
            .arg(escapeControls(describeRequirement(list[size_t(index)], teamNames, weekNames)))
            .arg(index + 1);
    }
};

// The league in `path`: `request` gets the grid's fields as the window would hold them
// (in the default locale, which must be the output's), `source` its requirements.
std::optional<CliError> readLeagueSource(const QString &path, ScheduleRequest &request,
                                         LeagueSource &source)
{
    const auto refusal = [&path](const LeagueFile::ReadResult &read) {
        return usageError(
            QStringLiteral("cannot use the league '%1': %2%3")
                .arg(path, read.message, read.details.isEmpty() ? QString() : u' ' + read.details));
    };
    QFile file(path);
    // Opening fails with the same message form as a failed read.
    if (!file.open(QIODevice::ReadOnly))
        return refusal({LeagueFile::Status::CannotRead,
                        QStringLiteral("The league file could not be opened."),
                        file.errorString()});
    // Only the league's fields: a schedule saved in it is not needed.
    LeagueReader reader(file, file.isSequential() ? 0 : file.size(), nullptr);
    // readHead reads the league's own fields, leaving any saved schedule unread.
    const LeagueFile::ReadResult read = reader.readHead();
    if (!read.ok())
        return refusal(read);
    const LeagueDocument document = reader.takeDocument();

    // The request is filled from the file the way the window would be, so checkRequest sees the
    // same texts.
    request.txtNumTeams = document.teams;
    request.txtNumWeeks = document.weeks;
    request.names = document.names;
    if (document.startDay)
        request.txtFirstWeek = DateText::shortDate(*document.startDay);
    for (const qint64 day : document.offDays)
        request.offDates << DateText::shortDate(day);
    const QDate today = Clock::now().date();
    // firstStartTime counts seconds of the day: 70200 gives 70200 / 3600 = 19 hours and 70200 / 60
    // % 60 = 30 minutes, so 19:30 today.
    const qint64 second = document.firstStartTime.value_or(0);
    request.dtFirstStartTime = document.firstStartTime
                                   ? Date(today.year(), today.month(), today.day(), second / 3600,
                                          second / 60 % 60)
                                   : Date::fromQDateTime(Clock::now());
    request.txtInterval = document.interval;
    // checkRequest turns the texts into a plan; without one the league cannot be scheduled.
    const RequestCheck check = ScheduleGenerator::checkRequest(request);
    if (!check.plan) {
        return usageError(QStringLiteral("cannot use the league '%1': %2")
                              .arg(path, check.outcome.message.isEmpty()
                                             ? QStringLiteral("it has no teams")
                                             : check.outcome.message));
    }
    const SchedulePlan &plan = *check.plan;
    for (qint64 team = 1; team <= plan.teams; ++team)
        source.teamNames.push_back(plan.names.name(team));
    // The weeks' dates as the grid shows them.
    source.weekNames.assign(size_t(std::max<qint64>(plan.W, 0)), QString());
    if (plan.dated) {
        const OffDates offDates(plan.offDates);
        const ShortDateFormatter dates;
        qint64 day = plan.startDay;
        for (QString &name : source.weekNames) {
            name = dates.format(day);
            // Each week falls seven days after the one before it, with off days skipped a further
            // week at a time: with the second week's day off, the second week falls fourteen days
            // after the start.
            do {
                day += 7;
            } while (offDates.contains(day));
        }
    }
    source.list = document.requirements;
    QString why;
    // toInstance fills `why` when the requirements do not fit the league's teams and weeks.
    std::optional<LeagueInstance> instance = toInstance(source.list, source.teamNames,
                                                        source.weekNames, &why);
    if (!instance) {
        return usageError(QStringLiteral("cannot schedule the league '%1': %2").arg(path, why));
    }
    source.instance = std::move(*instance);
    return std::nullopt;
}

// "Lions cannot play on 5 Oct 2026 (requirement 2); ...": a conflict in the league's words.
QString leagueConflictText(const LeagueSource &source, const SolverResult &result)
{
    QStringList parts;
    // Each conflicting requirement is shown in the league's words with its number.
    for (const int index : conflictingRequirements(source.instance, result))
        parts << source.requirementText(index);
    // An empty list means the teams and weeks conflict by themselves.
    QString text = parts.isEmpty() ? QStringLiteral("the league's own shape (its teams and weeks)")
                                   : parts.join(QStringLiteral("; "));
    if (!result.conflictMinimal)
        text += QStringLiteral(" (the time ran out before each of them was shown to be needed)");
    return text;
}

// The lines of --score: the two figures, then each violated constraint.
QByteArray scoreText(const Evaluation &evaluation)
{
    QString text = QStringLiteral("infeasibility=%1 objective=%2\n")
                       .arg(evaluation.score.infeasibility)
                       .arg(evaluation.score.objective);
    for (const Violation &violation : evaluation.violations) {
        // A violation numbered 0 or below belongs to no constraint and is shown as "phase rule".
        const QString what = violation.number > 0 ? QStringLiteral("constraint %1 %2")
                                                        .arg(violation.number)
                                                        .arg(constraintTypeName(violation.type))
                                                  : QStringLiteral("phase rule");
        text += QStringLiteral("%1 %2 deviation=%3 penalty=%4: %5\n")
                    .arg(what, violation.hard ? QStringLiteral("hard") : QStringLiteral("soft"))
                    .arg(violation.deviation)
                    .arg(violation.penalty)
                    .arg(escapeControls(violation.why));
    }
    return text.toUtf8();
}

// --requirements FILE --score SOLUTION: the schedule measured against the requirements.
std::optional<CliError> scoreRequirements(const QCommandLineParser &parser, QIODevice &out)
{
    if (!parser.isSet(QStringLiteral("requirements")))
        return usageError(QStringLiteral("--score needs --requirements FILE: the requirements "
                                         "to measure the schedule against"));
    // Anything beside the four allowed options is refused, as the schedule to score is already in
    // the solution file.
    for (const QString &name : parser.optionNames()) {
        if (name != u"requirements" && name != u"score" && name != u"output" && name != u"quiet") {
            return usageError(QStringLiteral("--%1 cannot be combined with --score: the schedule "
                                             "to measure is in the file (only --output and "
                                             "--quiet combine with it)")
                                  .arg(name));
        }
    }
    const QString requirementsPath = parser.value(QStringLiteral("requirements"));
    const QString schedulePath = parser.value(QStringLiteral("score"));
    if (requirementsPath.isEmpty() || schedulePath.isEmpty())
        return usageError(QStringLiteral("--requirements and --score need file names"));
    Options options;
    if (parser.isSet(QStringLiteral("output"))) {
        options.outputPath = parser.value(QStringLiteral("output"));
        if (options.outputPath.isEmpty())
            return usageError(QStringLiteral("--output needs a file name"));
        options.toFile = options.outputPath != u"-";
    }

    Requirements requirements;
    RobinxFile::Error error;
    // A league file provides requirements the way its window exports them; only the instance's
    // requirements are kept.
    if (isLeagueFile(requirementsPath)) {
        // A league's requirements as its window exports them, weeks named by their dates.
        ScheduleRequest request;
        LeagueSource league;
        if (auto failure = readLeagueSource(requirementsPath, request, league))
            return failure;
        requirements = std::move(league.instance.requirements);
    } else if (!RobinxFile::readInstanceFile(requirementsPath, requirements, &error)) {
        return usageError(QStringLiteral("cannot use the requirements '%1': %2")
                              .arg(requirementsPath, error.message));
    }
    Schedule schedule;
    // The solution is read against the requirements, so a solution for other teams or slots is
    // refused.
    if (!RobinxFile::readSolutionFile(schedulePath, requirements, schedule, &error)) {
        return usageError(QStringLiteral("'%1' is not a schedule of '%2': %3")
                              .arg(schedulePath, requirementsPath, error.message));
    }
    ScheduleEvaluator evaluator(requirements);
    // The whole text is built before any byte is written.
    const QByteArray text = scoreText(evaluator.evaluate(schedule));

    QString reason;
    if (!options.toFile) {
        if (out.write(text) != text.size()) {
            return CliError{kExitWriteFailed,
                            QStringLiteral("cannot write the score: %1").arg(out.errorString())};
        }
        return std::nullopt;
    }
    // Reports the device's error when fewer bytes than the whole text are written.
    const auto write = [&text](QIODevice &device, QString *writeError) {
        if (device.write(text) == text.size())
            return true;
        if (writeError)
            *writeError = device.errorString();
        return false;
    };
    if (FileSave::save(options.outputPath, write, &reason) != FileSave::Result::Saved) {
        return CliError{kExitWriteFailed,
                        QStringLiteral("cannot write '%1': %2").arg(options.outputPath, reason)};
    }
    return std::nullopt;
}

// The options that shape a schedule of their own: with --requirements the file does.
const char *const kRequirementsRefuse[] = {"teams",         "weeks",           "shuffle-columns",
                                           "shuffle-rows",  "shuffle-repeats", "home-away",
                                           "balance-slots", "names",           "league"};

// "constraint 3 (CA1: Lions play no home game in Week 5)", and so on.
QString conflictText(const Requirements &requirements, const SolverResult &result)
{
    QStringList parts;
    // Each conflict index points into requirements.constraints, shown with its own number and
    // type.
    for (const int index : result.conflict) {
        const Constraint &constraint = requirements.constraints[size_t(index)];
        parts << QStringLiteral("constraint %1 (%2: %3)")
                     .arg(constraint.number)
                     .arg(constraintTypeName(constraint.type),
                          describeConstraint(requirements, index));
    }
    // An empty conflict means the shape alone admits no schedule.
    QString text = parts.isEmpty()
                       ? QStringLiteral("the league's own shape (its teams, slots and round "
                                        "robins)")
                       : parts.join(QStringLiteral("; "));
    if (!result.conflictMinimal)
        text += QStringLiteral(" (the time ran out before each of them was shown to be needed)");
    return text;
}

// The solver's line on the terminal: the time or moves left and the best figures.
QByteArray solverStatusText(const SolverStatus &status)
{
    QByteArray text = "scheduling: ";
    if (status.timeLimitMs > 0) {
        // Seconds left round up: 1500 ms left gives (1500 + 999) / 1000 = 2 s, and 0 is shown once
        // time has run out.
        const qint64 left = std::max<qint64>(0, status.timeLimitMs - status.elapsedMs);
        text += QByteArray::number((left + 999) / 1000) + " s left";
    } else if (status.iterations > 0) {
        // The percentage is capped at 100.
        text += QByteArray::number(
                    std::min<qint64>(100, status.iterationsDone * 100 / status.iterations))
                + "% of the moves done";
    } else {
        // With neither a time nor a move limit, the time spent is shown.
        text += QByteArray::number(status.elapsedMs / 1000) + " s";
    }
    // Figures are shown only once a schedule exists.
    if (!status.hasSchedule)
        return text + ", no schedule yet";
    return text + ", best infeasibility " + QByteArray::number(status.best.infeasibility)
           + ", objective " + QByteArray::number(status.best.objective);
}

// Bytes to `out`, or to --output's file once they are complete.
std::optional<CliError> writeBytes(const QByteArray &bytes, const Options &options, QIODevice &out,
                                   const QString &what)
{
    if (!options.toFile) {
        if (out.write(bytes) != bytes.size()) {
            return CliError{kExitWriteFailed,
                            QStringLiteral("cannot write the %1: %2").arg(what, out.errorString())};
        }
        return std::nullopt;
    }
    // FileSave replaces the file only when this returns true, so a short write leaves the old file
    // as it was.
    const auto write = [&bytes](QIODevice &device, QString *writeError) {
        if (device.write(bytes) == bytes.size())
            return true;
        if (writeError)
            *writeError = device.errorString();
        return false;
    };
    QString reason;
    if (FileSave::save(options.outputPath, write, &reason) != FileSave::Result::Saved) {
        return CliError{kExitWriteFailed,
                        QStringLiteral("cannot write '%1': %2").arg(options.outputPath, reason)};
    }
    return std::nullopt;
}

// --requirements FILE: a schedule of the league's requirements.
std::optional<CliError> solveRequirements(const QCommandLineParser &parser, QIODevice &out,
                                          TerminalProgress *progress)
{
    for (const char *name : kRequirementsRefuse) {
        if (parser.isSet(QString::fromLatin1(name))) {
            return usageError(QStringLiteral("--%1 cannot be combined with --requirements: the "
                                             "requirements make the schedule (its teams, weeks "
                                             "and names come from the file)")
                                  .arg(QString::fromLatin1(name)));
        }
    }
    SolverOptions solver;
    // With no limit given, the search runs for 60 seconds.
    solver.timeLimitMs = 60'000;
    if (parser.isSet(QStringLiteral("iterations"))) {
        quint64 iterations = 0;
        if (auto error = checkNumber(QStringLiteral("iterations"),
                                     parser.value(QStringLiteral("iterations")), &iterations))
            return error;
        // 2^50 moves is the largest count accepted.
        if (iterations == 0 || iterations > quint64(1) << 50)
            return usageError(QStringLiteral("--iterations must be 1 or more"));
        solver.iterations = qint64(iterations);
        // --time-limit is read after this, so giving both limits the search by both.
        solver.timeLimitMs = 0; // the moves limit the run, unless a time is given too
    }
    if (parser.isSet(QStringLiteral("time-limit"))) {
        quint64 seconds = 0;
        if (auto error = checkNumber(QStringLiteral("time-limit"),
                                     parser.value(QStringLiteral("time-limit")), &seconds))
            return error;
        // The upper bound keeps seconds * 1000 well inside qint64.
        if (seconds == 0 || seconds > 10'000'000)
            return usageError(QStringLiteral("--time-limit must be 1 to 10000000 seconds"));
        solver.timeLimitMs = qint64(seconds) * 1000;
    }
    if (parser.isSet(QStringLiteral("seed"))) {
        quint64 seed = 0;
        if (auto error = checkNumber(QStringLiteral("seed"), parser.value(QStringLiteral("seed")),
                                     &seed))
            return error;
        solver.seed = seed;
    }
    // A league file gives its dates and times; a RobinX file has none.
    const QString path = parser.value(QStringLiteral("requirements"));
    const bool leagueFile = isLeagueFile(path);
    // A league file brings its own dates, times and interval, so these four are refused beside it.
    if (leagueFile) {
        for (const char *name : {"start", "off", "first-time", "interval"}) {
            if (parser.isSet(QString::fromLatin1(name))) {
                return usageError(QStringLiteral("--%1 cannot be combined with a league file: "
                                                 "the league gives its dates and times")
                                      .arg(QString::fromLatin1(name)));
            }
        }
    } else if (parser.isSet(QStringLiteral("off")) && !parser.isSet(QStringLiteral("start"))) {
        return usageError(QStringLiteral("--off needs --start: an off date needs a start date"));
    }

    Options options;
    QLocale locale;
    if (auto error = readOutputOptions(parser, options, locale))
        return error;
    // For a league file this check waits until its start date has been read.
    if (!leagueFile && options.calendar && !parser.isSet(QStringLiteral("start")))
        return usageError(QStringLiteral("--format ics needs --start: a calendar needs the "
                                         "date of the first week"));
    if (path.isEmpty())
        return usageError(QStringLiteral("--requirements needs a file name"));
    // Written over, the requirements would be lost.
    if (auto error = checkNotInput(options, path, "requirements"))
        return error;
    // Set before readLeagueSource, which formats the week dates in the default locale.
    const DefaultLocaleScope localeScope(locale);
    std::optional<LeagueSource> league;
    Requirements readRequirements;
    ScheduleRequest request;
    if (leagueFile) {
        league.emplace();
        if (auto error = readLeagueSource(path, request, *league))
            return error;
    } else {
        RobinxFile::Error readError;
        if (!RobinxFile::readInstanceFile(path, readRequirements, &readError)) {
            return usageError(QStringLiteral("cannot use the requirements '%1': %2")
                                  .arg(path, readError.message));
        }
        // The grid's dates, times and names, as for any schedule.
        request.txtNumTeams = QString::number(readRequirements.teamCount());
        request.txtNumWeeks = QString::number(readRequirements.slotCount());
        QStringList names;
        for (const QString &name : readRequirements.teamNames)
            names << name;
        request.names = TeamNames(names);
        if (parser.isSet(QStringLiteral("interval"))) {
            request.txtInterval = parser.value(QStringLiteral("interval"));
            if (auto error = checkNumber(QStringLiteral("interval"), request.txtInterval))
                return error;
        }
        // The team is found among the file's own names.
        if (auto error = readTeam(parser, request.names, readRequirements.teamCount(), options))
            return error;
        if (auto error = readCalendar(parser, request))
            return error;
    }
    const Requirements &requirements = league ? league->instance.requirements : readRequirements;
    if (league) {
        // An empty first-week text means the league has no start date.
        if (options.calendar && request.txtFirstWeek.isEmpty()) {
            return usageError(QStringLiteral("the league '%1' has no dates: a calendar needs the "
                                             "date of the first week")
                                  .arg(path));
        }
        if (auto error = readTeam(parser, request.names, requirements.teamCount(), options))
            return error;
    }
    const RequestCheck check = ScheduleGenerator::checkRequest(request);
    // Without a plan no grid can be written; RobinX output writes the solution alone and needs
    // none, so after this check every non-RobinX path has a plan.
    if (!check.plan && !options.robinx) {
        return usageError(check.outcome.message.isEmpty()
                              ? QStringLiteral("the requirements '%1' cannot be written as a "
                                               "schedule")
                                    .arg(path)
                              : check.outcome.message);
    }

    const bool watched = progress && !parser.isSet(QStringLiteral("quiet"))
                         && (options.toFile || !progress->standardOutputIsTerminal);
    if (watched) {
        // The callback only shows the status; returning true lets the search go on.
        solver.progress = [progress](const SolverStatus &status) {
            progress->status(solverStatusText(status));
            return true;
        };
    }
    const SolverResult result = RequirementsSolver::solve(requirements, solver);
    // The progress line is ended before any message or output below.
    if (progress)
        progress->finish();
    switch (result.outcome) {
    case SolverResult::Outcome::Impossible:
        return usageError(
            QStringLiteral("cannot schedule the requirements '%1': %2").arg(path, result.problem));
    case SolverResult::Outcome::Conflict:
        return CliError{kExitConflict,
                        QStringLiteral("no schedule can meet these requirements together: ")
                            + (league ? leagueConflictText(*league, result)
                                      : conflictText(requirements, result))};
    case SolverResult::Outcome::Feasible:
    // A schedule found out of time is still written below, and the exit code then says it was not
    // good enough.
    case SolverResult::Outcome::NotFound: break;
    }

    std::optional<CliError> written;
    if (options.robinx) {
        written = writeBytes(RobinxFile::writeSolution(requirements, result.schedule, result.score),
                             options, out, QStringLiteral("schedule"));
    } else {
        // The report adds the requirements' part, in the league's words or the file's.
        if (options.report)
            options.requirements = league ? league->list : fromInstance(requirements);
        // SolvedRows turns the solver's schedule into rows along the plan, just as the generator's
        // rows are.
        SolvedRows rows(*check.plan, requirements, result.schedule);
        written = writeWatched(parser, rows, options, out, progress);
    }
    if (written)
        return written;
    // The NotFound exit follows a successful write, so the best schedule found is on the output
    // even though the run fails.
    if (result.outcome == SolverResult::Outcome::NotFound && league) {
        // The Musts the schedule written misses, in the league's words.
        const std::vector<qint64> deviations = requirementDeviations(
            league->instance, int(league->list.size()), result.schedule);
        QStringList missed;
        for (size_t i = 0; i < deviations.size(); ++i) {
            if (deviations[i] > 0 && league->list[i].must)
                missed << league->requirementText(int(i));
        }
        return CliError{kExitNotFound,
                        QStringLiteral("no schedule meeting every Must was found in the time "
                                       "given; the schedule written misses %1")
                            .arg(missed.join(QStringLiteral("; ")))};
    }
    if (result.outcome == SolverResult::Outcome::NotFound) {
        return CliError{kExitNotFound,
                        QStringLiteral("no schedule meeting every hard constraint was found in "
                                       "the time given; the schedule written has infeasibility "
                                       "%1 (objective %2)")
                            .arg(result.score.infeasibility)
                            .arg(result.score.objective)};
    }
    return std::nullopt;
}

std::optional<CliError> run(const QStringList &arguments, QIODevice &out, QIODevice *in,
                            TerminalProgress *progress)
{
    QCommandLineParser parser;
    // A single dash reads as a long option, so "-teams 6" is the same as "--teams 6".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    addOptions(parser);
    // The parser expects the program name first.
    if (!parser.parse(QStringList{QStringLiteral("rotamond-cli")} + arguments))
        return usageError(parser.errorText());
    if (!parser.positionalArguments().isEmpty()) {
        return usageError(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    }

    // --help wins over --version, and each is answered before any other option is checked.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version"))) {
        const QByteArray text =
            parser.isSet(QStringLiteral("help"))
                ? QString::fromLatin1(kUsage).arg(MainWindowSettings::kDefaultWeeks).toUtf8()
                : QByteArray("rotamond-cli ") + ProgramInfo::kVersion + '\n';
        if (out.write(text) != text.size())
            return CliError{kExitWriteFailed, out.errorString()};
        return std::nullopt;
    }

    // The change options, --repair and --force route here before anything else, so "--league F
    // --repair" is a change, not an export.
    if (parser.isSet(u"repair"_s) || parser.isSet(u"force"_s)
        || std::any_of(
            std::begin(kChangeOptions), std::end(kChangeOptions),
            [&parser](const char *name) { return parser.isSet(QString::fromLatin1(name)); }))
        return changeSavedLeague(parser, out);
    if (parser.isSet(QStringLiteral("score")))
        return scoreRequirements(parser, out);
    if (parser.isSet(QStringLiteral("requirements")))
        return solveRequirements(parser, out, progress);
    // Outside --requirements (and a change, which routes earlier) these limits would have nothing
    // to limit.
    for (const char *name : {"time-limit", "iterations"}) {
        if (parser.isSet(QString::fromLatin1(name))) {
            return usageError(QStringLiteral("--%1 is for --requirements: it limits the search "
                                             "for a schedule of a league's requirements")
                                  .arg(QString::fromLatin1(name)));
        }
    }
    if (parser.value(QStringLiteral("format")) == u"robinx") {
        return usageError(QStringLiteral("--format robinx writes a schedule of a league's "
                                         "requirements: it needs --requirements"));
    }
    Options options;
    QLocale locale;
    // A league file replaces every schedule option; writeLeague refuses them itself.
    if (parser.isSet(QStringLiteral("league")))
        return writeLeague(parser, out, progress);
    if (auto error = readScheduleOptions(parser, options))
        return error;
    if (auto error = readOutputOptions(parser, options, locale))
        return error;
    // A calendar places games on days: an undated schedule has none.
    if (options.calendar && !parser.isSet(QStringLiteral("start")))
        return usageError(QStringLiteral("--format ics needs --start: a calendar needs the "
                                         "date of the first week"));
    // Standard input cannot be the output file, so only a named file is compared.
    if (parser.isSet(QStringLiteral("names")) && parser.value(QStringLiteral("names")) != u"-") {
        if (auto error = checkNotInput(options, parser.value(QStringLiteral("names")), "names"))
            return error;
    }
    if (auto error = readNames(parser, in, options.request))
        return error;
    // txtNumTeams has already passed checkNumber, so toLongLong reads it back as the team count.
    if (auto error = readTeam(parser, options.request.names,
                              options.request.txtNumTeams.toLongLong(), options))
        return error;

    // From here on, dates are written in the chosen locale, both readCalendar's texts and the
    // writer's.
    const DefaultLocaleScope localeScope(locale);
    if (auto error = readCalendar(parser, options.request))
        return error;

    ScheduleGenerator generator;
    if (options.seed) {
        const quint64 seed = *options.seed;
        // Every Random the generator asks for starts from the same seed, so equal options give
        // equal schedules.
        generator.setRandomFactory([seed] { return Random(seed); });
    }
    ScheduleOutcome outcome;
    // The schedule is streamed: its rows are made as the writer asks for them.
    const std::unique_ptr<ScheduleStream> rows = generator.streamSchedule(options.request, outcome);
    switch (outcome.status) {
    case ScheduleOutcome::Status::Created: break;
    case ScheduleOutcome::Status::Refused: return usageError(outcome.message);
    case ScheduleOutcome::Status::Ignored:
    case ScheduleOutcome::Status::Cancelled:
        return usageError(
            QStringLiteral("no schedule was made for %1 teams").arg(options.request.txtNumTeams));
    }
    const SchedulePlan &plan = rows->plan();
    // The calendar's dates are checked against the plan before the first row is written.
    if (auto error = checkCalendar(options, rows->league(), plan.startDay, plan.lastDay, plan.W))
        return error;
    return writeWatched(parser, *rows, options, out, progress);
}

} // namespace

QString escapeControls(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar ch : text) {
        // Only Unicode control characters are escaped; everything else, including other invisible
        // characters, passes through unchanged.
        if (ch.category() != QChar::Other_Control) {
            shown += ch;
            continue;
        }
        switch (ch.unicode()) {
        case '\n': shown += u"\\n"; break;
        case '\r': shown += u"\\r"; break;
        case '\t': shown += u"\\t"; break;
        case 0x1b: shown += u"\\e"; break;
        // Every other control character (C0, DEL, C1) lies below U+0100.
        default: shown += QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QLatin1Char('0'));
        }
    }
    return shown;
}

int runCli(const QStringList &arguments, QIODevice &out, QTextStream &err, QIODevice *in,
           TerminalProgress *progress)
{
    std::optional<CliError> error;
    try {
        // Every error path of run returns a CliError; only running out of memory is caught here.
        error = run(arguments, out, in, progress);
    } catch (const std::bad_alloc &) {
        // Every input is bounded; this says so in one line should memory run out all the
        // same (a limit set for the process), rather than ending on an abort.
        error = CliError{kExitWriteFailed, QStringLiteral("out of memory")};
    }
    if (progress)
        progress->finish(); // before any message, which must start a line of its own
    if (!error)
        return kExitOk;
    // Messages quote the arguments; their control characters would otherwise act on the
    // terminal (recolour it, move the cursor, ...) and break the one-line rule.
    err << "rotamond-cli: " << escapeControls(error->message) << '\n';
    // Flushed at once, so the message is out before the exit code is returned.
    err.flush();
    return error->code;
}

} // namespace rotamond
