// The Requirements window and its editor: each kind's fields and the requirement they
// make, weeks picked by range and in the month view (a day marks its week, off dates
// skipped), what OK refuses, and the list's lines, marks, Must / Prefer and removal.
#include "requirements/LeagueRequirements.h"
#include "ui/dates/MiniCalendar.h"
#include "ui/requirements/RequirementEditor.h"
#include "ui/requirements/RequirementLeague.h"
#include "ui/requirements/SolveDialog.h"
#include "ui/requirements/frmRequirements.h"

#include "ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace rotamond;
using rotamond::testing::ScriptedDialogs;

// Drives the Requirements window, its editor and the solve dialog's texts as a user would, and
// checks what each gives back. Every widget is reached through its object name. Fixtures build a
// four-team, eight-week league, either dated weekly with one off date or plain, and make() fills a
// requirement field by field. enter() turns such a requirement into combo, spin, check and radio
// settings, so the editor's requirement() can be compared with what was entered. LeagueRequirement
// is declared a metatype so it can be a column of the data-driven tests.
Q_DECLARE_METATYPE(rotamond::LeagueRequirement)

namespace {

// Searches the whole tree below window by object name. A name the form lacks stops the run with
// qFatal instead of returning null, so no test goes on with a missing widget.
template<typename T>
T *find(const QObject &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return found;
}

// Three named teams and an empty fourth name, so team 4 falls back to a numbered name ("Team 4" in
// weeksAreNamedByDateSkippingOffDates).
TeamNames fourNames()
{
    return TeamNames({u"Lions"_s, u"Tigers"_s, u"Bears"_s, QString()});
}

// 4 teams over 8 weeks, dated weekly from 5 Oct 2026 with 19 Oct 2026 off.
RequirementSetup datedSetup()
{
    RequirementSetup s;
    s.teams = 4;
    s.weeks = 8;
    s.names = fourNames();
    s.startDay = Date(2026, 10, 5).dayNumber();
    s.offDays = {Date(2026, 10, 19).dayNumber()};
    return s;
}

// The same league with no start day and no off days, so its weeks carry no date names.
RequirementSetup plainSetup()
{
    RequirementSetup s = datedSetup();
    s.startDay.reset();
    s.offDays.clear();
    return s;
}

// Left to the defaults, a requirement is a Must at normal weight with home not fixed.
LeagueRequirement make(RequirementKind kind, int team, int other, int count, std::vector<int> weeks,
                       bool must = true, int weight = kWeightNormal, bool homeFixed = false)
{
    LeagueRequirement r;
    r.kind = kind;
    r.team = team;
    r.other = other;
    r.count = count;
    r.weeks = std::move(weeks);
    r.must = must;
    r.weight = weight;
    r.homeFixed = homeFixed;
    return r;
}

// The index of kind in editableKinds(), taken as the order of cboKind. A kind not in the list
// gives the list's size.
int kindIndex(RequirementKind kind)
{
    const auto &kinds = editableKinds();
    return int(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin());
}

// Sets an editor's controls as a user would to state `r`.
void enter(RequirementEditor &editor, const LeagueRequirement &r)
{
    find<QComboBox>(editor, u"cboKind"_s)->setCurrentIndex(kindIndex(r.kind));
    // A team or other of -1 leaves that combo as it stands, for kinds that name no team.
    if (r.team >= 0)
        find<QComboBox>(editor, u"cboTeam"_s)->setCurrentIndex(r.team);
    if (r.other >= 0)
        find<QComboBox>(editor, u"cboOther"_s)->setCurrentIndex(r.other);
    find<QCheckBox>(editor, u"chkHome"_s)->setChecked(r.homeFixed);
    find<QSpinBox>(editor, u"spnCount"_s)->setValue(r.count);
    auto *weeks = find<QListWidget>(editor, u"lstWeeks"_s);
    // Only checks boxes; no week is ever cleared here, so an editor opened on marked weeks keeps
    // them.
    for (int w : r.weeks)
        weeks->item(w)->setCheckState(Qt::Checked);
    if (r.must) {
        find<QRadioButton>(editor, u"optMust"_s)->setChecked(true);
    } else {
        find<QRadioButton>(editor, u"optPrefer"_s)->setChecked(true);
        auto *weight = find<QComboBox>(editor, u"cboWeight"_s);
        // A weight with its own entry in cboWeight is chosen there. Any other weight, such as 7,
        // picks the entry whose data is 0, and the exact value goes into spnWeight.
        const int named = weight->findData(r.weight);
        weight->setCurrentIndex(named >= 0 ? named : weight->findData(0));
        find<QSpinBox>(editor, u"spnWeight"_s)->setValue(r.weight);
    }
}

// The text of one column for each top-level row, in list order: column 0 holds the words, column 1
// the strength.
QStringList lines(const QTreeWidget &list, int column)
{
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        texts << list.topLevelItem(i)->text(column);
    return texts;
}

} // namespace

