// RobinX instance and solution files: what the reader refuses (and where it says the
// fault is), groups folded into the constraints' sets, and files written and read back.

#include "RequirementsCases.h"
#include "requirements/RobinxFile.h"

#include <QDir>
#include <QTest>

using namespace rotamond;

namespace {

// A league of `teams` teams and `slots` slots; `constraints` go in the capacity group.
// The header takes lines 1-3, the teams and slots a line each, the line after them opens
// the constraints: the first constraint stands on line teams + slots + 6.
QByteArray instance(const QByteArray &constraints, int teams = 4, int slotCount = 6,
                    const QByteArray &format = "<numberRoundRobin>2</numberRoundRobin>"
                                               "<compactness>C</compactness>",
                    const QByteArray &resources = {})
{
    QByteArray text = "<?xml version=\"1.0\"?>\n<Instance><Structure><Format>" + format
                      + "</Format></Structure>\n<Resources>" + resources + "<Teams>\n";
    for (int t = 0; t < teams; ++t)
        text += "<team id=\"" + QByteArray::number(t) + "\" name=\"T" + QByteArray::number(t)
                + "\"/>\n";
    text += "</Teams><Slots>\n";
    // Slots follow the line that closes <Teams>. With 4 teams, slot s stands on line s + 9.
    for (int s = 0; s < slotCount; ++s)
        text += "<slot id=\"" + QByteArray::number(s) + "\" name=\"S" + QByteArray::number(s)
                + "\"/>\n";
    // The constraints are spliced in raw, so the line arithmetic holds only if each constraint
    // ends in its own newline, as kCa1 does. Rows that rename <CapacityConstraints> find the
    // opening tag on the line just before the first constraint.
    text += "</Slots></Resources><Constraints><CapacityConstraints>\n" + constraints
            + "</CapacityConstraints></Constraints></Instance>\n";
    return text;
}

// The line of the first constraint in instance() with the default size.
constexpr int kFirstConstraintLine = 4 + 6 + 6;

// A single CA1 on one line. It names team 0 and slot 1, which every default league has, so each
// refusal row that edits one of its attributes finds no other fault first.
const QByteArray kCa1 = "<CA1 min=\"0\" max=\"1\" mode=\"H\" teams=\"0\" slots=\"1\" penalty=\"1\" "
                        "type=\"HARD\"/>\n";

QByteArray solution(const Schedule &games)
{
    QByteArray text = "<Solution><MetaData/><Games>\n";
    for (const Game &g : games) {
        // Each game is written home, away, slot, matching the field order of Game in the schedules
        // below.
        text += "<ScheduledMatch home=\"" + QByteArray::number(g.home) + "\" away=\""
                + QByteArray::number(g.away) + "\" slot=\"" + QByteArray::number(g.slot) + "\"/>\n";
    }
    return text + "</Games></Solution>\n";
}

// A double round robin of four teams over six slots.
const Schedule kFourTeams = {{0, 1, 0}, {2, 3, 0}, {0, 2, 1}, {1, 3, 1}, {0, 3, 2}, {1, 2, 2},
                             {1, 0, 3}, {3, 2, 3}, {2, 0, 4}, {3, 1, 4}, {3, 0, 5}, {2, 1, 5}};

// A failed read only logs the message and still returns the model. A test that reads a bad file
// therefore fails on its own comparisons, with the reader's message in the log.
Requirements read(const QByteArray &bytes)
{
    Requirements requirements;
    RobinxFile::Error error;
    // The error's line is not used here; only the message is logged.
    if (!RobinxFile::readInstance(bytes, requirements, &error))
        qWarning("%s", qPrintable(error.message));
    return requirements;
}

// The model with the lines it was read from forgotten.
Requirements withoutLines(Requirements requirements)
{
    // The line of each constraint depends on where a file put it. A freshly drawn model and a
    // written-then-read one need not agree on it, so it is zeroed before comparing.
    for (Constraint &c : requirements.constraints)
        c.line = 0;
    return requirements;
}

} // namespace

// Qt Test pairs each slot ending in _data with the slot of the same name without it, and runs that
// slot once per row.
class tst_RobinxFile : public QObject
{
    Q_OBJECT

private slots:
    void refusedInstances_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line"); // -1: any

