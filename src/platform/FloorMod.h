#pragma once

#include <QtGlobal>

namespace rotamond {

// a mod b in 0 .. b - 1 for b > 0, negative a included (the % operator keeps a's sign).
inline qint64 floorMod(qint64 a, qint64 b)
{
    const qint64 r = a % b;
    return r < 0 ? r + b : r;
}

} // namespace rotamond