class tst_frmRequirements : public QObject
{
    Q_OBJECT

private:
    // Emplaced afresh by init(), so scripted answers and recorded titles never carry from one test
    // to the next.
    std::optional<ScriptedDialogs> m_dialogs;

private slots:
    // The UK English locale makes dates read as "12 Oct 2026", so the expected texts match
    // exactly.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void init() { m_dialogs.emplace(); }

    void weeksAreNamedByDateSkippingOffDates()
    {
        const RequirementLeague dated = datedSetup().league();
        // Weeks run from 5 Oct (week 0) and 12 Oct (week 1), skip 19 Oct, then go on with 26 Oct
        // (week 2) through 30 Nov (week 7).
        QCOMPARE(dated.weekNames.size(), size_t(8));
        QCOMPARE(dated.weekNames[1], u"12 Oct 2026"_s);
        QCOMPARE(dated.weekNames[2], u"26 Oct 2026"_s); // 19 Oct is off
        // teamNames keeps the empty name as stored; only teamName() supplies the numbered
        // fallback.
        QCOMPARE(dated.teamName(3), u"Team 4"_s);
        QCOMPARE(dated.teamNames[3], QString());
        // A day marks the week whose seven days hold it; an off week holds none.
        QCOMPARE(dated.weekOfDay(Date(2026, 10, 14).dayNumber()), 1);
        QCOMPARE(dated.weekOfDay(Date(2026, 10, 20).dayNumber()), -1);
        QCOMPARE(dated.weekOfDay(Date(2026, 10, 4).dayNumber()), -1);
        // Week 6 holds 23–29 Nov and week 7 holds 30 Nov–6 Dec, so 7 Dec lies past the league.
        QCOMPARE(dated.weekOfDay(Date(2026, 11, 29).dayNumber()), 6);
        QCOMPARE(dated.weekOfDay(Date(2026, 12, 6).dayNumber()), 7);
        QCOMPARE(dated.weekOfDay(Date(2026, 12, 7).dayNumber()), -1);
        QCOMPARE(plainSetup().league().weekNames[2], QString()); // told by number
    }

    // Each row gives a requirement to enter and the fields its kind shows; the team, weeks and
    // count lists are added together to make each set. Rows with a count of 0 check that zero is
    // kept as entered.
    void editorMakesEachKind_data()
    {
        QTest::addColumn<LeagueRequirement>("entered");
        QTest::addColumn<QStringList>("shown");
        const QStringList team{u"cboTeam"_s}, weeks{u"lstWeeks"_s}, count{u"spnCount"_s};
        using K = RequirementKind;
        QTest::newRow("cannot play") << make(K::CannotPlay, 0, -1, 0, {1, 2}) << (team + weeks);
        QTest::newRow("no home") << make(K::NoHomeGame, 1, -1, 0, {0}) << (team + weeks);
        QTest::newRow("no away, prefer low")
            << make(K::NoAwayGame, 2, -1, 0, {3}, false, kWeightLow) << (team + weeks);
        QTest::newRow("home at most")
            << make(K::HomeGamesAtMost, 0, -1, 2, {0, 1, 2, 3}) << (team + weeks + count);
        QTest::newRow("home at least, weight 7")
            << make(K::HomeGamesAtLeast, 3, -1, 1, {4, 5}, false, 7) << (team + weeks + count);
        QTest::newRow("shared ground")
            << make(K::SharedGround, 0, 1, 0, {}) << QStringList{u"cboTeam"_s, u"cboOther"_s};
        QTest::newRow("fixed game at home")
            << make(K::FixedGame, 1, 2, 0, {5}, true, kWeightNormal, true)
            << QStringList{u"cboTeam"_s, u"cboOther"_s, u"chkHome"_s, u"lstWeeks"_s};
        QTest::newRow("not on weeks") << make(K::NotOnWeeks, 2, 0, 0, {0, 7})
                                      << QStringList{u"cboTeam"_s, u"cboOther"_s, u"lstWeeks"_s};
        QTest::newRow("home in a row") << make(K::HomeInARow, -1, -1, 2, {}) << count;
        QTest::newRow("away in a row, prefer high")
            << make(K::AwayInARow, -1, -1, 3, {}, false, kWeightHigh) << count;
        QTest::newRow("breaks per team") << make(K::BreaksPerTeam, -1, -1, 0, {}) << count;
        QTest::newRow("breaks in total") << make(K::BreaksInTotal, -1, -1, 6, {}) << count;
        QTest::newRow("meetings apart") << make(K::MeetingsApart, -1, -1, 3, {}) << count;
        QTest::newRow("ranking balance") << make(K::RankingBalance, -1, -1, 1, {}) << count;
    }

