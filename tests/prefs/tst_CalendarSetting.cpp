#include "prefs/CalendarSetting.h"
#include "prefs/iniClass.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using rotamond::CalendarSetting;
using rotamond::iniClass;

// Runs with Qt Core alone: the setting belongs to the widget-free store.
class tst_CalendarSetting : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void init() { QFile::remove(m_dir.filePath(u"settings.ini"_s)); }

    // A length a person could have typed in the window reads back; a damaged or
    // out-of-range value is none, so the window proposes the schedule's own.
    void storedValues_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("minutes"); // 0: none
        QTest::newRow("shortest") << u"1"_s << qint64(1);
        QTest::newRow("a day") << u"1440"_s << qint64(1440);
        QTest::newRow("spaces") << u" 90 "_s << qint64(90);
        QTest::newRow("zero") << u"0"_s << qint64(0);
        QTest::newRow("over a day") << u"1441"_s << qint64(0);
        QTest::newRow("negative") << u"-30"_s << qint64(0);
        QTest::newRow("not a number") << u"90min"_s << qint64(0);
    }
    void storedValues()
    {
        QFETCH(QString, stored);
        QFETCH(qint64, minutes);
        iniClass ini(m_dir.filePath(u"settings.ini"_s));
        ini.SetPreference(CalendarSetting::kSection, CalendarSetting::kGameLengthKey, stored);
        CalendarSetting setting;
        setting.gameMinutes = 45;
        setting.load(ini);
        QCOMPARE(setting.gameMinutes, minutes ? std::optional<qint64>(minutes) : std::nullopt);
    }

    // Nothing is written until a length is used; then a section of its own.
    void writtenOnlyOnceUsed()
    {
        const QString path = m_dir.filePath(u"settings.ini"_s);
        iniClass ini(path);
        CalendarSetting().save(ini);
        QVERIFY(!QFile::exists(path));
        CalendarSetting used;
        used.gameMinutes = 75;
        used.save(ini);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[Calendar]\rGameLength=75\r"));
    }
};

QTEST_GUILESS_MAIN(tst_CalendarSetting)
#include "tst_CalendarSetting.moc"
