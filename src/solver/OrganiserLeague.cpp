/*
 * Generates sample league requirements that a known schedule meets, and builds conflict cases from
 * them with a known set of clashing constraints. organiserLeague builds a double round robin from
 * circle rounds. It relabels, rotates and spreads those rounds with a seeded Random and keeps the
 * result as league.hidden. It reads each hard requirement off that schedule through Table, so the
 * schedule meets them, then adds soft wishes, groups the constraints by class and numbers them.
 * organiserConflict starts from that league, made compact when the team count is even. It adds two
 * or three constraints that cannot hold together and reports their indexes after the same
 * grouping.
 */
#include "solver/OrganiserLeague.h"

#include "generator/LeagueRounds.h"
#include "platform/Random.h"

#include <algorithm>
#include <numeric>

namespace rotamond {
namespace {

// Names for the first 24 teams; any team beyond these is called "Team 25" and so on.
const char *const kNames[] = {"Lions",   "Tigers",    "Bears",  "Wolves",   "Eagles",  "Hawks",
                              "Falcons", "Sharks",    "Rovers", "United",   "City",    "Athletic",
                              "Rangers", "Wanderers", "Albion", "Harriers", "Vikings", "Pirates",
                              "Comets",  "Giants",    "Titans", "Royals",   "Stars",   "Dragons"};

// By default the constraint is hard with weight 1; callers fill in its bounds, teams and slots.
Constraint constraint(ConstraintType type, bool hard = true, int penalty = 1)
{
    Constraint c;
    c.type = type;
    c.hard = hard;
    c.penalty = penalty;
    return c;
}

// Ids 0 .. count - 1 in order: everyOne(4) is {0, 1, 2, 3}. Used wherever a constraint covers all
// teams or all weeks.
std::vector<int> everyOne(int count)
{
    std::vector<int> ids(static_cast<size_t>(count));
    std::iota(ids.begin(), ids.end(), 0);
    return ids;
}

// Who plays where in a schedule: opponent per team and slot (-1 resting), and home.
struct Table
{
    int width = 0; // slots per team row
    // Row-major by team: entry t * width + s is slot s of team t.
    std::vector<int> opponent;
    std::vector<unsigned char> home;

