#include "generator/SlotTimes.h"

#include <QTest>

using namespace rotamond;

namespace {

ScheduleLeague timed(qint64 firstMinute, qint64 interval)
{
    ScheduleLeague league;
    league.firstMinute = firstMinute;
    league.interval = interval;
    return league;
}

} // namespace

class tst_SlotTimes : public QObject
{
    Q_OBJECT

private slots:
    // The day and time of a slot, and which of a week's slots leave its date: every
    // slot is checked against the count, so the shortcut that counts them cannot drift
    // from the days it counts.
    void slotsPastMidnight_data()
    {
        QTest::addColumn<qint64>("firstMinute");
        QTest::addColumn<qint64>("interval");
        QTest::addColumn<qint64>("slotCount");
        QTest::addColumn<qint64>("probe");     // a slot to look at
        QTest::addColumn<qint64>("probeDays"); // its days after the week's date
        QTest::addColumn<qint64>("probeMinute");
        QTest::addColumn<qint64>("lateSlots");
        QTest::addColumn<qint64>("furthest");

        // 6:30 PM, 90 minutes: 12:30 AM and 2:00 AM are the next day's.
        QTest::newRow("12 teams") << 1110LL << 90LL << 6LL << 5LL << 1LL << 30LL << 2LL << 1LL;
        // The 17th slot is 6:30 PM again, a day later.
        QTest::newRow("40 teams") << 1110LL << 90LL << 20LL << 17LL << 1LL << 1110LL << 16LL << 1LL;
        // Ten hours apart: the last of 50 slots is three weeks on.
        QTest::newRow("several days")
            << 1380LL << 600LL << 50LL << 50LL << 21LL << 540LL << 49LL << 21LL;
        // A slot that starts at midnight belongs to the next day.
        QTest::newRow("at midnight") << 1350LL << 90LL << 2LL << 2LL << 1LL << 0LL << 1LL << 1LL;
        QTest::newRow("ends at 11:59 PM")
            << 1349LL << 90LL << 2LL << 2LL << 0LL << 1439LL << 0LL << 0LL;
        QTest::newRow("interval 0")
            << 1439LL << 0LL << 4999LL << 4999LL << 0LL << 1439LL << 0LL << 0LL;
        // A negative interval runs back into the days before.
        QTest::newRow("backwards") << 60LL << -90LL << 3LL << 2LL << -1LL << 1410LL << 2LL << -1LL;
        // The widest the generator allows: a million minutes over 4999 slots.
        QTest::newRow("largest") << 0LL << 1000000LL << 4999LL << 4999LL << 3470833LL << 480LL
                                 << 4998LL << 3470833LL;
    }

    void slotsPastMidnight()
    {
        QFETCH(qint64, firstMinute);
        QFETCH(qint64, interval);
        QFETCH(qint64, slotCount);
        QFETCH(qint64, probe);
        QFETCH(qint64, probeDays);
        QFETCH(qint64, probeMinute);
        QFETCH(qint64, lateSlots);
        QFETCH(qint64, furthest);
        const ScheduleLeague league = timed(firstMinute, interval);
        const qint64 weekDay = 20458; // 2026-01-05
        const SlotTimes::When when = SlotTimes::when(league, weekDay, probe);
        QCOMPARE(when.day, weekDay + probeDays);
        QCOMPARE(when.minuteOfDay, std::optional<qint64>(probeMinute));
        QCOMPARE(SlotTimes::dayOffset(league, probe), probeDays);

        const SlotTimes::Overrun overrun = SlotTimes::overrun(league, slotCount);
        QCOMPARE(overrun.late, lateSlots);
        QCOMPARE(overrun.furthest, furthest);
        qint64 counted = 0;
        for (qint64 slot = 1; slot <= slotCount; ++slot) {
            const bool late = SlotTimes::dayOffset(league, slot) != 0;
            counted += late ? 1 : 0;
            // The late slots are the last ones.
            QCOMPARE(late, slot > slotCount - lateSlots);
        }
        QCOMPARE(counted, lateSlots);
    }

    // Without slot times a game is on its week's date and has no time.
    void untimed()
    {
        const ScheduleLeague league;
        const SlotTimes::When when = SlotTimes::when(league, 100, 7);
        QCOMPARE(when.day, 100);
        QVERIFY(!when.minuteOfDay);
        QCOMPARE(SlotTimes::overrun(league, 50).late, 0);
    }
};

QTEST_GUILESS_MAIN(tst_SlotTimes)
#include "tst_SlotTimes.moc"
