/*
 * Words a single constraint as an English sentence, switching on its type. Words supplies the
 * pieces: team and slot names, name lists cut short after a few entries, verb agreement and
 * counted phrases such as "at most 2 home games". It only holds a reference to the Requirements it
 * is built from, so it must not outlive them. Teams and slots without a name fall back to "team N"
 * or "slot N" with the 0-based id. A type the switch does not handle gives an empty string.
 */
#include "requirements/ConstraintText.h"

#include <QStringList>

namespace rotamond {
namespace {

// Lists of up to one more than this are given in full; longer ones show this many names and a
// count of the rest.
constexpr qsizetype kNamesShown = 3;

class Words
{
public:
    explicit Words(const Requirements &requirements)
        : m_r(requirements)
    {}

    QString team(int id) const
    {
        // The id is used as an index without a check, so it must be below the number of team
        // names.
        const QString &name = m_r.teamNames[size_t(id)];
        return name.isEmpty() ? QStringLiteral("team %1").arg(id) : name;
    }
    QString slot(int id) const
    {
        const QString &name = m_r.slotNames[size_t(id)];
        return name.isEmpty() ? QStringLiteral("slot %1").arg(id) : name;
    }
    // "Lions", "Lions and Tigers", "Lions, Tigers, Bears and 4 more".
    static QString list(const QStringList &names)
    {
        if (names.isEmpty())
            return QStringLiteral("nobody");
        if (names.size() == 1)
            return names.front();
        // Example: four names give "A, B, C and D", and six give "A, B, C and 3 more".
        if (names.size() <= kNamesShown + 1)
            return names.mid(0, names.size() - 1).join(QStringLiteral(", "))
                   + QStringLiteral(" and ") + names.back();
        return names.mid(0, kNamesShown).join(QStringLiteral(", "))
               + QStringLiteral(" and %1 more").arg(names.size() - kNamesShown);
    }
    QString teams(const std::vector<int> &ids) const
    {
        // Counts only the ids, not which they are. A one-team list is still named, so a one-team
        // league does not read "every team".
        if (int(ids.size()) == m_r.teamCount() && ids.size() > 1)
            return QStringLiteral("every team");
        QStringList names;
        for (const int id : ids)
            names << team(id);
        return list(names);
    }
    // "in week 5", "in weeks 5, 6 and 7", "in any slot".
    QString inSlots(const std::vector<int> &ids) const
    {
        if (int(ids.size()) == m_r.slotCount() && ids.size() > 1)
            return QStringLiteral("over the whole season");
        QStringList names;
        for (const int id : ids)
            names << slot(id);
        return QStringLiteral("in ") + list(names);
    }
    // "no home game", "at most 2 games", "exactly 1 away game", "3 to 5 games".
    static QString count(int min, int max, int most, const QString &kind)
    {
        const auto games = [&kind](int n) {
            // The plural just adds an s to the last word: "home game" becomes "home games".
            return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? kind : kind + u's');
        };
        if (max <= 0)
            return QStringLiteral("no ") + kind;
        if (min == max)
            return QStringLiteral("exactly ") + games(max);
        if (min <= 0)
            return QStringLiteral("at most ") + games(max);
        if (max >= most)
            return QStringLiteral("at least ") + games(min);
        return QStringLiteral("%1 to ").arg(min) + games(max);
    }
    static QString game(HomeAway mode)
    {
        return mode == HomeAway::Home   ? QStringLiteral("home game")
               : mode == HomeAway::Away ? QStringLiteral("away game")
                                        : QStringLiteral("game");
    }
    static QString plays(const std::vector<int> &ids)
    {
        // Picks the verb to agree with one team or several.
        return ids.size() == 1 ? QStringLiteral("plays") : QStringLiteral("each play");
    }

private:
    const Requirements &m_r;
};

} // namespace

