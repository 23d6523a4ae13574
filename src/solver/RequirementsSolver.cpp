#include "solver/RequirementsSolver.h"

#include "solver/Annealer.h"
#include "solver/HardParts.h"
#include "solver/SatEncoding.h"
#include "solver/ScoreKeeper.h"
#include "solver/StartSchedule.h"

#include <cadical.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace rotamond {
namespace {

// Local-search moves a thread makes between two meetings of the threads: the unit of
// deterministic work.
constexpr qint64 kSliceMoves = 50000;
// SAT conflicts between two meetings: with an iteration budget, and with a clock (when
// the annealing runs on until the SAT solver's slice ends).
constexpr int kSliceConflicts = 2000;
constexpr int kTimedSliceConflicts = 20000;
// How often the watcher hears of the run while the threads work.
constexpr int kReportMs = 200;
// The feasibility search anneals in runs of this many moves, each from where the last
// one ended: short runs, reheated often, reach feasibility sooner on the larger leagues.
constexpr qint64 kFeasibilityAnneal = 500'000;
// The first optimisation stage, and how each grows on the last.
constexpr qint64 kFirstStage = 400'000;
constexpr double kStageGrowth = 1.25;
// A conflict check gives up after this many conflicts when no clock limits it.
constexpr int kCheckConflicts = 200000;
// Repairs per slice, and the SAT conflicts each may take: many small tries.
constexpr int kRepairsPerSlice = 4;
constexpr int kRepairConflicts = 1000;
// The repair joins in once the schedule to repair breaks this few parts.
constexpr int kRepairNear = 8;

// Runs `work(k)` for k = 0 .. count - 1, each on a thread of its own, while the calling
// thread calls `watch()` every kReportMs until they are all done.
template<typename Work, typename Watch>
void inParallel(int count, Work work, Watch watch)
{
    std::mutex mutex;
    std::condition_variable finished;
    int running = count;
    std::vector<std::thread> threads;
    threads.reserve(size_t(count));
    for (int k = 0; k < count; ++k) {
        threads.emplace_back([&, k] {
            work(k);
            const std::lock_guard<std::mutex> lock(mutex);
            --running;
            finished.notify_all();
        });
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (running > 0) {
            if (!finished.wait_for(lock, std::chrono::milliseconds(kReportMs),
                                   [&running] { return running == 0; })) {
                lock.unlock();
                watch();
                lock.lock();
            }
        }
    }
    for (std::thread &thread : threads)
        thread.join();
}

class Deadline final : public CaDiCaL::Terminator
{
public:
    const std::atomic<bool> *stop = nullptr;
    const std::atomic<bool> *userStop = nullptr;
    const std::atomic<bool> *sliceStop = nullptr;
    qint64 deadlineNs = 0; // the run's end, 0: none
    qint64 sliceEndNs = 0; // this call's end, 0: none

    bool terminate() override
    {
        if ((stop && stop->load(std::memory_order_relaxed))
            || (userStop && userStop->load(std::memory_order_relaxed))
            || (sliceStop && sliceStop->load(std::memory_order_relaxed)))
            return true;
        if (deadlineNs == 0 && sliceEndNs == 0)
            return false;
        const qint64 now = steadyNanoseconds();
        return (deadlineNs > 0 && now >= deadlineNs) || (sliceEndNs > 0 && now >= sliceEndNs);
    }
};

class Run
{
public:
    Run(const Requirements &requirements, const SolverOptions &options)
        : m_requirements(requirements)
        , m_options(options)
        , m_startNs(steadyNanoseconds())
        , m_threads(std::max(1, options.threads))
        , m_model(ScoreKeeper::makeModel(requirements))
    {
        if (options.timeLimitMs > 0)
            m_deadlineNs = m_startNs + options.timeLimitMs * 1'000'000;
        m_deadline.stop = &m_stop;
        m_deadline.userStop = options.stop;
        m_deadline.deadlineNs = m_deadlineNs;
        m_repairDeadline.stop = &m_stop;
        m_repairDeadline.userStop = options.stop;
        m_repairDeadline.deadlineNs = m_deadlineNs;
        m_repairState = options.seed * 0x5851f42d4c957f2dull + 1;
    }

