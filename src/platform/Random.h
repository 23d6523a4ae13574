#pragma once

#include <QtGlobal>

#include <cstdint>
#include <iterator>
#include <utility>

namespace rotamond {

// Uniform pseudo-random numbers. A default-constructed source is seeded from the
// operating system's entropy; a seeded one repeats its sequence exactly (tests, and
// the command line's --seed).
class Random
{
public:
    Random();
    explicit Random(quint64 seed);

    // A whole number drawn uniformly from low to high, both included (low <= high).
    // Inline with what it calls: a shuffle draws one number per element, and a call
    // per draw costs as much as the draw.
    qint64 InRange(qint64 low, qint64 high)
    {
        if (high <= low)
            return low;
        const quint64 span = quint64(high) - quint64(low);
        if (span == ~quint64(0))
            return qint64(next());
        return qint64(quint64(low) + below(span + 1));
    }

    // Puts the elements in a uniformly random order, in place (Fisher-Yates).
    template<typename It>
    void Shuffle(It first, It last)
    {
        const auto n = static_cast<qint64>(std::distance(first, last));
        for (qint64 i = n - 1; i > 0; --i) {
            using std::swap;
            swap(first[i], first[InRange(0, i)]);
        }
    }

    template<typename Container>
    void Shuffle(Container &c)
    {
        Shuffle(std::begin(c), std::end(c));
    }

private:
    static quint64 rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }

    // xoshiro256**: fast, small state, and good enough for shuffling schedules.
    quint64 next()
    {
        const quint64 result = rotl(m_state[1] * 5, 7) * 9;
        const quint64 t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = rotl(m_state[3], 45);
        return result;
    }

    // Uniform in [0, bound) without modulo bias: Lemire's multiply-and-reject, exact
    // with rarely more than one draw.
    quint64 below(quint64 bound)
    {
        unsigned __int128 m = (unsigned __int128)next() * bound;
        quint64 low = quint64(m);
        if (low < bound) [[unlikely]] {
            const quint64 threshold = (0 - bound) % bound;
            while (low < threshold) {
                m = (unsigned __int128)next() * bound;
                low = quint64(m);
            }
        }
        return quint64(m >> 64);
    }

    quint64 m_state[4];
};

} // namespace rotamond
