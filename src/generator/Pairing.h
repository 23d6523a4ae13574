#pragma once

#include <QtGlobal>

namespace rotamond {

// One game of a round as the generator keeps it: the two team numbers of its pairing
// text "a - b" (b is 0 for a bye).
struct Pairing
{
    quint16 a = 0;
    quint16 b = 0;

    friend bool operator==(const Pairing &, const Pairing &) = default;
};

} // namespace rotamond
