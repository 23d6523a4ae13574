#pragma once

#include <QtGlobal>

namespace rotamond {

// What long work tells whoever watches it, and how the watcher stops it. The work calls
// step() every now and then (not for every row: a few thousand times at most); a
// watcher that wants the work to stop returns false, and the work then ends as soon as
// it can, leaving nothing half done behind. Work that nobody watches is given no
// Progress at all and pays nothing for the seam.
//
// step() is called on the thread that does the work, which need not be the thread
// that shows the progress.
class Progress
{
public:
    virtual ~Progress() = default;

    // `done` of `total` units are finished (0 <= done <= total); false asks the work to
    // stop. The last call of work that ran to its end has done == total.
    virtual bool step(qint64 done, qint64 total) = 0;
};

} // namespace rotamond