    // Each kind shows the fields it needs and no others, and gives back exactly what was
    // entered; opened on that requirement, it shows it again unchanged.
    void editorMakesEachKind()
    {
        QFETCH(LeagueRequirement, entered);
        QFETCH(QStringList, shown);
        RequirementEditor editor(plainSetup().league(), LeagueRequirement());
        // Shown first, since isVisible() is false for every child of a window that was never
        // shown.
        editor.show();
        enter(editor, entered);
        // Each of the five fields is checked both ways: visible when listed for the kind, hidden
        // when not.
        for (const QString &name :
             {u"cboTeam"_s, u"cboOther"_s, u"chkHome"_s, u"spnCount"_s, u"lstWeeks"_s}) {
            QVERIFY2(find<QWidget>(editor, name)->isVisible() == shown.contains(name),
                     qPrintable(name));
        }
        // An empty missing() means the editor has nothing to refuse.
        QCOMPARE(editor.missing(), QString());
        QCOMPARE(editor.requirement(), entered);

        // Never shown or touched; reading it back proves the constructor loads every field of the
        // requirement.
        RequirementEditor again(plainSetup().league(), entered);
        QCOMPARE(again.requirement(), entered);
    }

    void editorRefusesWhatIsIncomplete_data()
    {
        QTest::addColumn<LeagueRequirement>("entered");
        QTest::addColumn<QString>("why");
        using K = RequirementKind;
        QTest::newRow("no week") << make(K::CannotPlay, 0, -1, 0, {})
                                 << u"Mark at least one week."_s;
        QTest::newRow("same team twice")
            << make(K::SharedGround, 1, 1, 0, {}) << u"Choose two different teams."_s;
        QTest::newRow("fixed game on two weeks")
            << make(K::FixedGame, 0, 1, 0, {1, 2}) << u"Mark exactly one week for the game."_s;
        // The 3 is set against the 2 weeks marked, not against the league's 8.
        QTest::newRow("more home games than weeks") << make(K::HomeGamesAtLeast, 0, -1, 3, {1, 2})
                                                    << u"3 home games cannot fit in 2 weeks."_s;
    }

    void editorRefusesWhatIsIncomplete()
    {
        QFETCH(LeagueRequirement, entered);
        QFETCH(QString, why);
        RequirementEditor editor(plainSetup().league(), LeagueRequirement());
        editor.show();
        enter(editor, entered);
        // OK with something missing must leave the dialog open and put the reason in lblMissing.
        find<QPushButton>(editor, u"cmdOK"_s)->click();
        QVERIFY(editor.isVisible()); // not accepted
        QCOMPARE(find<QLabel>(editor, u"lblMissing"_s)->text(), why);
    }

