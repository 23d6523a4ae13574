#include "output/writers/TeamLabels.h"

#include "generator/ScheduleLeague.h"

#include <algorithm>

namespace rotamond {
namespace {

// Numbers fill the few bytes a row needs beyond its labels' (PairingText::putNumber).
constexpr qsizetype kNumberSize = 5;

} // namespace

TeamLabels::TeamLabels(const ScheduleLeague &league, Escaping escaping)
{
    const TeamNames &names = league.names;
    if (names.isEmpty())
        return;
    // Team 0 (the added team's byes) to the last team of the league or of the list.
    const qint64 last = std::max(league.N, names.size());
    m_labels.resize(size_t(last + 1));
    m_longest = kNumberSize;
    for (qint64 team = 0; team <= last; ++team) {
        const QByteArray text = names.label(team).toUtf8();
        QByteArray bytes;
        Label &label = m_labels[size_t(team)];
        label.quote = false;
        if (escaping == Escaping::Html) {
            bytes = htmlEscaped(text);
        } else {
            appendCsvEscaped(bytes, text);
            label.quote = csvNeedsQuotes(text);
        }
        std::fill(std::begin(label.bytes), std::end(label.bytes), '\0');
        m_longest = std::max(m_longest, bytes.size());
        if (bytes.size() <= kShort) {
            std::copy(bytes.cbegin(), bytes.cend(), label.bytes);
            label.size = quint8(bytes.size());
        } else {
            const qsizetype place[2] = {m_long.size(), bytes.size()};
            std::memcpy(label.bytes, place, sizeof place);
            label.size = kLong;
            m_long += bytes;
        }
    }
}

QByteArrayView TeamLabels::longLabel(const Label &label) const
{
    qsizetype place[2];
    std::memcpy(place, label.bytes, sizeof place);
    return QByteArrayView(m_long.constData() + place[0], place[1]);
}

qsizetype TeamLabels::teamSize(quint16 team) const
{
    if (team >= m_labels.size())
        return kNumberSize;
    const Label &label = m_labels[team];
    return label.size != kLong ? label.size : longLabel(label).size();
}

qsizetype TeamLabels::rowSize(const Pairing *games, qsizetype count, qsizetype extra) const
{
    // Short labels: the longest bounds them all. Long ones are counted, so that a name
    // of a megabyte does not ask for a megabyte for every game.
    if (m_longest <= kShort)
        return count * (2 * m_longest + 3 + extra) + kShort;
    qsizetype size = kShort;
    for (qsizetype k = 0; k < count; ++k)
        size += teamSize(games[k].a) + 3 + teamSize(games[k].b) + extra;
    return size;
}

QByteArray TeamLabels::htmlEscaped(QByteArrayView text)
{
    QByteArray out;
    appendHtmlEscaped(out, text);
    return out;
}

void TeamLabels::appendHtmlEscaped(QByteArray &out, QByteArrayView text)
{
    qsizetype plain = 0; // the start of the run of bytes that need no reference
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char *reference = nullptr;
        switch (text[i]) {
        case '&': reference = "&amp;"; break;
        case '<': reference = "&lt;"; break;
        case '>': reference = "&gt;"; break;
        case '"': reference = "&quot;"; break;
        case '\'': reference = "&#39;"; break;
        default: continue;
        }
        out.append(text.sliced(plain, i - plain));
        out.append(reference);
        plain = i + 1;
    }
    out.append(text.sliced(plain));
}

bool TeamLabels::csvNeedsQuotes(QByteArrayView text)
{
    for (const char c : text) {
        if (c == ',' || c == '"' || c == '\n' || c == '\r')
            return true;
    }
    return false;
}

void TeamLabels::appendCsvField(QByteArray &out, QByteArrayView text)
{
    if (!csvNeedsQuotes(text)) {
        out.append(text);
        return;
    }
    out.append('"');
    appendCsvEscaped(out, text);
    out.append('"');
}

void TeamLabels::appendGuardedCsvField(QByteArray &out, QByteArrayView text)
{
    if (text.isEmpty() || !QByteArrayView("=+-@").contains(text.front())) {
        appendCsvField(out, text);
        return;
    }
    appendCsvField(out, '\'' + text.toByteArray());
}

void TeamLabels::appendCsvEscaped(QByteArray &out, QByteArrayView text)
{
    for (const char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
}

} // namespace rotamond
