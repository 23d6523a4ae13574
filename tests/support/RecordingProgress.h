#pragma once

// A Progress for tests: records every step and asks to stop at a chosen one.

#include "platform/Progress.h"

#include <QList>
#include <QPair>

namespace rotamond::testing {

class RecordingProgress final : public Progress
{
public:
    // Answers false from the step of this number on (0 for the first); never when -1.
    explicit RecordingProgress(qsizetype stopAt = -1)
        : m_stopAt(stopAt)
    {}

    QList<QPair<qint64, qint64>> steps; // (done, total) of every step

    bool step(qint64 done, qint64 total) override
    {
        steps.append({done, total});
        return m_stopAt < 0 || steps.size() <= m_stopAt;
    }

    // Every step within its total and none going back.
    bool inOrder() const
    {
        for (qsizetype i = 0; i < steps.size(); ++i) {
            if (steps[i].first < 0 || steps[i].first > steps[i].second)
                return false;
            if (i > 0 && steps[i].first < steps[i - 1].first)
                return false;
        }
        return true;
    }

private:
    qsizetype m_stopAt;
};

} // namespace rotamond::testing