    // Weeks by range (a second press on a marked range clears it) and by a day of the
    // month view, whose click marks the week that holds it.
    void editorPicksWeeksByRangeAndByDay()
    {
        RequirementEditor editor(datedSetup().league(), LeagueRequirement());
        editor.show();
        // From index 2 to index 4 marks weeks 2, 3 and 4, both ends included.
        find<QComboBox>(editor, u"cboFrom"_s)->setCurrentIndex(2);
        find<QComboBox>(editor, u"cboTo"_s)->setCurrentIndex(4);
        find<QPushButton>(editor, u"cmdRange"_s)->click();
        QCOMPARE(editor.requirement().weeks, (std::vector<int>{2, 3, 4}));

        auto *calendar = find<MiniCalendar>(editor, u"calWeeks"_s);
        // 14 Oct falls in week 1 (12–18 Oct), so week 1 joins the marked range.
        calendar->setCurrentDate(std::make_shared<Date>(2026, 10, 14));
        find<QPushButton>(editor, u"cmdCalendarWeek"_s)->click();
        QCOMPARE(editor.requirement().weeks, (std::vector<int>{1, 2, 3, 4}));
        // Space on the month view marks too; again, it unmarks.
        calendar->setFocus();
        // Space on the same day toggles week 1 off again.
        QTest::keyClick(calendar, Qt::Key_Space);
        QCOMPARE(editor.requirement().weeks, (std::vector<int>{2, 3, 4}));
        // An off week holds no game to mark.
        calendar->setCurrentDate(std::make_shared<Date>(2026, 10, 21));
        find<QPushButton>(editor, u"cmdCalendarWeek"_s)->click();
        QCOMPARE(editor.requirement().weeks, (std::vector<int>{2, 3, 4}));
        QVERIFY(!find<QLabel>(editor, u"lblMissing"_s)->text().isEmpty());

        // The range 2–4 is still selected and fully marked, so this press clears all three weeks.
        find<QPushButton>(editor, u"cmdRange"_s)->click();
        QVERIFY(editor.requirement().weeks.empty());

        // A requirement whose weeks the league has since lost opens on the first month.
        RequirementEditor stale(datedSetup().league(),
                                make(RequirementKind::CannotPlay, 0, -1, 0, {1, 20}));
        // Week 20 lies past the 8 weeks and is dropped, while week 1 is kept.
        QCOMPARE(stale.requirement().weeks, std::vector<int>{1});
        // A team it has lost is chosen anew, not replaced by team 1.
        RequirementEditor lost(datedSetup().league(),
                               make(RequirementKind::SharedGround, 0, 9, 0, {}));
        // Team 9 is not among the 4 teams, so the editor reports the teams as unchosen.
        QCOMPARE(lost.missing(), u"Choose the teams."_s);
    }

    // The list: each requirement in words with its strength, the shape and the
    // warnings; Must / Prefer, removal that keeps marks on their requirements, and a
    // requirement read from a file that can be removed but not edited.
    void listShowsAndChangesRequirements()
    {
        // Kind AsInFile with only a constraint type set, listed among the others as a requirement
        // read from a file.
        LeagueRequirement fromFile;
        fromFile.kind = RequirementKind::AsInFile;
        fromFile.constraint.type = ConstraintType::BR2;
        const LeagueRequirements start{
            make(RequirementKind::CannotPlay, 0, -1, 0, {0, 1}),
            make(RequirementKind::SharedGround, 1, 2, 0, {}, false, kWeightHigh),
            fromFile,
            make(RequirementKind::FixedGame, 0, 3, 0, {2}),
        };
        frmRequirements window(datedSetup(), start, 30);
        window.show();
        auto *list = find<QTreeWidget>(window, u"lstRequirements"_s);
        QCOMPARE(list->topLevelItemCount(), 4);
        // The first line must equal describeRequirement on the same league's names, so the list
        // and that function word a requirement alike.
        QCOMPARE(list->topLevelItem(0)->text(0),
                 describeRequirement(start[0], datedSetup().league().teamNames,
                                     datedSetup().league().weekNames));
        QCOMPARE(lines(*list, 1),
                 (QStringList{u"Must"_s, u"Prefer (High)"_s, u"Must"_s, u"Must"_s}));
        // 4 teams: 3 rounds a round robin, two of them in 6 weeks; 2 of 8 spare.
        QCOMPARE(find<QLabel>(window, u"lblShape"_s)->text(),
                 u"4 teams over 8 weeks: 2 round robins need 6 rounds; 2 weeks are spare."_s);

        // Marks rows 1 and 3 with a reason; each marked row carries true in UserRole of column 0,
        // and the others carry false.
        window.mark({1, 3}, u"These cannot all hold."_s);
        QVERIFY(find<QLabel>(window, u"lblMarked"_s)->isVisibleTo(&window));
        QVERIFY(list->topLevelItem(3)->data(0, Qt::UserRole).toBool());
        QVERIFY(!list->topLevelItem(0)->data(0, Qt::UserRole).toBool());

        list->setCurrentItem(list->topLevelItem(2));
        // The requirement read from a file can be selected but not opened in the editor.
        QVERIFY(!find<QPushButton>(window, u"cmdEdit"_s)->isEnabled());
        // On a Must row the button turns it into a Prefer, so it toggles between the two.
        find<QPushButton>(window, u"cmdMust"_s)->click();
        QCOMPARE(window.requirements()[2].must, false);
        // Deleting row 2 shifts the later mark down: old row 3 becomes row 2, and row 1 keeps its
        // mark.
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(window.requirements().size(), size_t(3));
        QCOMPARE(window.marked(), (std::vector<int>{1, 2}));

        list->setCurrentItem(list->topLevelItem(1));
        // Row 1 is the Prefer (High) shared ground, and it turns Must; the Prefer row made above
        // was the one removed, so all three remaining rows read Must.
        find<QPushButton>(window, u"cmdMust"_s)->click();
        QCOMPARE(lines(*list, 1), (QStringList{u"Must"_s, u"Must"_s, u"Must"_s}));
    }

