#include "ui/league/TeamListFile.h"

#include "generator/ScheduleGenerator.h"
#include "platform/Progress.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace rotamond {
namespace {

// The file is read in pieces of this size: a few steps of progress for a big file, and
// little memory for any.
constexpr qint64 kPieceBytes = 1 << 20;

// Whether `c` can be part of a name once the name is made one trimmed line.
bool namesSomething(QChar c)
{
    return !c.isSpace() && c.category() != QChar::Other_Control;
}

// A decoder that can tell when the bytes end inside a character (a file cut short).
class Decoder : public QStringDecoder
{
public:
    using QStringDecoder::QStringDecoder;
    bool endsInsideCharacter() const { return state.remainingChars != 0; }
};

// Takes a text a piece at a time and keeps the first field of its rows, as a CSV file
// or a text file has them; the rules are those of csvFirstColumn and textFirstColumn.
class FirstColumnReader
{
public:
    struct Limits
    {
        // Rows kept (the skipped first row not counted); later rows are only looked at.
        qint64 keepRows = std::numeric_limits<qint64>::max();
        // A kept first field longer than this ends the reading.
        qsizetype maxLength = std::numeric_limits<qsizetype>::max();
        // The first row is a heading: neither kept nor measured.
        bool skipFirst = false;
    };

    FirstColumnReader(bool csv, const Limits &limits)
        : m_csv(csv)
        , m_limits(limits)
    {}

    // False once a kept first field is longer than the limit: the rest need not be read.
    bool feed(QStringView text)
    {
        for (const QChar c : text) {
            if (m_afterCr) {
                m_afterCr = false;
                if (c == u'\n')
                    continue; // CRLF ends one row
            }
            m_inRow = true;
            if (m_csv) {
                switch (m_state) {
                case State::FieldStart:
                    if (c == u'"') {
                        m_state = State::Quoted;
                        continue;
                    }
                    m_state = State::Unquoted;
                    break;
                case State::Unquoted: break;
                case State::Quoted:
                    if (c == u'"')
                        m_state = State::QuoteInQuoted;
                    else if (!take(c))
                        return false;
                    continue;
                case State::QuoteInQuoted:
                    if (c == u'"') { // a doubled quote stands for one
                        m_state = State::Quoted;
                        if (!take(c))
                            return false;
                        continue;
                    }
                    // Text after a closing quote is taken as it stands.
                    m_state = State::Unquoted;
                    break;
                }
                if (c == u',') {
                    ++m_field;
                    m_state = State::FieldStart;
                    continue;
                }
            } else if (c == u'\t') {
                ++m_field;
                continue;
            }
            if (c == u'\r' || c == u'\n') {
                endRow();
                m_afterCr = c == u'\r';
                continue;
            }
            if (!take(c))
                return false;
        }
        return true;
    }

    void finish()
    {
        if (m_inRow)
            endRow();
    }

    // The first field of the rows kept.
    QStringList kept;
    // The last row that names a team, counted as teams are (without a skipped first row).
    qint64 lastNamed = 0;
    // The row (from 1, as the file counts them) whose first field was too long; 0: none.
    qint64 tooLongRow = 0;

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };

    // The team the current row names, from 1; 0 for a skipped heading.
    qint64 team() const { return m_limits.skipFirst ? m_rows : m_rows + 1; }

    bool take(QChar c)
    {
        if (m_field != 0)
            return true;
        const qint64 t = team();
        if (t == 0)
            return true;
        if (namesSomething(c))
            m_named = true;
        if (t > m_limits.keepRows)
            return true;
        if (m_value.size() >= m_limits.maxLength) {
            tooLongRow = m_rows + 1;
            return false;
        }
        m_value += c;
        return true;
    }

    void endRow()
    {
        const qint64 t = team();
        if (t > 0) {
            if (m_named)
                lastNamed = t;
            if (t <= m_limits.keepRows)
                kept.append(m_value);
        }
        ++m_rows;
        m_value.clear();
        m_field = 0;
        m_state = State::FieldStart;
        m_named = false;
        m_inRow = false;
    }

    const bool m_csv;
    const Limits m_limits;
    State m_state = State::FieldStart;
    qint64 m_rows = 0; // rows ended
    qint64 m_field = 0;
    QString m_value;
    bool m_named = false;
    bool m_inRow = false;
    bool m_afterCr = false;
};

