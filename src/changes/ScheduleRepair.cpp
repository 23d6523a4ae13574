#include "changes/ScheduleRepair.h"

#include "changes/ScheduleGames.h"
#include "solver/CnfBuilder.h"
#include "solver/SatEncoding.h"

#include <cadical.hpp>

#include <QElapsedTimer>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <set>

using namespace Qt::StringLiterals;

namespace rotamond {
namespace {

class Deadline : public CaDiCaL::Terminator
{
public:
    explicit Deadline(const RepairOptions &options)
        : m_options(options)
    {
        m_clock.start();
    }
    bool terminate() override { return passed() || m_clock.elapsed() > m_stageEnd; }
    qint64 elapsed() const { return m_clock.elapsed(); }
    bool passed() const
    {
        return (m_options.stop && m_options.stop->load())
               || double(m_clock.elapsed()) > m_options.seconds * 1000.0;
    }
    // Ends the solves of a stage once `share` of the time has gone (1: the whole time).
    void stage(double share) { m_stageEnd = qint64(m_options.seconds * 1000.0 * share); }

private:
    const RepairOptions &m_options;
    QElapsedTimer m_clock;
    qint64 m_stageEnd = std::numeric_limits<qint64>::max();
};

// Where each game of the schedule goes in a model: its week and whether it turns round.
struct Placement
{
    qint64 week = 0;
    bool turn = false;
};

// The search, whichever clauses describe the schedules: a first repair, then ever fewer
// changes until none fewer is possible or the time is up. `changed` holds, per game
// that may change, a literal true when it does.
class Search
{
public:
    Search(CaDiCaL::Solver &solver, CnfBuilder &cnf, Deadline &deadline)
        : m_solver(solver)
        , m_cnf(cnf)
        , m_deadline(deadline)
    {
        m_solver.connect_terminator(&m_deadline);
    }
    ~Search() { m_solver.disconnect_terminator(); }

    // Solves under `assumptions` (and the bound on changes, once there is one); `fix`
    // may add clauses against a model and ask for another solve. 10: a model, 20: none,
    // 0: the time ran out.
    template<typename Fix>
    int solve(const std::vector<int> &assumptions, Fix fix)
    {
        for (;;) {
            for (const int lit : assumptions)
                m_solver.assume(lit);
            if (m_bound != 0)
                m_solver.assume(-m_bound);
            const int result = m_solver.solve();
            if (result != 10 || !fix())
                return result;
        }
    }

    // Bounds the changes to at most `most` from now on (no bound past the counter's cap).
    void atMost(const std::vector<int> &changed, int most)
    {
        if (m_counter.empty())
            m_counter = m_cnf.totalizer(changed, std::min(int(changed.size()), kCounterCap), false);
        m_bound = most < int(m_counter.size()) ? m_counter[size_t(most)] : 0;
    }
    void unbounded() { m_bound = 0; }

    // How far the counter counts: repairs of more changes are searched without a bound.
    static constexpr int kCounterCap = 64;