    // Add and Edit go through the editor; Cancel in it changes nothing.
    void addAndEditThroughTheEditor()
    {
        frmRequirements window(plainSetup(), {}, 30);
        window.show();
        const LeagueRequirement wanted = make(RequirementKind::NotOnWeeks, 0, 2, 0, {3});
        // Answers each modal dialog the window opens; anything but the editor is refused with 0.
        // The editor's result after OK is what the window receives.
        m_dialogs->onModal = [&](QDialog *dialog) {
            auto *editor = qobject_cast<RequirementEditor *>(dialog);
            if (!editor)
                return 0;
            enter(*editor, wanted);
            find<QPushButton>(*editor, u"cmdOK"_s)->click();
            return editor->result();
        };
        find<QPushButton>(window, u"cmdAdd"_s)->click();
        QCOMPARE(window.requirements(), LeagueRequirements{wanted});
        // Only the editor was opened, and it was titled for adding.
        QCOMPARE(m_dialogs->modalTitles, QStringList{u"Add Requirement"_s});

        m_dialogs->onModal = [&](QDialog *dialog) {
            // Only confirms the dialog has the editor's count field; find stops the run if it does
            // not.
            find<QSpinBox>(*dialog, u"spnCount"_s); // the editor, opened on the line
            find<QListWidget>(*dialog, u"lstWeeks"_s)->item(5)->setCheckState(Qt::Checked);
            find<QPushButton>(*dialog, u"cmdCancel"_s)->click();
            return dialog->result();
        };
        // Return on the list opens the editor; checking week 5 there and cancelling must leave the
        // requirement unchanged.
        QTest::keyClick(find<QTreeWidget>(window, u"lstRequirements"_s), Qt::Key_Return);
        QCOMPARE(window.requirements(), LeagueRequirements{wanted});

        // Cancel asks before the added requirement is lost; saying no keeps the window.
        m_dialogs->confirmAnswers = {false};
        find<QPushButton>(window, u"cmdCancel"_s)->click();
        QVERIFY(window.isVisible());
        QCOMPARE(m_dialogs->confirmations.size(), 1);
        m_dialogs->confirmAnswers = {true};
        find<QPushButton>(window, u"cmdCancel"_s)->click();
        QVERIFY(!window.isVisible());
    }

    // More blackouts for a team than spare weeks are warned of.
    void warnsOfBlackoutsThatCannotFit()
    {
        // Tigers (team 1) are kept out of 3 weeks while the league has 2 to spare (8 weeks against
        // 6 rounds), so a warning naming them by name is shown.
        frmRequirements window(plainSetup(),
                               {make(RequirementKind::CannotPlay, 1, -1, 0, {0, 4, 6})}, 30);
        window.show();
        auto *warnings = find<QLabel>(window, u"lblWarnings"_s);
        QVERIFY(warnings->isVisibleTo(&window));
        QVERIFY2(warnings->text().contains(u"Tigers"_s), qPrintable(warnings->text()));
    }

    void progressInWords()
    {
        SolverStatus status;
        // A default status has no schedule, so the best text says so whatever its score.
        QCOMPARE(SolveDialog::bestText(status), u"No schedule yet."_s);
        status.hasSchedule = true;
        // The first value of best counts Musts short and the second counts missed preference
        // points; while any Must is short, only the shortfall is put in words.
        status.best = {3, 40};
        QCOMPARE(SolveDialog::bestText(status),
                 u"Best so far: requirements not yet met: 3 short."_s);
        status.best = {0, 12};
        QCOMPARE(SolveDialog::bestText(status),
                 u"Best so far: all requirements met; 12 preference points missed."_s);
        status.timeLimitMs = 30000;
        status.elapsedMs = 4500;
        // 30000 − 4500 ms leaves 25.5 s, which shows as 26, not 25.
        QCOMPARE(SolveDialog::timeText(status), u"About 26 s left."_s);
    }
};

// Makes main() create the application and run each private slot in turn, calling init() before
// each.
QTEST_MAIN(tst_frmRequirements)
#include "tst_frmRequirements.moc"
