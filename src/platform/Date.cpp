#include "platform/Date.h"

#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/FloorMod.h"

namespace rotamond {
namespace {

constexpr qint64 kSecondsPerDay = 86400;

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date with month 1..12 (year 0 exists).
qint64 daysFromCivil(qint64 y, qint64 m, qint64 d)
{
    y -= m <= 2;
    const qint64 era = floorDiv(y, 400);
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil
{
    qint64 year, month, day;
};

Civil civilFromDays(qint64 z)
{
    z += 719468;
    const qint64 era = floorDiv(z, 146097);
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const qint64 d = doy - (153 * mp + 2) / 5 + 1;
    const qint64 m = mp < 10 ? mp + 3 : mp - 9;
    return {yoe + era * 400 + (m <= 2), m, d};
}

} // namespace

Date::Date()
    : Date(fromQDateTime(Clock::now()))
{}

Date::Date(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, qint64 second)
{
    setFields(year, month, day);
    setClock(hour * 3600 + minute * 60 + second);
}

DateRef Date::now()
{
    return std::make_shared<Date>();
}

DateRef Date::create(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute,
                     qint64 second)
{
    return std::make_shared<Date>(year, month, day, hour, minute, second);
}

Date Date::fromQDateTime(const QDateTime &dateTime)
{
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    return Date(d.year() < 0 ? d.year() + 1 : d.year(), d.month(), d.day(), t.hour(), t.minute(),
                t.second());
}

Date Date::fromDayNumber(qint64 dayNumber)
{
    Date date(1970, 1, 1);
    date.m_dayNumber = dayNumber;
    return date;
}

qint64 Date::Year() const
{
    return civilFromDays(m_dayNumber).year;
}
qint64 Date::Month() const
{
    return civilFromDays(m_dayNumber).month;
}
qint64 Date::Day() const
{
    return civilFromDays(m_dayNumber).day;
}

void Date::setFields(qint64 year, qint64 month, qint64 day)
{
    // Month first (it carries into the year), then the day runs on from the 1st.
    const qint64 y = year + floorDiv(month - 1, 12);
    const qint64 m = floorMod(month - 1, 12) + 1;
    m_dayNumber = daysFromCivil(y, m, 1) + day - 1;
}

void Date::setClock(qint64 secondsFromMidnight)
{
    m_dayNumber += floorDiv(secondsFromMidnight, kSecondsPerDay);
    m_secondOfDay = floorMod(secondsFromMidnight, kSecondsPerDay);
}

void Date::setYear(qint64 year)
{
    const Civil c = civilFromDays(m_dayNumber);
    setFields(year, c.month, c.day);
}

void Date::setMonth(qint64 month)
{
    const Civil c = civilFromDays(m_dayNumber);
    setFields(c.year, month, c.day);
}

void Date::setDay(qint64 day)
{
    const Civil c = civilFromDays(m_dayNumber);
    setFields(c.year, c.month, day);
}

void Date::setHour(qint64 hour)
{
    setClock(hour * 3600 + Minute() * 60 + Second());
}

void Date::setMinute(qint64 minute)
{
    setClock(Hour() * 3600 + minute * 60 + Second());
}

void Date::setSecond(qint64 second)
{
    setClock(Hour() * 3600 + Minute() * 60 + second);
}

int Date::DayOfWeek() const
{
    // 1970-01-01 was a Thursday (5).
    return int(floorMod(m_dayNumber + 4, 7)) + 1;
}

int Date::DayOfYear() const
{
    return int(m_dayNumber - daysFromCivil(Year(), 1, 1)) + 1;
}

int Date::WeekOfYear() const
{
    const qint64 jan1 = daysFromCivil(Year(), 1, 1);
    const int jan1Weekday = int(floorMod(jan1 + 4, 7)) + 1;
    const int n = DayOfYear();
    return (n + 6) / 7 + (DayOfWeek() < jan1Weekday ? 1 : 0);
}

void Date::setTotalSeconds(qint64 seconds)
{
    m_dayNumber = 0;
    setClock(seconds);
}

QString Date::ShortDate() const
{
    return DateText::shortDate(m_dayNumber);
}

QString Date::LongDate() const
{
    return DateText::longDate(m_dayNumber);
}

QString Date::ShortTime() const
{
    return DateText::shortTime(m_secondOfDay);
}

QDate Date::toQDate() const
{
    const Civil c = civilFromDays(m_dayNumber);
    // QDate has no year 0: astronomical year 0 is 1 BC there.
    return QDate(int(c.year <= 0 ? c.year - 1 : c.year), int(c.month), int(c.day));
}

QTime Date::toQTime() const
{
    return QTime(int(Hour()), int(Minute()), int(Second()));
}

QDateTime Date::toQDateTime() const
{
    return QDateTime(toQDate(), toQTime());
}

bool ParseDate(const QString &text, Date &result)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;

    // The date is the longest run of leading words that reads as a short date; what
    // follows is the time. Short dates of some locales hold spaces themselves.
    const QStringList words = trimmed.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype count = words.size(); count > 0; --count) {
        qint64 day = 0;
        if (!DateText::parseShortDate(words.mid(0, count).join(u' '), day))
            continue;
        qint64 secondOfDay = 0;
        if (count < words.size())
            DateText::parseTime(words.mid(count).join(u' '), secondOfDay);
        Date parsed = Date::fromDayNumber(day);
        parsed.setTotalSeconds(day * kSecondsPerDay + secondOfDay);
        result = parsed;
        return true;
    }
    return false;
}

} // namespace rotamond