    int count(const std::vector<int> &changed)
    {
        int n = 0;
        for (const int lit : changed)
            n += m_solver.val(lit) > 0 ? 1 : 0;
        return n;
    }

private:
    CaDiCaL::Solver &m_solver;
    CnfBuilder &m_cnf;
    Deadline &m_deadline;
    std::vector<int> m_counter;
    int m_bound = 0;
};

// The clauses of a schedule's games on their own: each game in one week of those it may
// take, no team twice in a week. For a schedule without requirements (or whose games
// are no longer whole round robins).
class GamesEncoding
{
public:
    GamesEncoding(const EditedSchedule &schedule, const std::vector<GameCell> &games,
                  const std::vector<unsigned char> &fixed, CnfBuilder &cnf)
        : m_weeks(schedule.weekCount())
        , m_games(games)
    {
        const qint64 teams = schedule.league().teams;
        std::vector<std::vector<std::vector<int>>> byTeamWeek(
            size_t(teams) + 1, std::vector<std::vector<int>>(size_t(m_weeks)));
        m_vars.assign(games.size() * size_t(m_weeks), 0);
        for (size_t g = 0; g < games.size(); ++g) {
            const Pairing p = schedule.game(games[g]);
            std::vector<int> options;
            for (qint64 w = 0; w < m_weeks; ++w) {
                if (fixed[g] ? w != games[g].week : schedule.locked(w))
                    continue;
                const int v = cnf.newVar();
                m_vars[g * size_t(m_weeks) + size_t(w)] = v;
                options.push_back(v);
                byTeamWeek[p.a][size_t(w)].push_back(v);
                byTeamWeek[p.b][size_t(w)].push_back(v);
            }
            if (fixed[g])
                cnf.clause({options.front()});
            else
                cnf.exactlyOne(options);
        }
        for (auto &weeks : byTeamWeek) {
            for (auto &lits : weeks) {
                if (lits.size() > 1)
                    cnf.atMostOne(lits);
            }
        }
    }

    int stays(size_t game) const
    {
        return m_vars[game * size_t(m_weeks) + size_t(m_games[game].week)];
    }

    Placement placement(CaDiCaL::Solver &solver, size_t game) const
    {
        for (qint64 w = 0; w < m_weeks; ++w) {
            const int v = m_vars[game * size_t(m_weeks) + size_t(w)];
            if (v != 0 && solver.val(v) > 0)
                return {w, false};
        }
        return {m_games[game].week, false};
    }

private:
    qint64 m_weeks;
    const std::vector<GameCell> &m_games;
    std::vector<int> m_vars;
};

// Each current game matched to a game of the model's schedule of the same pair: the one
// in its own week and turned as it is where there is one, then one turned as it is,
// then any.
std::vector<Placement> matchModel(const EditedSchedule &schedule,
                                  const std::vector<GameCell> &games, const Schedule &model)
{
    std::map<std::pair<int, int>, std::vector<Game>> byPair;
    for (const Game &g : model)
        byPair[{std::min(g.home, g.away), std::max(g.home, g.away)}].push_back(g);
    std::vector<Placement> out(games.size());
    std::vector<unsigned char> done(games.size(), 0);
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t i = 0; i < games.size(); ++i) {
            if (done[i])
                continue;
            const Pairing p = schedule.game(games[i]);
            const int home = p.a - 1;
            const int away = p.b - 1;
            auto &candidates = byPair[{std::min(home, away), std::max(home, away)}];
            const auto match = std::find_if(
                candidates.begin(), candidates.end(), [&](const Game &g) {
                    return pass == 2 || (g.home == home && (pass == 1 || g.slot == games[i].week));
                });
            if (match == candidates.end())
                continue;
            out[i] = {match->slot, match->home != home};
            done[i] = 1;
            candidates.erase(match);
        }
    }
    return out;
}

// The weeks the trouble is in: those of the games just placed and the weeks they came
// from, and those where a team plays twice.
std::vector<unsigned char> hotWeeks(const EditedSchedule &schedule,
                                    const std::vector<GameCell> &keep)
{
    std::vector<unsigned char> hot(size_t(schedule.weekCount()), 0);
    const ScheduleHistory history = schedule.history();
    for (const GameCell cell : keep) {
        hot[size_t(cell.week)] = 1;
        if (const ChangedGame *changed = history.find(cell.week + 1, cell.column + 1)) {
            const qint64 from = changed->origin.week - 1;
            if (from >= 0 && from < schedule.weekCount())
                hot[size_t(from)] = 1;
        }
    }
    const qint64 teams = schedule.league().teams;
    std::vector<qint64> seen(size_t(teams) + 1, -1);
    for (const GameCell cell : schedule.games()) {
        const Pairing p = schedule.game(cell);
        for (const quint16 team : {p.a, p.b}) {
            if (seen[team] == cell.week)
                hot[size_t(cell.week)] = 1;
            seen[team] = cell.week;
        }
    }
    return hot;
}

} // namespace

