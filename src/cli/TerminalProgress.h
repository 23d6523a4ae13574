#pragma once

#include "platform/Progress.h"

#include <QByteArray>

#include <functional>

class QIODevice;

namespace rotamond {

// The progress line rotamond-cli keeps on a terminal while it writes a long output:
// "rotamond-cli: 45% (4500 of 9998 rows)", rewritten in place. Nothing shows for the
// first half second, so a short output leaves the terminal as it was, and the line is
// rewritten at most four times a second. finish() (or the last row) wipes it, so the
// terminal holds nothing but what would be there without it.
//
// main() makes one only when standard error is a terminal.
class TerminalProgress final : public Progress
{
public:
    // Milliseconds from any fixed moment; a steady clock unless a test gives one.
    using Clock = std::function<qint64()>;

    static constexpr qint64 kFirstShown = 500;
    static constexpr qint64 kInterval = 250;

    explicit TerminalProgress(QIODevice &terminal, Clock clock = {});

    // Standard output is the same kind of terminal: a schedule written there would be
    // broken up by the line, so none is shown for it (only for --output FILE).
    bool standardOutputIsTerminal = false;

    bool step(qint64 done, qint64 total) override;
    // A line of its own instead of the rows' percentage ("rotamond-cli: " and `text`,
    // the requirements solver's time left and best figures), under the same timing.
    void status(const QByteArray &text);
    // Wipes the line if one is shown.
    void finish();

private:
    // Whether a line is to be shown now (and it counts as shown then).
    bool due();
    void show(const QByteArray &line);

    QIODevice &m_terminal;
    Clock m_clock;
    qint64 m_start = -1;
    qint64 m_lastShown = -1;
    bool m_shown = false;
};

} // namespace rotamond