QString describeConstraint(const Requirements &r, int index)
{
    const Constraint &c = r.constraints[size_t(index)];
    const Words words(r);
    const int slotTotal = r.slotCount();
    switch (c.type) {
    case ConstraintType::CA1:
        // The upper limit for "at least" is the number of slots named.
        return QStringLiteral("%1 %2 %3 %4")
            .arg(words.teams(c.teamIds), Words::plays(c.teamIds),
                 Words::count(c.min, c.max, int(c.slotIds.size()), Words::game(c.mode)),
                 words.inSlots(c.slotIds));
    case ConstraintType::CA2:
        return QStringLiteral("%1 %2 %3 against %4%5 %6")
            .arg(words.teams(c.teamIds), Words::plays(c.teamIds),
                 Words::count(c.min, c.max, int(c.slotIds.size()), Words::game(c.mode)),
                 c.scope == Scope::Every ? QStringLiteral("each of ") : QString(),
                 words.teams(c.teamIds2), words.inSlots(c.slotIds));
    case ConstraintType::CA3:
        return QStringLiteral("%1 %2 %3 against %4 in any %5 %6")
            .arg(words.teams(c.teamIds), Words::plays(c.teamIds),
                 Words::count(c.min, c.max, c.window, Words::game(c.mode)), words.teams(c.teamIds2))
            .arg(c.window)
            .arg(c.unit == WindowUnit::Slots ? QStringLiteral("consecutive slots")
                                             : QStringLiteral("consecutive games of its own"));
    case ConstraintType::CA4: {
        const QString kind = c.mode == HomeAway::Home ? QStringLiteral("home game of %1 against %2")
                             : c.mode == HomeAway::Away
                                 ? QStringLiteral("away game of %1 against %2")
                                 : QStringLiteral("game between %1 and %2");
        // Every team pair in every named slot is the most such games there can be.
        const int most = int(c.teamIds.size() * c.teamIds2.size() * c.slotIds.size());
        return QStringLiteral("%1 %2 played %3%4")
            .arg(Words::count(c.min, c.max, most, QStringLiteral("%1")),
                 c.max == 1 || c.max <= 0 ? QStringLiteral("is") : QStringLiteral("are"),
                 c.scope == Scope::Every ? QStringLiteral("in each slot ") : QString(),
                 words.inSlots(c.slotIds))
            .arg(kind.arg(words.teams(c.teamIds), words.teams(c.teamIds2)));
    }
    case ConstraintType::GA1: {
        QStringList games;
        for (const Meeting &m : c.meetings)
            games << QStringLiteral("%1 at home to %2").arg(words.team(m.home), words.team(m.away));
        // A single meeting that must be played at least once reads as a plain statement.
        if (c.meetings.size() == 1 && c.min >= 1)
            return QStringLiteral("%1 is played %2").arg(games.front(), words.inSlots(c.slotIds));
        if (c.max <= 0)
            return QStringLiteral("none of %1 is played %2")
                .arg(Words::list(games), words.inSlots(c.slotIds));
        return QStringLiteral("%1 of %2 are played %3")
            .arg(Words::count(c.min, c.max, int(c.meetings.size()), QStringLiteral("game")),
                 Words::list(games), words.inSlots(c.slotIds));
    }
    case ConstraintType::BR1:
        // BR1 words the limit as "at most" or "exactly" against the slot count.
        return QStringLiteral("%1 %2 %3 (two %4games in a row) %5")
            .arg(words.teams(c.teamIds),
                 c.teamIds.size() == 1 ? QStringLiteral("has") : QStringLiteral("each have"),
                 Words::count(0, c.max, slotTotal,
                              c.mode == HomeAway::Home   ? QStringLiteral("home break")
                              : c.mode == HomeAway::Away ? QStringLiteral("away break")
                                                         : QStringLiteral("break")),
                 c.mode == HomeAway::Home   ? QStringLiteral("home ")
                 : c.mode == HomeAway::Away ? QStringLiteral("away ")
                                            : QStringLiteral("home or two away "),
                 words.inSlots(c.slotIds));
    case ConstraintType::BR2:
        // The upper limit grows with the teams, since all of their breaks are counted together.
        return QStringLiteral("%1 have %2 in all %3")
            .arg(words.teams(c.teamIds),
                 Words::count(0, c.max, slotTotal * int(c.teamIds.size()), QStringLiteral("break")),
                 words.inSlots(c.slotIds));
    case ConstraintType::FA2:
        return QStringLiteral("no two of %1 differ by more than %2 in home games played %3")
            .arg(words.teams(c.teamIds))
            .arg(c.max)
            .arg(words.inSlots(c.slotIds));
    case ConstraintType::SE1:
        // The plural s is dropped only for exactly one slot.
        return QStringLiteral("each two of %1 have at least %2 slot%3 between their meetings")
            .arg(words.teams(c.teamIds))
            .arg(c.min)
            .arg(c.min == 1 ? QString() : QStringLiteral("s"));
    case ConstraintType::SE2: {
        QStringList pairs;
        // Each pair is worded as its two slots, and the pairs are listed like names.
        for (const SlotPair &p : c.slotPairs)
            pairs << QStringLiteral("%1 and %2").arg(words.slot(p.first), words.slot(p.second));
        return QStringLiteral("each two of %1 that meet in one of %2 meet in the other too")
            .arg(words.teams(c.teamIds), Words::list(pairs));
    }
    }
    return {};
}

} // namespace rotamond
