#pragma once

#include "generator/Pairing.h"

#include <QString>
#include <QStringList>

namespace rotamond {

// The names of a league's teams, by team number. The grid keeps numbers; a name
// takes their place only where a cell is read or written. A team without a name (an
// empty line, or a team beyond the list) shows its number.
class TeamNames
{
public:
    TeamNames() = default;
    // names[i] names team i + 1. Each name is trimmed, and a line break or any other
    // control character inside it becomes a space: a name is one line of text.
    explicit TeamNames(const QStringList &names);

    // One name per line, as typed or pasted (LF, CRLF or CR line ends); line i names
    // team i. Lines at the end that name nothing are dropped.
    static TeamNames fromText(const QString &text);

    // No team has a name: cells read exactly as they do without names.
    bool isEmpty() const { return m_named == 0; }
    // The teams the list speaks of, named or not (its lines).
    qint64 size() const { return m_names.size(); }
    // How many of them have a name.
    qint64 namedCount() const { return m_named; }

    // The name of `team` (from 1), or an empty text when it has none.
    QString name(qint64 team) const;
    // What a cell shows for `team`: its name or its number. Team 0, the added team
    // of an odd count, reads "Bye" once any team is named, and "0" otherwise.
    QString label(qint64 team) const;
    // The text of a game: "a - b" without names, "Lions - Tigers" with them.
    QString pairingText(const Pairing &pairing) const;

    // The team among 1..`teams` that `text` picks, as a user types it to choose one
    // team: its number, or its name with case ignored (the lowest-numbered team when
    // several share it). 0 when it picks none.
    qint64 findTeam(const QString &text, qint64 teams) const;
    // The names that more than one team has, with case ignored (names are trimmed, so
    // spaces at their ends do not tell them apart): for each, the teams that share it
    // (from 1, as lines of the list are counted), in the order of their first team.
    QList<QList<qint64>> duplicates() const;
    // Those duplicates for a message, the first few of them (a long name shortened) and
    // then how many more: "Lions" on lines 1 and 4; "Tigers" on lines 2, 5 and 9.
    // Empty when every name is its team's alone.
    QString duplicatesText() const;
    // The list, one entry per line (unnamed teams as empty texts).
    const QStringList &lines() const { return m_names; }
    // The list as text, one line per team and a line end after each.
    QString toText() const;

    friend bool operator==(const TeamNames &a, const TeamNames &b)
    {
        return a.m_names == b.m_names;
    }

private:
    QStringList m_names;
    qint64 m_named = 0;
};

} // namespace rotamond