QStringList firstColumn(QStringView text, bool csv)
{
    FirstColumnReader reader(csv, {});
    reader.feed(text);
    reader.finish();
    return reader.kept;
}

} // namespace

QStringList TeamListFile::csvFirstColumn(QStringView text)
{
    return firstColumn(text, true);
}

QStringList TeamListFile::textFirstColumn(QStringView text)
{
    return firstColumn(text, false);
}

std::optional<QString> TeamListFile::decode(const QByteArray &bytes)
{
    // UTF-8 unless a byte-order mark names another Unicode encoding (a spreadsheet's
    // "Unicode text" is UTF-16); the decoder drops the mark itself.
    Decoder decoder(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || decoder.endsInsideCharacter())
        return std::nullopt;
    return text;
}

QString TeamListFile::pasteProblem(QStringView text)
{
    qint64 line = 1;
    qint64 lastNamed = 0;
    qsizetype length = 0;
    bool named = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            if (named)
                lastNamed = line;
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            ++line;
            length = 0;
            named = false;
            continue;
        }
        if (++length > kMaxNameLength) {
            return QStringLiteral("Line %1 of the text to paste holds more than %2 characters: "
                                  "too long for a team name.")
                .arg(line)
                .arg(kMaxNameLength);
        }
        named = named || namesSomething(c);
    }
    if (named)
        lastNamed = line;
    if (lastNamed > ScheduleGenerator::kMaxTeams) {
        return QStringLiteral("The text to paste has %1 lines, one per team, but a schedule "
                              "holds at most %2 teams.")
            .arg(lastNamed)
            .arg(ScheduleGenerator::kMaxTeams);
    }
    return {};
}

TeamListFile::Result TeamListFile::read(const QString &path, bool skipHeading, Progress *progress)
{
    Result result;
    const auto refuse = [&](const QString &error, const QString &details) {
        result.error = error;
        result.details = details;
        return result;
    };
    const QString tooLarge = QStringLiteral("The file is too large to be a list of team names.");
    const QString notUtf8 = QStringLiteral("The file is not UTF-8 text. Save it as UTF-8 (a "
                                           "spreadsheet calls it \"CSV UTF-8\") and import it "
                                           "again.");
    const QFileInfo info(path);
    // Only a plain file: a named pipe would wait for a writer for ever.
    if (!info.isFile()) {
        return refuse(QStringLiteral("The file cannot be read."),
                      info.exists() ? path + QStringLiteral("\nIt is not a plain file.") : path);
    }
    const qint64 size = info.size();
    if (size > kMaxBytes)
        return refuse(tooLarge, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("The file cannot be read."),
                      path + u'\n' + file.errorString());

    const bool csv = info.suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0;
    FirstColumnReader reader(csv, {ScheduleGenerator::kMaxTeams, kMaxNameLength, skipHeading});
    std::optional<Decoder> decoder;
    qint64 done = 0;
    for (;;) {
        const QByteArray piece = file.read(kPieceBytes);
        if (file.error() != QFileDevice::NoError)
            return refuse(QStringLiteral("The file cannot be read."),
                          path + u'\n' + file.errorString());
        if (piece.isEmpty())
            break;
        done += piece.size();
        if (done > kMaxBytes) // it grew while it was read
            return refuse(tooLarge, path);
        // A byte-order mark, if any, is at the start of the first piece.
        if (!decoder)
            decoder.emplace(
                QStringConverter::encodingForData(piece).value_or(QStringConverter::Utf8));
        const QString text = decoder->decode(piece);
        if (decoder->hasError())
            return refuse(notUtf8, path);
        if (!reader.feed(text)) {
            return refuse(QStringLiteral("Row %1 of the file holds more than %2 characters: too "
                                         "long for a team name.")
                              .arg(reader.tooLongRow)
                              .arg(kMaxNameLength),
                          path);
        }
        if (progress && !progress->step(std::min(done, size), std::max(done, size))) {
            result.cancelled = true;
            return result;
        }
    }
    if (decoder && decoder->endsInsideCharacter())
        return refuse(notUtf8, path);
    reader.finish();
    if (reader.lastNamed > ScheduleGenerator::kMaxTeams) {
        return refuse(QStringLiteral("The file has %1 rows, one per team, but a schedule "
                                     "holds at most %2 teams.")
                          .arg(reader.lastNamed)
                          .arg(ScheduleGenerator::kMaxTeams),
                      path);
    }
    result.names = std::move(reader.kept);
    return result;
}

} // namespace rotamond