    Table(int teams, int slotCount, const Schedule &schedule)
        : width(slotCount)
        , opponent(size_t(teams) * size_t(slotCount), -1)
        , home(opponent.size(), 0)
    {
        // Both teams' cells get the opponent, but only the home team's cell gets the flag. Away
        // and resting therefore both read as not at home.
        for (const Game &g : schedule) {
            opponent[size_t(g.home * width + g.slot)] = g.away;
            opponent[size_t(g.away * width + g.slot)] = g.home;
            home[size_t(g.home * width + g.slot)] = 1;
        }
    }
    bool plays(int t, int s) const { return opponent[size_t(t * width + s)] >= 0; }
    bool atHome(int t, int s) const { return home[size_t(t * width + s)] != 0; }
    // Counts consecutive played games at the same venue and skips rests. H, rest, H counts one
    // break, and H A A H counts one.
    int breaks(int t) const
    {
        int count = 0;
        int previous = -1;
        for (int s = 0; s < width; ++s) {
            if (!plays(t, s))
                continue;
            // The venue is 1 or 0, so the starting previous of -1 never matches the first game.
            const int venue = atHome(t, s);
            count += venue == previous;
            previous = venue;
        }
        return count;
    }
};

int pick(Random &random, int count)
{
    return int(random.InRange(0, count - 1));
}

// The constraints grouped by class, capacity first, in the order of the file's blocks,
// each class keeping its own order: a file written from them then holds one block per
// class, which every reader of the format takes whole. `indexes` are moved along.
void groupByClass(Requirements &r, std::vector<int> *indexes = nullptr)
{
    // order[k] is the old index of the constraint placed k-th, and placeOf inverts it: order {2,
    // 0, 1} gives placeOf {1, 2, 0}. This needs every old index to appear exactly once in order.
    const std::vector<int> order = constraintClassOrder(r);
    std::vector<Constraint> sorted;
    std::vector<int> placeOf(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        sorted.push_back(r.constraints[size_t(order[k])]);
        placeOf[size_t(order[k])] = int(k);
    }
    r.constraints = std::move(sorted);
    // Indexes taken before grouping, such as the conflict members, are mapped to their new places.
    if (indexes) {
        for (int &index : *indexes)
            index = placeOf[size_t(index)];
    }
}

// Numbers start at 1 in the current order, so call this after grouping for the numbers to follow
// the block order.
void number(Requirements &r)
{
    for (size_t i = 0; i < r.constraints.size(); ++i)
        r.constraints[i].number = int(i) + 1;
}

} // namespace

OrganiserLeague organiserLeague(int teams, bool compact, std::uint64_t seed)
{
    OrganiserLeague league;
    Requirements &r = league.requirements;
    Random random(seed);
    const int n = teams;
    const bool odd = n % 2 != 0;
    // An odd league is always made relaxed, whatever was asked.
    compact = compact && !odd;
    // An odd count gets one extra place N = n + 1, so every round has a resting team.
    const int N = odd ? n + 1 : n;
    const int perCycle = N - 1;
    const int rounds = 2 * perCycle;
    // A relaxed league gets about a quarter more weeks than rounds. With 6 teams, rounds = 10 and
    // slotCount = 10 + 13 / 4 = 13.
    const int slotCount = compact ? rounds : rounds + (rounds + 3) / 4;

    r.name = QStringLiteral("Organiser league of %1 teams").arg(n);
    r.roundRobins = 2;
    r.compact = compact;
    for (int t = 0; t < n; ++t) {
        r.teamNames.push_back(t < int(std::size(kNames)) ? QString::fromLatin1(kNames[t])
                                                         : QStringLiteral("Team %1").arg(t + 1));
    }
    for (int s = 0; s < slotCount; ++s)
        r.slotNames.push_back(QStringLiteral("Week %1").arg(s + 1));

    // The hidden schedule: the circle method's rounds with the fewest breaks, the teams
    // drawn to their places, the rounds turned by a random number of places (the same in
    // both halves, which mirror each other), spread over random weeks when relaxed.
    std::vector<int> label = everyOne(n);
    // label maps circle positions to teams, so the same seed always draws the same league.
    random.Shuffle(label);
    // Each cycle starts at round `turn` of the circle. With perCycle 5 and turn 2, the rounds go
    // 2, 3, 4, 0, 1, and both cycles use the same turn.
    const int turn = pick(random, perCycle);
    std::vector<int> weekOf = everyOne(slotCount);
    // Relaxed: `rounds` weeks are drawn from all slotCount and sorted, so the rounds keep their
    // order and the weeks not drawn become rest weeks. Compact: round k is week k.
    if (!compact) {
        random.Shuffle(weekOf);
        weekOf.resize(size_t(rounds));
        std::sort(weekOf.begin(), weekOf.end());
    }
    LeagueOptions options;
    options.homeAway = true;
    const LeagueRounds circle(N, odd, options);
    // A buffer reused for each round's N / 2 pairings.
    std::vector<Pairing> games(size_t(N / 2));
    for (int cycle = 0; cycle < 2; ++cycle) {
        for (int k = 0; k < perCycle; ++k) {
            circle.buildRound(cycle, (k + turn) % perCycle, games.data());
            const int week = weekOf[size_t(cycle * perCycle + k)];
            for (const Pairing &p : games) {
                // A pairing with position 0 on either side is dropped; any other position p
                // becomes team label[p - 1].
                if (p.a != 0 && p.b != 0)
                    league.hidden.push_back({label[size_t(p.a - 1)], label[size_t(p.b - 1)], week});
            }
        }
    }
    // The table is built only once the hidden schedule is complete, and every constraint below is
    // read off it.
    const Table table(n, slotCount, league.hidden);

    // Each team's ground is taken on three weeks it does not play at home.
    for (int t = 0; t < n; ++t) {
        // free holds the weeks the team is away or resting. Up to three are picked and then
        // sorted, because busy in organiserConflict searches slotIds with binary_search.
        std::vector<int> free;
        for (int s = 0; s < slotCount; ++s) {
            if (!table.atHome(t, s))
                free.push_back(s);
        }
        random.Shuffle(free);
        free.resize(std::min<size_t>(3, free.size()));
        std::sort(free.begin(), free.end());
        Constraint c = constraint(ConstraintType::CA1);
        c.mode = HomeAway::Home;
        c.max = 0;
        c.teamIds = {t};
        c.slotIds = free;
        r.constraints.push_back(c);
    }

    // Four pairs of teams that are never at home in the same week share a ground.
    std::vector<std::pair<int, int>> pairs;
    // A pair qualifies only if no slot has both teams at home. A CA4 allowing at most one of them
    // home per slot therefore already holds in the hidden schedule.
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            bool apart = true;
            for (int s = 0; s < slotCount && apart; ++s)
                apart = !(table.atHome(a, s) && table.atHome(b, s));
            if (apart)
                pairs.push_back({a, b});
        }
    }
    random.Shuffle(pairs);
    std::vector<unsigned char> sharing(size_t(n), 0);
    int shared = 0;
    for (const auto &[a, b] : pairs) {
        // Each team shares a ground with at most one other, and at most four CA4s are made; there
        // are fewer if too few disjoint pairs qualify.
        if (shared == 4 || sharing[size_t(a)] || sharing[size_t(b)])
            continue;
        sharing[size_t(a)] = sharing[size_t(b)] = 1;
        ++shared;
        Constraint c = constraint(ConstraintType::CA4);
        c.mode = HomeAway::Home;
        c.scope = Scope::Every;
        c.max = 1;
        c.teamIds = {a, b};
        c.teamIds2 = everyOne(n);
        c.slotIds = everyOne(slotCount);
        r.constraints.push_back(c);
    }

    // Ten games fixed to their weeks.
    std::vector<Game> fixed = league.hidden;
    // Up to ten games of the hidden schedule are drawn, each becoming a GA1 that asks for exactly
    // that home-away meeting in its own week.
    random.Shuffle(fixed);
    fixed.resize(std::min<size_t>(10, fixed.size()));
    for (const Game &g : fixed) {
        Constraint c = constraint(ConstraintType::GA1);
        c.min = c.max = 1;
        c.meetings = {{g.home, g.away}};
        c.slotIds = {g.slot};
        r.constraints.push_back(c);
    }

    // No team more than two breaks beyond the most any team has in the hidden schedule:
    // a cap an organiser would set, not the fewest breaks a schedule can have.
    int most = 0;
    // The most breaks any team has in the hidden schedule; two more than this becomes the BR1
    // bound.
    for (int t = 0; t < n; ++t)
        most = std::max(most, table.breaks(t));
    Constraint breaks = constraint(ConstraintType::BR1);
    breaks.max = most + 2;
    breaks.teamIds = everyOne(n);
    breaks.slotIds = everyOne(slotCount);
    r.constraints.push_back(breaks);

    // Relaxed: a third of the teams cannot play on two of the weeks they rest.
    if (!compact) {
        for (int t = 0; t < n; ++t) {
            // A team is kept when pick returns 0, about one in three. Its chosen weeks are ones it
            // rests in the hidden schedule, so forbidding all games there still holds. A team with
            // no rest weeks is skipped.
            if (pick(random, 3) != 0)
                continue;
            std::vector<int> rests;
            for (int s = 0; s < slotCount; ++s) {
                if (!table.plays(t, s))
                    rests.push_back(s);
            }
            random.Shuffle(rests);
            rests.resize(std::min<size_t>(2, rests.size()));
            if (rests.empty())
                continue;
            std::sort(rests.begin(), rests.end());
            Constraint c = constraint(ConstraintType::CA1);
            c.mode = HomeAway::Both;
            c.max = 0;
            c.teamIds = {t};
            c.slotIds = rests;
            r.constraints.push_back(c);
        }
    }

    // Wishes: the two meetings of a pair far apart, no three home or away games in a row.
    Constraint apart = constraint(ConstraintType::SE1, false, 1);
    // A soft SE1 of weight 1 over all teams, with the minimum set at half the team count.
    apart.min = n / 2;
    apart.teamIds = everyOne(n);
    r.constraints.push_back(apart);
    for (const HomeAway mode : {HomeAway::Home, HomeAway::Away}) {
        // Two soft CA3s of weight 2, one for home games and one for away games: at most 2 of that
        // kind in any window of 3.
        Constraint c = constraint(ConstraintType::CA3, false, 2);
        c.mode = mode;
        c.max = 2;
        c.window = 3;
        c.teamIds = everyOne(n);
        c.teamIds2 = everyOne(n);
        r.constraints.push_back(c);
    }
    // Grouping comes after every constraint is added, and numbering comes after grouping, so the
    // numbers match the final order.
    groupByClass(r);
    number(r);
    return league;
}

