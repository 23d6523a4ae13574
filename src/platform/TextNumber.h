#pragma once

#include <QString>

namespace rotamond::TextNumber {

// The whole number a text starts with, as numbers typed into fields are read: leading
// spaces are skipped, an optional sign is taken, then digits; "12abc" is 12 and a
// text that starts with no number is 0.
struct Leading
{
    qint64 value = 0;
    bool hasDigits = false; // false: the text starts with no number (value 0)
    bool overflow = false;  // the digits do not fit in 64 bits (value 0)
};
Leading leadingInteger(const QString &text);

// The numeric value a text starts with, decimals included ("1.0" is 1, "1.9" is 1.9,
// "abc" is 0): the toolkit's text-to-number conversion used for stored settings.
double leadingValue(const QString &text);

} // namespace rotamond::TextNumber
