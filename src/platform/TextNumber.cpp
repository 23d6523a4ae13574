#include "platform/TextNumber.h"

#include <limits>

namespace rotamond::TextNumber {

Leading leadingInteger(const QString &text)
{
    Leading result;
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // Accumulate as a negative number so that the full range of qint64 fits.
    qint64 value = 0;
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        const int digit = text.at(i).unicode() - u'0';
        result.hasDigits = true;
        if (value < (kMin + digit) / 10) {
            result.overflow = true;
            continue;
        }
        value = value * 10 - digit;
    }
    if (result.overflow || (!negative && value == kMin)) {
        result.overflow = result.hasDigits;
        result.value = 0;
        return result;
    }
    result.value = negative ? value : -value;
    return result;
}

double leadingValue(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    qsizetype end = i;
    if (end < text.size() && (text.at(end) == u'-' || text.at(end) == u'+'))
        ++end;
    bool digits = false;
    bool point = false;
    for (; end < text.size(); ++end) {
        const QChar c = text.at(end);
        if (c >= u'0' && c <= u'9') {
            digits = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    bool ok = false;
    const double value = text.mid(i, end - i).toDouble(&ok);
    return ok ? value : 0;
}

} // namespace rotamond::TextNumber