RepairOutcome repairSchedule(const EditedSchedule &schedule, const LeagueRules &rules,
                             const std::vector<GameCell> &keep, const RepairOptions &options)
{
    RepairOutcome out;
    out.schedule = schedule;
    if (scheduleClashes(schedule, rules).empty() && missedMusts(schedule, rules).empty()) {
        out.result = RepairOutcome::Result::Unneeded;
        out.fewest = true;
        return out;
    }

    const std::vector<GameCell> games = schedule.games();
    std::vector<unsigned char> fixed(games.size(), 0);
    for (size_t g = 0; g < games.size(); ++g) {
        fixed[g] = schedule.locked(games[g].week)
                   || std::find(keep.begin(), keep.end(), games[g]) != keep.end();
    }

    Deadline deadline(options);
    CaDiCaL::Solver solver;
    const std::optional<ScheduleGames> league = ScheduleGames::of(schedule, rules);
    const bool weighed = league && league->whole()
                         && SatEncoding::shapeProblem(league->instance().requirements).isEmpty();

    std::unique_ptr<SatEncoding> encoding;
    std::unique_ptr<CnfBuilder> ownCnf;
    std::unique_ptr<GamesEncoding> plain;
    std::vector<int> assumptions;
    std::vector<int> stays(games.size(), 0);
    if (weighed) {
        encoding = std::make_unique<SatEncoding>(league->instance().requirements, solver);
        for (const int index : encoding->hardConstraints())
            assumptions.push_back(encoding->selector(index));
        const int teams = league->instance().requirements.teamCount();
        for (size_t g = 0; g < games.size(); ++g) {
            const Pairing p = schedule.game(games[g]);
            stays[g] = encoding->x(p.a - 1, p.b - 1, int(games[g].week));
            if (fixed[g])
                encoding->cnf().clause({stays[g]});
        }
        // Nothing enters a locked week.
        for (qint64 w = 0; w < schedule.lockedWeeks(); ++w) {
            for (int i = 0; i < teams; ++i) {
                for (int j = 0; j < teams; ++j) {
                    if (i == j)
                        continue;
                    const std::optional<GameCell> cell = schedule.gameOf(i + 1, w);
                    const Pairing p = cell ? schedule.game(*cell) : Pairing{};
                    if (!(p.a == i + 1 && p.b == j + 1))
                        encoding->cnf().clause({-encoding->x(i, j, int(w))});
                }
            }
        }
        Schedule current;
        for (const GameCell cell : games) {
            const Pairing p = schedule.game(cell);
            current.push_back({p.a - 1, p.b - 1, int(cell.week)});
        }
        encoding->setPhases(current);
    } else {
        ownCnf = std::make_unique<CnfBuilder>(solver);
        plain = std::make_unique<GamesEncoding>(schedule, games, fixed, *ownCnf);
        for (size_t g = 0; g < games.size(); ++g)
            stays[g] = plain->stays(g);
        for (const int lit : stays)
            solver.phase(lit);
    }
    CnfBuilder &cnf = encoding ? encoding->cnf() : *ownCnf;

    std::vector<int> changed;
    std::vector<size_t> movable;
    for (size_t g = 0; g < games.size(); ++g) {
        if (!fixed[g]) {
            changed.push_back(-stays[g]);
            movable.push_back(g);
        }
    }

    Search search(solver, cnf, deadline);
    const auto refine = [&]() { return encoding && encoding->refine(encoding->decode()); };
    std::vector<Placement> best;
    int bestCount = -1;
    const auto keepModel = [&]() {
        bestCount = search.count(changed);
        if (encoding) {
            best = matchModel(schedule, games, encoding->decode());
        } else {
            best.assign(games.size(), {});
            for (size_t g = 0; g < games.size(); ++g)
                best[g] = plain->placement(solver, g);
        }
    };
    // A repair touches a few games: asking for none, then one, then two ... proves each
    // count impossible quickly while the bound is tight, and the first found is the
    // fewest. When that grows slow (a compact league, where a moved game drags a chain
    // of games between two weeks), the games of the weeks the trouble is in are searched
    // alone, the others kept, and the repair found there is then bettered while time is
    // left.
    const int reach = std::min(int(changed.size()), Search::kCounterCap);
    int most = 0;
    int result = 20;
    deadline.stage(0.25);
    for (; most < reach && result == 20; ++most) {
        search.atMost(changed, most);
        result = search.solve(assumptions, refine);
    }
    deadline.stage(1);
    if (result == 10) {
        keepModel();
        out.fewest = true;
    } else if (result == 0 && !deadline.passed()) {
        // Around the weeks in trouble, ever wider until a repair is found there: the
        // fewest changes within, then fewer anywhere.
        const std::vector<unsigned char> hot = hotWeeks(schedule, keep);
        const qint64 weeks = schedule.weekCount();
        for (qint64 radius = 0; bestCount < 0 && !deadline.passed(); radius = radius * 2 + 1) {
            std::vector<int> within = assumptions;
            for (const size_t g : movable) {
                const qint64 w = games[g].week;
                bool near = false;
                for (qint64 d = std::max<qint64>(0, w - radius);
                     d <= std::min(weeks - 1, w + radius) && !near; ++d)
                    near = hot[size_t(d)] != 0;
                if (!near)
                    within.push_back(stays[g]);
            }
            search.unbounded();
            if (search.solve(within, refine) == 10) {
                keepModel();
                // Halving the gap between what is proven impossible and what is found:
                // with most games held, each answer comes quickly.
                int low = most - 1;
                while (low < bestCount && !deadline.passed()) {
                    const int middle = std::min((low + bestCount) / 2, reach - 1);
                    search.atMost(changed, middle);
                    const int found = search.solve(within, refine);
                    if (found == 10)
                        keepModel();
                    else if (found == 20)
                        low = middle + 1;
                    else
                        break;
                }
            }
            if (within.size() == assumptions.size())
                break;
        }
        // Fewer changes anywhere, while time is left.
        while (bestCount > 0 && !deadline.passed()) {
            search.atMost(changed, bestCount - 1);
            const int better = search.solve(assumptions, refine);
            if (better == 10) {
                keepModel();
            } else {
                out.fewest = better == 20;
                break;
            }
        }
    }
    if (bestCount < 0 && !deadline.passed()) {
        search.unbounded();
        if (search.solve(assumptions, refine) == 10)
            keepModel();
    }

    if (bestCount < 0) {
        out.result = deadline.passed() ? RepairOutcome::Result::NotFound
                                       : RepairOutcome::Result::Impossible;
        out.why =
            deadline.passed() ? u"No repair was found in the time given."_s
            : weighed
                ? u"No schedule meets every Must without changing a locked week or the games just placed."_s
                : u"No schedule keeps every team to one game a week without changing a locked week or the games just placed."_s;
        return out;
    }

    std::vector<EditedSchedule::Relocation> relocations;
    std::vector<size_t> moved;
    for (size_t g = 0; g < games.size(); ++g) {
        if (best[g].week != games[g].week || best[g].turn) {
            relocations.push_back({games[g], best[g].week, best[g].turn});
            moved.push_back(g);
        }
    }
    const std::vector<GameCell> placed = out.schedule.relocate(relocations);
    for (size_t i = 0; i < moved.size(); ++i) {
        out.moves.push_back({schedule.game(games[moved[i]]), games[moved[i]],
                             out.schedule.game(placed[i]), placed[i]});
    }
    out.result = RepairOutcome::Result::Repaired;
    if (!weighed)
        out.unweighed = missedMusts(out.schedule, rules);
    return out;
}

} // namespace rotamond
