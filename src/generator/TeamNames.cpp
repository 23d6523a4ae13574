#include "generator/TeamNames.h"

#include "generator/PairingText.h"

#include <QHash>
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

QList<QList<qint64>> TeamNames::duplicates() const
{
    // The folded name, and where its group is: -1 - the line of the one team that has
    // it so far, or the group's index once a second team has it.
    QHash<QString, qsizetype> seen;
    QList<QList<qint64>> groups;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        const QString &name = m_names.at(i);
        if (name.isEmpty())
            continue;
        const QString key = name.toCaseFolded();
        const auto found = seen.constFind(key);
        if (found == seen.cend()) {
            seen.insert(key, -1 - i);
            continue;
        }
        qsizetype group = *found;
        if (group < 0) {
            const qint64 first = -1 - group;
            group = groups.size();
            seen.insert(key, group);
            groups.append(QList<qint64>{first + 1});
        }
        groups[group].append(i + 1);
    }
    // A group starts when its second team is met: put them in the order of their first.
    std::sort(groups.begin(), groups.end(),
              [](const QList<qint64> &a, const QList<qint64> &b) { return a.first() < b.first(); });
    return groups;
}

QString TeamNames::duplicatesText() const
{
    constexpr qsizetype kGroupsShown = 3;
    constexpr qsizetype kLinesShown = 5;
    constexpr qsizetype kNameShown = 40;
    const QList<QList<qint64>> groups = duplicates();
    QStringList parts;
    for (qsizetype g = 0; g < std::min(groups.size(), kGroupsShown); ++g) {
        const QList<qint64> &teams = groups.at(g);
        QString shown = name(teams.first());
        if (shown.size() > kNameShown) {
            qsizetype keep = kNameShown - 1;
            if (shown.at(keep - 1).isHighSurrogate())
                --keep; // never half a character
            shown = shown.left(keep) + QChar(0x2026);
        }
        QStringList lines;
        for (qsizetype t = 0; t < std::min(teams.size(), kLinesShown); ++t)
            lines.append(QString::number(teams.at(t)));
        QString listed;
        if (teams.size() > kLinesShown) {
            listed = lines.join(QStringLiteral(", "))
                     + QStringLiteral(" and %1 more").arg(teams.size() - kLinesShown);
        } else {
            const QString last = lines.takeLast();
            listed = lines.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
        }
        parts.append(QStringLiteral("\"%1\" on lines %2").arg(shown, listed));
    }
    QString text = parts.join(QStringLiteral("; "));
    if (groups.size() > kGroupsShown) {
        const qsizetype more = groups.size() - kGroupsShown;
        text += more == 1 ? QStringLiteral("; and 1 more name")
                          : QStringLiteral("; and %1 more names").arg(more);
    }
    return text;
}

QString TeamNames::toText() const
{
    QString text;
    for (const QString &name : m_names)
        text += name + u'\n';
    return text;
}

} // namespace rotamond