    SolverResult solve();

private:
    bool timeUp() const { return m_deadlineNs > 0 && steadyNanoseconds() >= m_deadlineNs; }
    bool stopAsked() const { return m_stop.load() || (m_options.stop && m_options.stop->load()); }
    bool budgetSpent() const
    {
        return m_options.iterations > 0 && m_movesPerThread >= m_options.iterations;
    }
    qint64 elapsedMs() const { return (steadyNanoseconds() - m_startNs) / 1'000'000; }
    // Tells the watcher; false when the run should end.
    bool report();
    // While the threads work: tells the watcher, and stops them at the deadline.
    void watch()
    {
        if (!report() || timeUp())
            m_stop = true;
    }
    void noteBest(const Schedule &schedule);

    bool findFeasible(SolverResult &result);
    // The parts of the hard constraints `schedule` breaks (indexes into m_repairParts),
    // and its infeasibility.
    std::vector<int> brokenHard(const Schedule &schedule, qint64 *infeasibility);
    // Takes `schedule` as the schedule to repair when it breaks fewer parts.
    void offerRepair(const Schedule &schedule);
    // Large-neighbourhood repair: keeps all but a few slots or teams of the schedule to
    // repair and lets the SAT solver arrange the rest so that every part the schedule
    // meets holds and one it breaks does too. True when the schedule to repair became
    // feasible.
    bool repair(int attempts);
    std::uint64_t repairRandom();
    int repairBelow(int bound) { return int((repairRandom() >> 33) % std::uint64_t(bound)); }
    void shrinkConflict(SolverResult &result);
    void optimise();
    int satSolve(std::vector<int> *assumptions, int conflicts, qint64 sliceNs);

    const Requirements &m_requirements;
    const SolverOptions &m_options;
    qint64 m_startNs;
    qint64 m_deadlineNs = 0;
    int m_threads;
    std::shared_ptr<const ScoreModel> m_model;
    std::atomic<bool> m_stop{false};
    Deadline m_deadline;

    std::unique_ptr<CaDiCaL::Solver> m_sat;
    std::unique_ptr<SatEncoding> m_encoding;
    // The repair's own solver and clauses (of the parts), so that its many short calls
    // under long lists of assumptions leave the whole search's solver as it was.
    void prepareRepair();
    Requirements m_repairParts; // the hard constraints in parts
    std::unique_ptr<ScheduleEvaluator> m_repairEvaluator;
    Deadline m_repairDeadline; // the run's limits, not the slice's
    std::unique_ptr<CaDiCaL::Solver> m_repairSat;
    std::unique_ptr<SatEncoding> m_repairEncoding;

    qint64 m_movesPerThread = 0;
    qint64 m_movesAll = 0;
    Schedule m_best; // the best schedule known (feasible once m_feasible)
    Score m_bestScore;
    bool m_feasible = false;
    qint64 m_feasibleAtMs = -1;
    bool m_foundBySat = false;

