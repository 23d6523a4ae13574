#include "generator/TeamNames.h"

#include "generator/PairingText.h"

#include <QRegularExpression>

#include <algorithm>

namespace rotamond {
namespace {

QString oneLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line.trimmed();
}

} // namespace

TeamNames::TeamNames(const QStringList &names)
{
    m_names.reserve(names.size());
    for (const QString &name : names) {
        m_names.append(oneLine(name));
        if (!m_names.constLast().isEmpty())
            ++m_named;
    }
    while (!m_names.isEmpty() && m_names.constLast().isEmpty())
        m_names.removeLast();
}

TeamNames TeamNames::fromText(const QString &text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return TeamNames(text.split(lineEnd));
}

QString TeamNames::name(qint64 team) const
{
    return team >= 1 && team <= m_names.size() ? m_names.at(team - 1) : QString();
}

QString TeamNames::label(qint64 team) const
{
    if (team == 0 && !isEmpty())
        return QStringLiteral("Bye");
    const QString named = name(team);
    return named.isEmpty() ? QString::number(team) : named;
}

qint64 TeamNames::findTeam(const QString &text, qint64 teams) const
{
    const QString wanted = text.trimmed();
    bool isNumber = false;
    const qint64 number = wanted.toLongLong(&isNumber);
    if (isNumber)
        return number >= 1 && number <= teams ? number : 0;
    if (wanted.isEmpty())
        return 0;
    const qint64 listed = std::min<qint64>(m_names.size(), teams);
    for (qint64 team = 1; team <= listed; ++team) {
        if (m_names[team - 1].compare(wanted, Qt::CaseInsensitive) == 0)
            return team;
    }
    return 0;
}

QString TeamNames::pairingText(const Pairing &pairing) const
{
    if (isEmpty())
        return PairingText::text(pairing);
    return label(pairing.a) + QStringLiteral(" - ") + label(pairing.b);
}

QString TeamNames::toText() const
{
    QString text;
    for (const QString &name : m_names)
        text += name + u'\n';
    return text;
}

} // namespace rotamond