ConflictCase organiserConflict(int teams, int kind, std::uint64_t seed)
{
    ConflictCase result;
    const OrganiserLeague league = organiserLeague(teams, teams % 2 == 0, seed);
    Requirements &r = result.requirements;
    r = league.requirements;
    const int n = r.teamCount();
    const int slotCount = r.slotCount();
    // A second stream seeded from both seed and kind: seed 7 with kind 2 gives 219. Each kind
    // draws differently, and the league's own draws are unchanged.
    Random random(seed * 31 + std::uint64_t(kind));

    // What the league already asks of a team in a week, so that the requirements added
    // conflict with each other and with nothing else.
    const auto busy = [&r](int team, int week) {
        // A week is busy for a team if a CA1 names the team and lists that week, or if the team
        // has any fixed game. r is read live, so constraints added earlier in this call count too.
        for (const Constraint &c : r.constraints) {
            // This relies on every constraint's slotIds being sorted, as each builder in this file
            // leaves them.
            const bool inWeek = std::binary_search(c.slotIds.begin(), c.slotIds.end(), week);
            if (c.type == ConstraintType::CA1 && c.teamIds.front() == team && inWeek)
                return true;
            if (c.type == ConstraintType::GA1
                && (c.meetings.front().home == team || c.meetings.front().away == team))
                return true; // a fixed game of the team, in any week
        }
        return false;
    };
    const auto fixGame = [&r](int home, int away, int week) {
        Constraint c;
        c.type = ConstraintType::GA1;
        c.min = c.max = 1;
        c.meetings = {{home, away}};
        c.slotIds = {week};
        r.constraints.push_back(c);
        // The index returned is the one before grouping; groupByClass translates it later.
        return int(r.constraints.size()) - 1;
    };
    const auto noGames = [&r](int team, HomeAway mode, std::vector<int> weeks, int min = 0,
                              int max = 0) {
        Constraint c;
        c.type = ConstraintType::CA1;
        c.mode = mode;
        c.min = min;
        c.max = max;
        c.teamIds = {team};
        std::sort(weeks.begin(), weeks.end());
        c.slotIds = weeks;
        r.constraints.push_back(c);
        return int(r.constraints.size()) - 1;
    };
    // A team, and a week, that nothing yet ties.
    const auto freeTeam = [&](int week, std::vector<int> besides) {
        // These are random tries, not a scan. After 1000 misses it returns -1, and the caller
        // abandons that attempt.
        for (int tries = 0; tries < 1000; ++tries) {
            const int t = pick(random, n);
            if (std::find(besides.begin(), besides.end(), t) == besides.end() && !busy(t, week))
                return t;
        }
        return -1;
    };

    // Up to 100 random weeks are tried. If none works, conflicting stays empty and the league is
    // returned unchanged apart from its name.
    for (int attempt = 0; attempt < 100 && result.conflicting.empty(); ++attempt) {
        const int week = pick(random, slotCount);
        switch (kind) {
        case 0: {
            result.name = QStringLiteral("a game fixed to a week its home team's ground is taken");
            const int home = freeTeam(week, {});
            const int away = home < 0 ? -1 : freeTeam(week, {home});
            if (away < 0)
                break;
            // The GA1 needs home to play at home in that week, and the CA1 with max 0 forbids it.
            // The braced list is evaluated left to right, so the indexes come out in order.
            result.conflicting = {fixGame(home, away, week), noGames(home, HomeAway::Home, {week})};
            break;
        }
        case 1: {
            result.name = QStringLiteral("both teams of a shared ground fixed at home in one week");
            // The shared-ground CA4 allows only one of a and b at home per week. Fixing both at
            // home in one week breaks it, so the CA4's own index joins the conflict. If there is
            // no CA4, every attempt fails.
            for (size_t i = 0; i < r.constraints.size() && result.conflicting.empty(); ++i) {
                const Constraint &c = r.constraints[i];
                if (c.type != ConstraintType::CA4)
                    continue;
                const int a = c.teamIds[0];
                const int b = c.teamIds[1];
                if (busy(a, week) || busy(b, week))
                    continue;
                const int x = freeTeam(week, {a, b});
                const int y = x < 0 ? -1 : freeTeam(week, {a, b, x});
                if (y < 0)
                    continue;
                result.conflicting = {int(i), fixGame(a, x, week), fixGame(b, y, week)};
            }
            break;
        }
        case 2: {
            result.name = QStringLiteral("two home games wanted in three weeks, the ground taken "
                                         "on two of them");
            if (slotCount < 3)
                break;
            // The three weeks wrap around the end: week 11 of 12 gives 11, 0, 1.
            std::vector<int> weeks{week, (week + 1) % slotCount, (week + 2) % slotCount};
            const int team = pick(random, n);
            bool clear = true;
            for (const int w : weeks)
                clear = clear && !busy(team, w);
            if (!clear)
                break;
            // At least 2 home games are asked in the three weeks, yet none may fall in the first
            // two, which leaves room for only one.
            result.conflicting = {noGames(team, HomeAway::Home, weeks, 2, 3),
                                  noGames(team, HomeAway::Home, {weeks[0], weeks[1]})};
            break;
        }
        default: {
            result.name =
                r.compact ? QStringLiteral("a game fixed to a week its away team cannot travel")
                          : QStringLiteral("a game fixed to a week one of its teams cannot play");
            const int home = freeTeam(week, {});
            const int away = home < 0 ? -1 : freeTeam(week, {home});
            if (away < 0)
                break;
            // In a compact league only away games are forbidden for the away team; in a relaxed
            // one all its games are.
            result.conflicting = {
                fixGame(home, away, week),
                noGames(away, r.compact ? HomeAway::Away : HomeAway::Both, {week})};
            break;
        }
        }
    }
    // Indexes are translated to their places after grouping and then sorted, since grouping can
    // reorder them.
    groupByClass(r, &result.conflicting);
    std::sort(result.conflicting.begin(), result.conflicting.end());
    number(r);
    return result;
}

} // namespace rotamond
