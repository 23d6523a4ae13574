#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace rotamond {

// The locale's date and time texts. Qt's short date formats may have two-digit years
// ("M/d/yy" in en_US, "dd.MM.yy" in de_DE), which read back into the 1900s; here the
// year is always widened to four digits, so a short date text parses back to exactly
// the day it was made from, for every year from 1 to 9999.
namespace DateText {

// The locale's short date format with every year field widened to "yyyy".
QString shortDateFormat(const QLocale &locale = QLocale());

// Days are counted from 1970-01-01 (Date::dayNumber).
QString shortDate(qint64 dayNumber, const QLocale &locale = QLocale());
QString longDate(qint64 dayNumber, const QLocale &locale = QLocale());
QString shortTime(qint64 secondOfDay, const QLocale &locale = QLocale());

// Reads a short date text of the locale; false when it is no date.
bool parseShortDate(const QString &text, qint64 &dayNumber, const QLocale &locale = QLocale());
// Reads a time of day ("7:30 PM", "19:30", "7:30:15 PM"); false when it is none.
bool parseTime(const QString &text, qint64 &secondOfDay, const QLocale &locale = QLocale());

} // namespace DateText

// Formats many short dates quickly: the format is taken apart once, and numeric
// formats are then written without going through QLocale for every date. Gives exactly
// the texts of DateText::shortDate.
class ShortDateFormatter
{
public:
    explicit ShortDateFormatter(const QLocale &locale = QLocale());

    QString format(qint64 dayNumber) const;
    void appendUtf8(qint64 dayNumber, QByteArray &out) const;

private:
    struct Token
    {
        enum Kind { Literal, Day, Day2, Month, Month2, Year4 } kind;
        QByteArray literal;
    };
    QLocale m_locale;
    QString m_format;
    QList<Token> m_tokens;
    bool m_numericOnly = true;
};

} // namespace rotamond
