#pragma once

#include "generator/Pairing.h"
#include "generator/PairingText.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstring>
#include <vector>

namespace rotamond {

struct ScheduleLeague;

// What the writers put down for each team of a named league: its name (or, unnamed,
// its number; "Bye" for the added team 0) as UTF-8 in the escaping of one format, made
// once per output. A label of up to kShort bytes is copied as one fixed-size block, so
// writing a game costs about what writing its numbers does.
class TeamLabels
{
public:
    enum class Escaping {
        Csv,  // double quotes doubled; a field that holds a name with a comma, a double
              // quote or a line break is quoted (RFC 4180)
        Html, // &, <, >, " and ' written as character references
    };

    TeamLabels(const ScheduleLeague &league, Escaping escaping);

    // No team is named: games are written as "a - b" from their numbers.
    bool isEmpty() const { return m_labels.empty(); }

    // Whether a CSV field that holds the label of `team` must be quoted.
    bool needsQuotes(quint16 team) const { return team < m_labels.size() && m_labels[team].quote; }

    // Writes "a - b" with the labels at `out`, nothing around it; returns the end. It may
    // write up to kShort bytes beyond that end. Only for a named league (!isEmpty()).
    char *put(char *out, const Pairing &game) const
    {
        out = putTeam(out, game.a);
        *out++ = ' ';
        *out++ = '-';
        *out++ = ' ';
        return putTeam(out, game.b);
    }
    // Room for put() of `count` games, with `extra` more bytes for each (quotes,
    // separators, tags).
    qsizetype rowSize(const Pairing *games, qsizetype count, qsizetype extra) const;

    // Whether a CSV field holding `text` must be quoted, and `text` with its double
    // quotes doubled.
    static bool csvNeedsQuotes(QByteArrayView text);
    static void appendCsvEscaped(QByteArray &out, QByteArrayView text);
    // `text` as one CSV field: quoted as RFC 4180 says when it must be.
    static void appendCsvField(QByteArray &out, QByteArrayView text);
    // The same for a text from outside (a name, a text of a league file): one that a
    // spreadsheet would run as a formula (starting with =, +, - or @) gets an apostrophe
    // before it, the mark of literal text.
    static void appendGuardedCsvField(QByteArray &out, QByteArrayView text);
    // `text` with &, <, >, " and ' written as character references.
    static QByteArray htmlEscaped(QByteArrayView text);
    static void appendHtmlEscaped(QByteArray &out, QByteArrayView text);

private:
    static constexpr qsizetype kShort = 30;
    static constexpr quint8 kLong = 0xff;

    // A team's label: its bytes when they fit (size <= kShort), else where they lie in
    // m_long (offset and size, kept in `bytes`) and size kLong.
    struct Label
    {
        char bytes[kShort];
        quint8 size;
        bool quote;
    };
    static_assert(sizeof(Label) == 32);

    char *putTeam(char *out, quint16 team) const
    {
        // A team beyond the table (in rows no generation made) shows its number.
        if (team >= m_labels.size()) [[unlikely]]
            return PairingText::putNumber(out, team);
        const Label &label = m_labels[team];
        if (label.size != kLong) [[likely]] {
            std::memcpy(out, label.bytes, kShort);
            return out + label.size;
        }
        const QByteArrayView bytes = longLabel(label);
        std::memcpy(out, bytes.data(), size_t(bytes.size()));
        return out + bytes.size();
    }
    qsizetype teamSize(quint16 team) const;
    QByteArrayView longLabel(const Label &label) const;

    std::vector<Label> m_labels; // by team, from 0 (the bye)
    QByteArray m_long;
    qsizetype m_longest = 0; // the longest label's size, for the bound of a row
};

} // namespace rotamond
