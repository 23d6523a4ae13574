#include "platform/Random.h"

#include <random>

namespace rotamond {
namespace {

quint64 splitMix(quint64 &x)
{
    quint64 z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

quint64 entropySeed()
{
    std::random_device device;
    return (quint64(device()) << 32) ^ quint64(device());
}

} // namespace

Random::Random()
    : Random(entropySeed())
{}

Random::Random(quint64 seed)
{
    for (quint64 &s : m_state)
        s = splitMix(seed);
}

} // namespace rotamond
