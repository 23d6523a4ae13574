#include "TestFiles.h"
#include "prefs/RecentLeaguesSetting.h"
#include "prefs/iniClass.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using rotamond::iniClass;
using rotamond::RecentLeaguesSetting;
using rotamond::testing::kFirstRunSettings;
using rotamond::testing::readFile;
using rotamond::testing::writeFile;

class tst_RecentLeaguesSetting : public QObject
{
    Q_OBJECT

private slots:
    // Newest first, each once, at most eight; the section of its own sits after the
    // six lines of a first run, which it leaves as they were.
    void keepsTheNewestEight()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"settings.ini"_s);
        writeFile(path, kFirstRunSettings);
        iniClass ini(path);

        RecentLeaguesSetting recent;
        for (int i = 1; i <= 10; ++i)
            recent.add(u"/leagues/%1.rotamond"_s.arg(i));
        recent.add(u"/leagues/5.rotamond"_s);
        recent.add(u"/leagues/cut\nshort.rotamond"_s);
        QCOMPARE(recent.files.size(), RecentLeaguesSetting::kMaxFiles);
        QCOMPARE(recent.files.first(), u"/leagues/5.rotamond"_s);
        QCOMPARE(recent.files.at(1), u"/leagues/10.rotamond"_s);
        QCOMPARE(recent.files.last(), u"/leagues/3.rotamond"_s);
        QCOMPARE(recent.files.count(u"/leagues/5.rotamond"_s), 1);
        recent.save(ini);
        QVERIFY(readFile(path).startsWith(kFirstRunSettings + "[RecentLeagues]\r1=/leagues/5"));

        RecentLeaguesSetting loaded;
        loaded.load(ini);
        QCOMPARE(loaded.files, recent.files);

        // Emptied, the section goes and the six lines are all that is left.
        loaded.files.clear();
        loaded.save(ini);
        QCOMPARE(readFile(path), kFirstRunSettings);
    }

    // A hand-edited section: places out of range, empty values and repeats are skipped.
    void readsWhatItCanUse()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"settings.ini"_s);
        writeFile(path, "[RecentLeagues]\r2=/b.rotamond\r1=/a.rotamond\r9=/z.rotamond\r"
                        "3=\rx=/x.rotamond\r4=/a.rotamond\r");
        RecentLeaguesSetting recent;
        recent.load(iniClass(path));
        QCOMPARE(recent.files, (QStringList{u"/a.rotamond"_s, u"/b.rotamond"_s}));
    }
};

QTEST_GUILESS_MAIN(tst_RecentLeaguesSetting)
#include "tst_RecentLeaguesSetting.moc"