    // The schedule the repair works on, and the hard constraints it breaks.
    Schedule m_repair;
    std::vector<int> m_repairBroken;
    qint64 m_repairInfeasibility = 0;
    std::uint64_t m_repairState = 0;
    int m_repairSlots = 6; // the neighbourhood's size, grown when too small to help
    int m_repairTeams = 6;
};

bool Run::report()
{
    if (stopAsked())
        return false;
    if (!m_options.progress)
        return true;
    SolverStatus status;
    status.elapsedMs = elapsedMs();
    status.timeLimitMs = m_options.timeLimitMs;
    status.iterationsDone = m_movesPerThread;
    status.iterations = m_options.iterations;
    status.hasSchedule = !m_best.empty();
    status.best = m_bestScore;
    if (!m_options.progress(status)) {
        m_stop = true;
        return false;
    }
    return true;
}

void Run::noteBest(const Schedule &schedule)
{
    ScheduleEvaluator evaluator(m_requirements);
    const Score score = evaluator.score(schedule);
    const bool better = m_best.empty() || score.infeasibility < m_bestScore.infeasibility
                        || (score.infeasibility == m_bestScore.infeasibility
                            && score.objective < m_bestScore.objective);
    if (!better)
        return;
    m_best = schedule;
    m_bestScore = score;
    if (score.feasible() && !m_feasible) {
        m_feasible = true;
        m_feasibleAtMs = elapsedMs();
    }
}

int Run::satSolve(std::vector<int> *assumptions, int conflicts, qint64 sliceNs)
{
    if (assumptions) {
        for (const int lit : *assumptions)
            m_sat->assume(lit);
    } else {
        for (const int index : m_encoding->hardConstraints())
            m_sat->assume(m_encoding->selector(index));
    }
    if (conflicts > 0)
        m_sat->limit("conflicts", conflicts);
    m_deadline.sliceEndNs = sliceNs > 0 ? steadyNanoseconds() + sliceNs : 0;
    const int status = m_sat->solve();
    m_deadline.sliceEndNs = 0;
    return status;
}

std::uint64_t Run::repairRandom()
{
    std::uint64_t z = (m_repairState += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

void Run::prepareRepair()
{
    if (m_repairSat)
        return;
    m_repairParts = hardParts(m_requirements);
    m_repairEvaluator = std::make_unique<ScheduleEvaluator>(m_repairParts);
    m_repairSat = std::make_unique<CaDiCaL::Solver>();
    m_repairSat->set("seed", int(m_options.seed % 1000000007));
    m_repairSat->connect_terminator(&m_repairDeadline);
    m_repairEncoding = std::make_unique<SatEncoding>(m_repairParts, *m_repairSat);
}

std::vector<int> Run::brokenHard(const Schedule &schedule, qint64 *infeasibility)
{
    prepareRepair();
    ScheduleTable table(m_repairParts.teamCount(), m_repairParts.slotCount());
    table.assign(schedule);
    std::vector<int> broken;
    qint64 total = m_repairEvaluator->phaseDeviation(table);
    for (size_t index = 0; index < m_repairParts.constraints.size(); ++index) {
        const qint64 deviation = m_repairEvaluator->deviation(int(index), table);
        if (deviation > 0) {
            broken.push_back(int(index));
            total += deviation * m_repairParts.constraints[index].penalty;
        }
    }
    if (infeasibility)
        *infeasibility = total;
    return broken;
}

void Run::offerRepair(const Schedule &schedule)
{
    if (schedule.empty())
        return;
    qint64 infeasibility = 0;
    std::vector<int> broken = brokenHard(schedule, &infeasibility);
    const bool better = m_repair.empty() || broken.size() < m_repairBroken.size()
                        || (broken.size() == m_repairBroken.size()
                            && infeasibility < m_repairInfeasibility);
    if (!better)
        return;
    m_repair = schedule;
    m_repairBroken = std::move(broken);
    m_repairInfeasibility = infeasibility;
}

bool Run::repair(int attempts)
{
    if (m_repair.empty())
        return false;
    const int n = m_requirements.teamCount();
    const int slotCount = m_requirements.slotCount();
    std::vector<unsigned char> freeSlot(static_cast<size_t>(slotCount));
    std::vector<unsigned char> freeTeam(static_cast<size_t>(n));
    std::vector<int> assumptions;
    prepareRepair();
    SatEncoding &encoding = *m_repairEncoding;
    for (int attempt = 0; attempt < attempts && !m_repairBroken.empty(); ++attempt) {
        if (stopAsked() || timeUp())
            break;
        const Constraint &target = m_repairParts.constraints[size_t(
            m_repairBroken[size_t(repairBelow(int(m_repairBroken.size())))])];
        // Where the constraint is broken is unknown here; start from one of its teams
        // and slots when it names few.
        std::fill(freeSlot.begin(), freeSlot.end(), 0);
        std::fill(freeTeam.begin(), freeTeam.end(), 0);
        const bool bySlots = repairBelow(2) == 0;
        if (bySlots) {
            const int size = std::min(m_repairSlots, slotCount);
            int seed = repairBelow(slotCount);
            if (!target.slotIds.empty() && int(target.slotIds.size()) < slotCount)
                seed = target.slotIds[size_t(repairBelow(int(target.slotIds.size())))];
            if (repairBelow(2) == 0) {
                // A run of slots around the seed: breaks and windows are local.
                int first = std::clamp(seed - repairBelow(size), 0, slotCount - size);
                for (int s = first; s < first + size; ++s)
                    freeSlot[size_t(s)] = 1;
            } else {
                freeSlot[size_t(seed)] = 1;
                for (int k = 1; k < size;) {
                    const int s = repairBelow(slotCount);
                    if (!freeSlot[size_t(s)]) {
                        freeSlot[size_t(s)] = 1;
                        ++k;
                    }
                }
            }
        } else {
            const int size = std::min(m_repairTeams, n);
            std::vector<int> named = target.teamIds;
            for (const Meeting &m : target.meetings) {
                named.push_back(m.home);
                named.push_back(m.away);
            }
            int chosen = 0;
            if (!named.empty() && int(named.size()) < n) {
                freeTeam[size_t(named[size_t(repairBelow(int(named.size())))])] = 1;
                ++chosen;
            }
            while (chosen < size) {
                const int t = repairBelow(n);
                if (!freeTeam[size_t(t)]) {
                    freeTeam[size_t(t)] = 1;
                    ++chosen;
                }
            }
        }

        assumptions.clear();
        for (const int index : encoding.hardConstraints()) {
            if (index == int(&target - m_repairParts.constraints.data())
                || !std::binary_search(m_repairBroken.begin(), m_repairBroken.end(), index))
                assumptions.push_back(encoding.selector(index));
        }
        for (const Game &g : m_repair) {
            if (freeSlot[size_t(g.slot)] || freeTeam[size_t(g.home)] || freeTeam[size_t(g.away)])
                continue;
            assumptions.push_back(encoding.x(g.home, g.away, g.slot));
        }
        encoding.setPhases(m_repair);
        for (const int lit : assumptions)
            m_repairSat->assume(lit);
        m_repairSat->limit("conflicts", kRepairConflicts);
        const int status = m_repairSat->solve();
        if (status == 20) {
            // Too little freedom to mend it here: look wider next time.
            if (bySlots)
                m_repairSlots = std::min(m_repairSlots + 1, std::max(2, slotCount / 2));
            else
                m_repairTeams = std::min(m_repairTeams + 1, std::max(2, n / 2));
            continue;
        }
        if (status != 10) {
            if (bySlots)
                m_repairSlots = std::max(3, m_repairSlots - 1);
            else
                m_repairTeams = std::max(3, m_repairTeams - 1);
            continue;
        }
        const Schedule mended = encoding.decode();
        encoding.refine(mended);
        qint64 infeasibility = 0;
        std::vector<int> broken = brokenHard(mended, &infeasibility);
        if (broken.size() < m_repairBroken.size()
            || (broken.size() == m_repairBroken.size() && infeasibility < m_repairInfeasibility)) {
            m_repair = mended;
            m_repairBroken = std::move(broken);
            m_repairInfeasibility = infeasibility;
        }
    }
    encoding.clearPhases();
    return !m_repair.empty() && m_repairBroken.empty();
}

bool Run::findFeasible(SolverResult &result)
{
    // Thread 0 runs the SAT solver; the others anneal, each from its own start. With a
    // budget of moves both engines do a fixed share between two meetings; with a clock
    // the annealing goes on until the SAT solver's share (a fixed count of conflicts)
    // is done. Either way each engine's course depends on the seed alone; with a clock
    // only which of them finishes first may vary.
    const bool timed = m_options.iterations <= 0;
    const int annealers = m_threads == 1 ? 1 : m_threads - 1;
    std::vector<std::unique_ptr<ScoreKeeper>> keepers;
    std::vector<std::unique_ptr<Annealer>> searches;
    for (int k = 0; k < annealers; ++k) {
        keepers.push_back(std::make_unique<ScoreKeeper>(m_model));
        keepers.back()->reset(startSchedule(m_requirements, k == 0 ? 0 : m_options.seed + k));
        searches.push_back(std::make_unique<Annealer>(*keepers.back(), m_options.seed * 7919 + k));
        // Hard deviation alone: the objective waits until a schedule is feasible.
        searches.back()->setWeights(1, 0);
        searches.back()->beginAnneal(kFeasibilityAnneal, 2.0, 0.05);
    }
    noteBest(keepers.front()->schedule());

    bool satDone = false;
    int satStatus = 0;
    std::atomic<bool> sliceOver{false};
    m_deadline.sliceStop = &sliceOver;
    bool repaired = false;
    const auto satStep = [&] {
        if (satDone)
            return;
        satStatus = satSolve(nullptr, timed ? kTimedSliceConflicts : kSliceConflicts, 0);
        if (satStatus == 10) {
            // A constraint checked after the fact may call for another model.
            if (m_encoding->refine(m_encoding->decode()))
                satStatus = 0;
        }
        satDone = satStatus != 0;
        // Once the annealing's least infeasible schedule breaks only a few parts of the
        // hard constraints, the SAT solver's slice ends with a few tries to repair it.
        if (!satDone && !m_repair.empty() && int(m_repairBroken.size()) <= kRepairNear)
            repaired = repair(kRepairsPerSlice);
    };
    const auto searchStep = [&](int k, bool untilSliceOver) {
        Annealer &search = *searches[size_t(k)];
        qint64 made = 0;
        do {
            if (search.annealDone())
                search.beginAnneal(kFeasibilityAnneal, 2.0, 0.05);
            made += search.advance(kSliceMoves, untilSliceOver ? &sliceOver : &m_stop, m_deadlineNs,
                                   true);
            if (search.hasBest())
                break;
        } while (untilSliceOver && !sliceOver.load() && !m_stop.load());
        return made;
    };
    std::vector<qint64> made(size_t(annealers), 0);
    for (int slice = 0;; ++slice) {
        sliceOver = false;
        // Every other slice the SAT solver starts its decisions from the annealing's
        // least infeasible schedule: the few constraints it breaks are where the SAT
        // solver's search is needed. The slices between leave it its own phases, so
        // that a poor guide cannot hold it back.
        if (!satDone && slice > 0) {
            const Annealer *guide = nullptr;
            for (const auto &search : searches) {
                if (!search->leastHardSchedule().empty()
                    && (!guide || search->leastHard() < guide->leastHard()))
                    guide = search.get();
                offerRepair(search->leastHardSchedule());
            }
            if (guide && slice % 2 == 1)
                m_encoding->setPhases(guide->leastHardSchedule());
            else if (guide)
                m_encoding->clearPhases();
        }
        if (m_threads == 1) {
            inParallel(
                1,
                [&](int) {
                    satStep();
                    if (!satDone)
                        made[0] = searchStep(0, false);
                },
                [this] { watch(); });
        } else {
            inParallel(
                m_threads,
                [&](int k) {
                    if (k == 0) {
                        satStep();
                        if (timed || satDone)
                            sliceOver = true;
                        return;
                    }
                    made[size_t(k - 1)] = searchStep(k - 1, timed && !satDone);
                    // A feasible schedule ends the race.
                    if (timed && searches[size_t(k - 1)]->hasBest())
                        sliceOver = true;
                },
                [this] { watch(); });
        }
        m_movesPerThread += *std::max_element(made.begin(), made.end());
        for (const qint64 m : made)
            m_movesAll += m;

        if (satDone && satStatus == 20) {
            m_deadline.sliceStop = nullptr;
            shrinkConflict(result);
            return false;
        }
        if (satDone && satStatus == 10) {
            noteBest(m_encoding->decode());
            m_foundBySat = true;
        }
        if (repaired) {
            noteBest(m_repair);
            m_foundBySat = true;
        }
        for (const auto &search : searches) {
            if (search->hasBest())
                noteBest(search->best());
            else if (!search->leastHardSchedule().empty())
                noteBest(search->leastHardSchedule());
        }
        if (m_feasible)
            break;
        if (!report() || timeUp() || budgetSpent())
            break;
    }
    m_deadline.sliceStop = nullptr;
    return m_feasible;
}

void Run::shrinkConflict(SolverResult &result)
{
    result.outcome = SolverResult::Outcome::Conflict;
    const std::vector<int> &hard = m_encoding->hardConstraints();
    std::vector<int> core;
    for (const int index : hard) {
        if (m_sat->failed(m_encoding->selector(index)))
            core.push_back(index);
    }
    // Drop one at a time: a constraint goes for good when the rest still conflict
    // (and then so does every other that the new proof does not need).
    bool minimal = true;
    for (size_t k = 0; k < core.size();) {
        if (stopAsked() || timeUp()) {
            minimal = false;
            break;
        }
        std::vector<int> assumptions;
        for (size_t j = 0; j < core.size(); ++j) {
            if (j != k)
                assumptions.push_back(m_encoding->selector(core[j]));
        }
        const int status = satSolve(&assumptions, m_deadlineNs > 0 ? 0 : kCheckConflicts, 0);
        if (status == 20) {
            std::vector<int> smaller;
            for (size_t j = 0; j < core.size(); ++j) {
                if (j != k && m_sat->failed(m_encoding->selector(core[j])))
                    smaller.push_back(core[j]);
            }
            // The constraints before k were each shown to be needed; keep them.
            std::vector<int> kept(core.begin(), core.begin() + qsizetype(k));
            for (const int index : smaller) {
                if (std::find(kept.begin(), kept.end(), index) == kept.end())
                    kept.push_back(index);
            }
            std::sort(kept.begin() + qsizetype(k), kept.end());
            core = std::move(kept);
            continue;
        }
        if (status != 10)
            minimal = false;
        ++k;
    }
    std::sort(core.begin(), core.end());
    result.conflict = core;
    result.conflictMinimal = minimal;
}

void Run::optimise()
{
    const int chains = m_threads;
    std::vector<std::unique_ptr<ScoreKeeper>> keepers;
    std::vector<std::unique_ptr<Annealer>> searches;
    for (int k = 0; k < chains; ++k) {
        keepers.push_back(std::make_unique<ScoreKeeper>(m_model));
        keepers.back()->reset(m_best);
        searches.push_back(
            std::make_unique<Annealer>(*keepers.back(), m_options.seed * 104729 + k));
        searches.back()->setWeights(1000, 1);
    }
    const double startTemperature = 20.0;
    const double endTemperature = 0.5;
    qint64 stage = kFirstStage;
    while (!budgetSpent()) {
        if (m_options.iterations > 0)
            stage = std::min(stage, m_options.iterations - m_movesPerThread);
        for (int k = 0; k < chains; ++k) {
            keepers[size_t(k)]->reset(m_best);
            searches[size_t(k)]->resetBest();
            searches[size_t(k)]->beginAnneal(stage, startTemperature, endTemperature);
        }
        bool complete = true;
        qint64 left = stage;
        std::vector<qint64> made(size_t(chains), 0);
        while (!searches.front()->annealDone()) {
            const qint64 slice = std::min(kSliceMoves, left);
            inParallel(
                chains,
                [&](int k) {
                    made[size_t(k)] = searches[size_t(k)]->advance(kSliceMoves, &m_stop,
                                                                   m_deadlineNs);
                },
                [this] { watch(); });
            left -= slice;
            m_movesPerThread += slice;
            m_movesAll += slice * chains;
            // The bests of a whole slice count; a slice cut short by the clock counts for
            // nothing, so that the answer is that of the last whole slice whatever the
            // machine's speed.
            complete = std::all_of(made.begin(), made.end(),
                                   [slice](qint64 m) { return m == slice; });
            if (!complete)
                break;
            for (const auto &search : searches) {
                if (search->hasBest() && search->bestSoft() < m_bestScore.objective)
                    noteBest(search->best());
            }
            if (!report() || timeUp())
                break;
        }
        if (!complete || stopAsked() || timeUp())
            break;
        stage = qint64(double(stage) * kStageGrowth);
    }
}

SolverResult Run::solve()
{
    SolverResult result;
    const QString shape = SatEncoding::shapeProblem(m_requirements);
    if (!shape.isEmpty()) {
        result.outcome = SolverResult::Outcome::Impossible;
        result.problem = shape;
        return result;
    }
    m_sat = std::make_unique<CaDiCaL::Solver>();
    m_sat->set("seed", int(m_options.seed % 1000000007));
    m_sat->connect_terminator(&m_deadline);
    m_encoding = std::make_unique<SatEncoding>(m_requirements, *m_sat);

    if (findFeasible(result) || (m_feasible && result.outcome != SolverResult::Outcome::Conflict))
        optimise();
    m_sat->disconnect_terminator();
    if (m_repairSat)
        m_repairSat->disconnect_terminator();

    result.elapsedMs = elapsedMs();
    result.feasibleAtMs = m_feasibleAtMs;
    result.foundBySat = m_foundBySat;
    result.moves = m_movesAll;
    if (result.outcome == SolverResult::Outcome::Conflict)
        return result;
    result.schedule = m_best;
    result.score = m_bestScore;
    result.outcome = m_feasible ? SolverResult::Outcome::Feasible : SolverResult::Outcome::NotFound;
    return result;
}

} // namespace

SolverResult RequirementsSolver::solve(const Requirements &requirements,
                                       const SolverOptions &options)
{
    Run run(requirements, options);
    return run.solve();
}

} // namespace rotamond