        // The line defaults to -1, so a row that leaves it out checks only the message.
        const auto row = [](const char *name, const QByteArray &bytes, const char *message,
                            int line = -1) {
            QTest::newRow(name) << bytes << QString::fromUtf8(message) << line;
        };
        const int at = kFirstConstraintLine;
        row("empty", "", "the file is empty", 0);
        row("not XML", "hello", "not well-formed XML");
        // Cutting at 300 bytes stops the document before its closing tags. The fault is then an
        // early end, not malformed syntax.
        row("cut short", instance(kCa1).left(300), "the file ends too early");
        row("a solution", solution(kFourTeams),
            "not a RobinX instance: the file starts with <Solution>");
        // A complete instance followed by a second root element is malformed even though the first
        // part alone would be read.
        row("more after the end", instance(kCa1) + "<Instance/>", "not well-formed XML");
        row("entity expansion",
            "<?xml version=\"1.0\"?><!DOCTYPE Instance [<!ENTITY a \"aaaaaaaaaa\">"
            "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c "
            "\"&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
            "<Instance><MetaData><InstanceName>&c;</InstanceName></MetaData></Instance>",
            "a document type declaration is not allowed", 1);
        // The same refusal covers an entity that would pull in a local file: the declaration is
        // rejected whatever it declares.
        row("external entity",
            "<?xml version=\"1.0\"?><!DOCTYPE Instance [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
            "<Instance><MetaData><InstanceName>&e;</InstanceName></MetaData></Instance>",
            "a document type declaration is not allowed", 1);
        row("undeclared entity",
            "<Instance><MetaData><InstanceName>&e;</InstanceName></MetaData></Instance>",
            "not well-formed XML");
        // One hundred thousand levels far exceed the 32-level limit the message names, so the
        // depth check must trip long before the end of the input.
        row("deep nesting",
            "<Instance><MetaData>" + QByteArray("<a>").repeated(100000)
                + QByteArray("</a>").repeated(100000) + "</MetaData></Instance>",
            "elements nested more than 32 deep");
        row("a thousand and one teams", instance(kCa1, RobinxFile::kMaxTeams + 1, 6),
            "more than 1000 of <team>");
        // The input is nothing but spaces, so only its length can be at fault. The line is 0
        // because the size is a property of the whole file.
        row("beyond the size cap", QByteArray(RobinxFile::kMaxFileBytes + 1, ' '),
            "more than 32 MB", 0);
        // Twenty nines overflow even an unsigned 64-bit integer. The message must still quote the
        // text as written and give the accepted range.
        row("huge number", instance(kCa1).replace("max=\"1\"", "max=\"99999999999999999999\""),
            "CA1 max=\"99999999999999999999\" is not a whole number from 0 to 1000000", at);
        row("negative number", instance(kCa1).replace("penalty=\"1\"", "penalty=\"-1\""),
            "is not a whole number", at);
        // With 4 teams the ids run 0 to 3, so the second item of the list, 4, is the one refused.
        row("team out of range", instance(kCa1).replace("teams=\"0\"", "teams=\"1;4\""),
            "CA1: there is no team 4", at);
        row("slot out of range", instance(kCa1).replace("slots=\"1\"", "slots=\"6\""),
            "CA1: there is no slot 6", at);
        // The id is refused against a fixed cap of 9999 rather than against the 6 slots, so a huge
        // id gets its own message.
        row("id beyond any cap", instance(kCa1).replace("slots=\"1\"", "slots=\"123456789\""),
            "CA1 slots: \"123456789\" is not an id from 0 to 9999", at);
        // Two separators in a row leave an empty item, which is refused. A single trailing ';' is
        // accepted, as the lists in repeatedIdsFoldOnce and the GA1 meetings show.
        row("an empty item", instance(kCa1).replace("slots=\"1\"", "slots=\"1;;2\""),
            "CA1 slots: \"\" is not an id", at);
        // Items are not trimmed, so the space makes the second item unreadable.
        row("spaces in a list", instance(kCa1).replace("slots=\"1\"", "slots=\"1; 2\""),
            "CA1 slots: \" 2\" is not an id", at);
        row("team id twice", instance(kCa1).replace("<team id=\"2\"", "<team id=\"1\""),
            "the team id 1 is used twice", 6);
        // Ids 0, 1, 7, 3 are all distinct, but 2 is absent, which is reported as a gap.
        row("team ids with a gap", instance(kCa1).replace("<team id=\"2\"", "<team id=\"7\""),
            "the team ids skip 2");
        // The unknown CA5 follows kCa1, so the fault is on the second constraint's line, at + 1.
        row("unknown type",
            instance(kCa1 + "<CA5 min=\"0\" max=\"1\" penalty=\"1\" type=\"HARD\"/>\n"),
            "the constraint type CA5 is one this program does not know", at + 1);
        // Both tags are renamed. The fault is reported on the line where the group opens, one line
        // before the first constraint.
        row("unknown group", instance(kCa1).replace("CapacityConstraints", "TravelConstraints"),
            "<TravelConstraints> is not a group of constraints", at - 1);
        row("unknown mode",
            instance("<CA2 min=\"0\" max=\"1\" mode1=\"H\" mode2=\"SOMETIMES\" teams1=\"0\" "
                     "teams2=\"1\" "
                     "slots=\"0\" penalty=\"1\" type=\"SOFT\"/>\n"),
            "CA2 mode2=\"SOMETIMES\" is a mode this program does not know (it knows GLOBAL, EVERY)",
            at);
        // BR2 accepts only HA as its home mode, so H, which BR1 accepts, is refused here.
        row("home breaks of a set",
            instance("<BR2 intp=\"0\" homeMode=\"H\" mode2=\"LEQ\" teams=\"0\" slots=\"0\" "
                     "penalty=\"1\" "
                     "type=\"SOFT\"/>\n"),
            "BR2 homeMode=\"H\" is a mode this program does not know (it knows HA)", at);
        row("separation in games",
            instance(
                "<SE1 min=\"2\" mode1=\"GAMES\" teams=\"0;1\" penalty=\"1\" type=\"SOFT\"/>\n"),
            "SE1 mode1=\"GAMES\" is a mode", at);
        row("neither hard nor soft", instance(kCa1).replace("HARD", "FIRM"),
            "CA1 type=\"FIRM\" is a mode this program does not know (it knows SOFT, HARD)", at);
        row("no min", instance(kCa1).replace("min=\"0\" ", ""), "CA1 has no min", at);
        row("min above max", instance(kCa1).replace("min=\"0\"", "min=\"2\""),
            "CA1 min=\"2\" is above max=\"1\"", at);
        row("a team meets itself",
            instance("<GA1 min=\"0\" max=\"1\" meetings=\"1,1;\" slots=\"0\" penalty=\"1\" "
                     "type=\"SOFT\"/>\n"),
            "a team cannot meet itself", at);
        // A window of 7 slots cannot fit in a season of 6.
        row("a window longer than the season",
            instance("<CA3 intp=\"7\" min=\"0\" max=\"1\" mode1=\"H\" mode2=\"SLOTS\" teams1=\"0\" "
                     "teams2=\"1\" penalty=\"1\" type=\"SOFT\"/>\n"),
            "a window longer than the 6 slots", at);
        row("undeclared group",
            instance(kCa1).replace("<team id=\"1\"", "<team teamGroups=\"0\" id=\"1\""),
            "the team group 0 is not declared", 5);
        row("three round robins",
            instance(kCa1, 4, 6,
                     "<numberRoundRobin>3</numberRoundRobin><compactness>C</compactness>"),
            "this program schedules 1 or 2 round robins");
        row("unknown game mode",
            instance(kCa1, 4, 6,
                     "<numberRoundRobin>2</numberRoundRobin><compactness>C</"
                     "compactness><gameMode>M</gameMode>"),
            "gameMode \"M\" is a mode this program does not know");
        row("compact with odd teams", instance(kCa1, 5, 10),
            "a compact schedule (C) needs an even number of teams", 0);
        // A compact double round robin of 4 teams has 2 × (4 − 1) = 6 rounds, each in its own
        // slot, so 7 slots are refused.
        row("compact with spare slots", instance(kCa1, 4, 7),
            "a compact schedule (C) of 4 teams has 6 slots, not 7", 0);
        // With an odd count each round rests one team, so 5 teams need 5 rounds per round robin
        // and 10 in all. That is one more than the 9 slots.
        row("relaxed with too few slots",
            instance(kCa1, 5, 9,
                     "<numberRoundRobin>2</numberRoundRobin><compactness>R</compactness>"),
            "9 slots cannot hold the 10 rounds of 5 teams", 0);
        row("two leagues",
            instance(kCa1, 4, 6,
                     "<numberRoundRobin>2</numberRoundRobin><compactness>C</compactness>",
                     "<Leagues><league id=\"0\"/><league id=\"1\"/></Leagues>"),
            "a second league");
        row("travel objective",
            QByteArray(instance(kCa1))
                .replace("<Resources>", "<ObjectiveFunction><Objective>TRAVEL</Objective></"
                                        "ObjectiveFunction><Resources>"),
            "the objective \"TRAVEL\" is one this program does not know");
        row("no format", "<Instance><Resources/></Instance>", "the file has no <Structure><Format>",
            0);
    }

    // Besides the message and line, a failed read must leave the caller's model as it was. The
    // sentinel name checks this.
    void refusedInstances()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(int, line);
        Requirements requirements;
        requirements.name = QStringLiteral("untouched");
        RobinxFile::Error error;
        QVERIFY(!RobinxFile::readInstance(bytes, requirements, &error));
        QVERIFY2(error.message.contains(message), qPrintable(error.message));
        // When a line is given, the message must also begin with that line's prefix. A line of 0
        // has no prefix to check.
        if (line >= 0) {
            QCOMPARE(error.line, line);
            if (line > 0)
                QVERIFY(error.message.startsWith(QStringLiteral("line %1: ").arg(line)));
        }
        QCOMPARE(requirements.name, QStringLiteral("untouched"));
    }

    // A list that names its ids millions of times costs no more than its ids.
    void repeatedIdsFoldOnce()
    {
        // 2 << 20 repeats make 2,097,152 copies of "3;1;", about 8 MB of ids. That is under the
        // file cap but costly if each mention were kept.
        const QByteArray many = QByteArray("3;1;").repeated(2 << 20);
        const Requirements r = read(
            instance(QByteArray(kCa1).replace("slots=\"1\"", "slots=\"" + many + "\"")));
        QCOMPARE(r.constraints.size(), size_t(1));
        // Duplicates fold into a sorted set of the two ids.
        QCOMPARE(r.constraints[0].slotIds, (std::vector<int>{1, 3}));
    }

    // A constraint's set is the union of its ids and its groups' members, sorted; each
    // constraint knows its number and line, in document order across groups.
    void groupsAndNumbers()
    {
        // Two team groups and one slot group, declared so that team and slot elements can refer to
        // them.
        const QByteArray resources =
            "<TeamGroups><teamGroup id=\"0\" name=\"North\"/><teamGroup id=\"1\" name=\"South\"/>"
            "</TeamGroups><SlotGroups><slotGroup id=\"0\" name=\"Autumn\"/></SlotGroups>";
        // BR1 sits in a <BreakConstraints> group between two separate <CapacityConstraints>
        // groups. A repeated group is accepted, and numbering runs through all groups in order.
        QByteArray bytes = instance(
            "<CA1 min=\"0\" max=\"1\" mode=\"H\" teams=\"3\" teamGroups=\"0\" slots=\"5\" "
            "slotGroups=\"0\" penalty=\"2\" "
            "type=\"SOFT\"/>\n</CapacityConstraints><BreakConstraints>\n"
            "<BR1 intp=\"1\" mode1=\"LEQ\" mode2=\"A\" teamGroups=\"1\" slots=\"0\" penalty=\"1\" "
            "type=\"HARD\"/>\n"
            "</BreakConstraints><CapacityConstraints>\n"
            "<CA4 min=\"0\" max=\"1\" mode1=\"HA\" mode2=\"EVERY\" teams1=\"0;1\" teams2=\"2\" "
            "slots=\"2\" "
            "penalty=\"1\" type=\"SOFT\"/>\n",
            4, 6, "<numberRoundRobin>2</numberRoundRobin><compactness>C</compactness>", resources);
        // Teams take a list in teamGroups while slots take a single slotGroup. This leaves team
        // group 0 = {0, 1}, team group 1 = {1, 2} and slot group 0 = {1, 2}.
        bytes.replace("<team id=\"0\"", "<team teamGroups=\"0\" id=\"0\"")
            .replace("<team id=\"1\"", "<team teamGroups=\"0;1\" id=\"1\"")
            .replace("<team id=\"2\"", "<team teamGroups=\"1\" id=\"2\"")
            .replace("<slot id=\"1\"", "<slot slotGroup=\"0\" id=\"1\"")
            .replace("<slot id=\"2\"", "<slot slotGroup=\"0\" id=\"2\"");
        const Requirements r = read(bytes);
        QCOMPARE(r.constraints.size(), size_t(3));
        QCOMPARE(r.teamGroups.size(), size_t(2));
        QCOMPARE(r.teamGroups[1].name, QStringLiteral("South"));
        QCOMPARE(r.teamGroups[1].members, (std::vector<int>{1, 2}));
        const Constraint &ca1 = r.constraints[0];
        // Team 3 from the ids joined with group 0's members {0, 1} gives {0, 1, 3}.
        QCOMPARE(ca1.teamIds, (std::vector<int>{0, 1, 3}));
        // Slot 5 joined with slot group 0's members {1, 2} gives {1, 2, 5}.
        QCOMPARE(ca1.slotIds, (std::vector<int>{1, 2, 5}));
        QCOMPARE(ca1.penalty, 2);
        QVERIFY(!ca1.hard);
        const Constraint &br1 = r.constraints[1];
        QCOMPARE(br1.type, ConstraintType::BR1);
        QCOMPARE(br1.number, 2);
        QCOMPARE(br1.line, kFirstConstraintLine + 2);
        QCOMPARE(br1.teamIds, (std::vector<int>{1, 2}));
        QCOMPARE(br1.mode, HomeAway::Away);
        // BR1's intp of 1 is held as the constraint's max.
        QCOMPARE(br1.max, 1);
        QCOMPARE(r.constraints[2].number, 3);
        QCOMPARE(r.constraints[2].scope, Scope::Every);
    }

    // Written and read back: the same requirements, with the constraints in the same
    // order (so under the same numbers), their groups and names, whatever they hold.
    void instanceRoundTrip_data()
    {
        QTest::addColumn<QString>("path"); // empty: the drawn league
        QTest::newRow("drawn") << QString();
        // ROTAMOND_ROBINX_DIR comes from the build. Files that are absent add no row, so without
        // the folder only the drawn league runs.
        const QDir dir(QStringLiteral(ROTAMOND_ROBINX_DIR "/itc2021/instances"));
        for (const char *name :
             {"ITC2021_Test4.xml", "ITC2021_Late_14.xml", "ITC2021_Middle_2.xml"}) {
            if (dir.exists(QString::fromLatin1(name)))
                QTest::newRow(name) << dir.filePath(QString::fromLatin1(name));
        }
    }

    void instanceRoundTrip()
    {
        QFETCH(QString, path);
        Requirements original;
        if (path.isEmpty()) {
            // A fixed seed draws the same constraints on every run, so a failure can be
            // reproduced.
            cases::Dice dice(7);
            original = cases::league(6, 2, false, true, 12);
            // The name holds every character XML must escape in text and attributes: &, <, > and a
            // double quote.
            original.name = QStringLiteral("Rovers & United <shared> \"ground\"");
            original.teamNames[2] = QStringLiteral("Léon's 'Ålesund' & Co");
            // A group with no members must survive the round trip as an empty group rather than
            // vanish.
            original.teamGroups = {{QStringLiteral("North"), {0, 2, 5}},
                                   {QStringLiteral("Empty"), {}}};
            original.slotGroups = {{QStringLiteral("Winter"), {3, 4}}};
            // The types are interleaved and CA3 appears twice. Reading back the same order and
            // numbers shows the writer keeps document order rather than grouping by type.
            for (const ConstraintType type :
                 {ConstraintType::CA3, ConstraintType::BR1, ConstraintType::CA1,
                  ConstraintType::CA2, ConstraintType::SE2, ConstraintType::CA4,
                  ConstraintType::GA1, ConstraintType::BR2, ConstraintType::FA2,
                  ConstraintType::SE1, ConstraintType::CA3}) {
                original.constraints.push_back(
                    cases::drawnConstraint(type, HomeAway(dice.below(3)), Scope(dice.below(2)),
                                           WindowUnit(dice.below(2)), original, dice));
                // Numbers run from 1 in the order pushed, matching what the reader assigns.
                original.constraints.back().number = int(original.constraints.size());
            }
        } else {
            RobinxFile::Error error;
            QVERIFY2(RobinxFile::readInstanceFile(path, original, &error),
                     qPrintable(error.message));
        }
        const QByteArray written = RobinxFile::writeInstance(original);
        Requirements back;
        RobinxFile::Error error;
        QVERIFY2(RobinxFile::readInstance(written, back, &error), qPrintable(error.message));
        // The whole model must compare equal, apart from the lines the file put each constraint
        // on.
        QVERIFY(withoutLines(back) == withoutLines(original));
        // Written again, the bytes are the same.
        QCOMPARE(RobinxFile::writeInstance(back), written);
    }

    // The score is written as attributes of <ObjectiveValue>, and the games must read back in the
    // same order they were written.
    void solutionRoundTrip()
    {
        const Requirements r = read(instance(kCa1));
        const QByteArray written = RobinxFile::writeSolution(r, kFourTeams, Score{3, 14});
        QVERIFY(written.contains("<ObjectiveValue infeasibility=\"3\" objective=\"14\"/>"));
        // Index 9 of kFourTeams, {3, 1, 4}, written home, away, slot.
        QVERIFY(written.contains("<ScheduledMatch home=\"3\" away=\"1\" slot=\"4\"/>"));
        Schedule back;
        RobinxFile::Error error;
        QVERIFY2(RobinxFile::readSolution(written, r, back, &error), qPrintable(error.message));
        QCOMPARE(back, kFourTeams);
    }

    void refusedSolutions_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");

        // Doubled reads as a compact league of 6 slots. Single reads as a relaxed single round
        // robin over 4 slots, chosen by the test from the "C<" in the format.
        const QByteArray doubled =
            "<numberRoundRobin>2</numberRoundRobin><compactness>C</compactness>";
        const QByteArray single =
            "<numberRoundRobin>1</numberRoundRobin><compactness>R</compactness>";
        Schedule games = kFourTeams;
        const auto row = [&](const char *name, const QByteArray &format, const Schedule &s,
                             const char *message, int line) {
            QTest::newRow(name) << format << solution(s) << QString::fromUtf8(message) << line;
        };
        // Line 1 holds <Games>: game i stands on line i + 2.
        games[5].slot = 1;
        row("a team twice in a slot", doubled, games, "T1 (team 1) plays twice in slot 1", 7);
        games = kFourTeams;
        games[10] = {0, 1, 5};
        games.pop_back();
        row("a game repeated", doubled, games,
            "T0 (team 0) plays at home against T1 (team 1) a second time", 12);
        games = kFourTeams;
        games.pop_back();
        row("a game missing", doubled, games,
            "1 of the 12 games are missing, among them T2 (team 2) at home against T1 (team 1)", 0);
        games = kFourTeams;
        games[3].away = 4;
        row("a team out of range", doubled, games, "there is no team 4 (the teams are 0 to 3)", 5);
        games = kFourTeams;
        games[3].slot = 6;
        row("a slot out of range", doubled, games, "there is no slot 6 (the slots are 0 to 5)", 5);
        games = kFourTeams;
        games[0].away = 0;
        row("a team against itself", doubled, games, "T0 (team 0) cannot play itself", 2);
        const Schedule once = {{0, 1, 0}, {2, 3, 0}, {0, 2, 1}, {1, 0, 2}};
        row("a single round robin's pair twice", single, once,
            "T1 (team 1) and T0 (team 0) meet a second time", 5);
        // An instance offered as a solution is refused by its root element. The line is left
        // unchecked.
        QTest::newRow("not a solution")
            << doubled << instance(kCa1) << QStringLiteral("not a RobinX solution") << -1;
        QTest::newRow("something else among the games")
            << doubled << solution(kFourTeams).replace("<Games>", "<Games><Game/>")
            << QStringLiteral("<Game> among the games") << 1;
    }

    void refusedSolutions()
    {
        QFETCH(QByteArray, format);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(int, line);
        // The chosen format must read cleanly into a 4-team league. Otherwise every row would fail
        // for the wrong reason.
        const Requirements r = read(instance(kCa1, 4, format.contains("C<") ? 6 : 4, format));
        QCOMPARE(r.teamCount(), 4);
        // The sentinel schedule must survive each failed read unchanged, as checked at the end.
        Schedule schedule = {{1, 2, 3}};
        RobinxFile::Error error;
        QVERIFY(!RobinxFile::readSolution(bytes, r, schedule, &error));
        QVERIFY2(error.message.contains(message), qPrintable(error.message));
        if (line >= 0)
            QCOMPARE(error.line, line);
        QCOMPARE(schedule, (Schedule{{1, 2, 3}}));
    }

    void missingFile()
    {
        Requirements r;
        RobinxFile::Error error;
        // The message must quote the path, so the user can see which file could not be read.
        QVERIFY(
            !RobinxFile::readInstanceFile(QStringLiteral("/nonexistent/league.xml"), r, &error));
        QVERIFY2(error.message.startsWith(QStringLiteral("cannot read '/nonexistent/league.xml'")),
                 qPrintable(error.message));
    }
};

// The test needs no GUI, so it runs under a core application.
QTEST_GUILESS_MAIN(tst_RobinxFile)
#include "tst_RobinxFile.moc"
