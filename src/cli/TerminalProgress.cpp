#include "cli/TerminalProgress.h"

#include <QIODevice>

#include <chrono>

namespace rotamond {
namespace {

// Back to the start of the line, and erase it.
constexpr char kWipe[] = "\r\033[K";

qint64 steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

TerminalProgress::TerminalProgress(QIODevice &terminal, Clock clock)
    : m_terminal(terminal)
    , m_clock(clock ? std::move(clock) : Clock(steadyMilliseconds))
{}

bool TerminalProgress::step(qint64 done, qint64 total)
{
    if (total > 0 && done >= total) {
        finish();
        return true;
    }
    if (!due())
        return true;
    const qint64 percent = total > 0 ? done * 100 / total : 0;
    show(QByteArray(kWipe) + "rotamond-cli: " + QByteArray::number(percent) + "% ("
         + QByteArray::number(done) + " of " + QByteArray::number(total) + " rows)");
    return true;
}

void TerminalProgress::status(const QByteArray &text)
{
    if (due())
        show(QByteArray(kWipe) + "rotamond-cli: " + text);
}

bool TerminalProgress::due()
{
    const qint64 now = m_clock();
    if (m_start < 0)
        m_start = now;
    if (now - m_start < kFirstShown || (m_shown && now - m_lastShown < kInterval))
        return false;
    m_lastShown = now;
    return true;
}

void TerminalProgress::finish()
{
    if (!m_shown)
        return;
    m_shown = false;
    m_terminal.write(kWipe);
}

void TerminalProgress::show(const QByteArray &line)
{
    m_shown = true;
    m_terminal.write(line);
}

} // namespace rotamond
