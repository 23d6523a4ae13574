#include "ScriptedDialogs.h"
#include "generator/ScheduleLeague.h"
#include "output/frmTeamChoice.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace rotamond;

class tst_frmTeamChoice : public QObject
{
    Q_OBJECT

private slots:
    // One Return goes on, whatever the keyboard does first: at once (the proposed
    // "All teams" is selected, which the field's completion would otherwise take as
    // the first Return), after a typed number or name, or after a pick from the list
    // with the arrow keys. A text that names no team is said and the window stays.
    void oneReturnGoesOn_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("downs"); // Down arrows pressed before Return
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qint64>("team");
        QTest::newRow("at once") << QString() << 0 << true << 0LL;
        QTest::newRow("a number") << QStringLiteral("3") << 0 << true << 3LL;
        QTest::newRow("a name, any case") << QStringLiteral("bears") << 0 << true << 3LL;
        QTest::newRow("a name's start") << QStringLiteral("Ti") << 0 << true << 2LL;
        QTest::newRow("from the list") << QString() << 2 << true << 2LL;
        QTest::newRow("no such team") << QStringLiteral("9") << 0 << false << 0LL;
    }

    void oneReturnGoesOn()
    {
        QFETCH(QString, typed);
        QFETCH(int, downs);
        QFETCH(bool, accepted);
        QFETCH(qint64, team);
        testing::ScriptedDialogs dialogs;
        ScheduleLeague league;
        league.teams = league.N = 4;
        league.names = TeamNames({QStringLiteral("Lions"), QStringLiteral("Tigers"),
                                  QStringLiteral("Bears"), QStringLiteral("Wolves")});
        frmTeamChoice window(league, QStringLiteral("Print Team Sheets"), QStringLiteral("&Print"));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Keys go where a person's would: to the control that has the focus.
        const auto focused = [] { return QApplication::focusWidget(); };
        QVERIFY(focused() == window.cboTeam || focused() == window.cboTeam->lineEdit());
        if (!typed.isEmpty())
            QTest::keyClicks(focused(), typed);
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(focused(), Qt::Key_Down);
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(window.result() == QDialog::Accepted, accepted);
        QCOMPARE(window.isVisible(), !accepted);
        QCOMPARE(dialogs.messages.size(), accepted ? 0 : 1);
        if (accepted)
            QCOMPARE(window.team(), team);
    }
};

QTEST_MAIN(tst_frmTeamChoice)
#include "tst_frmTeamChoice.moc"
