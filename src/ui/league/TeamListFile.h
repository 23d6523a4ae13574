#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace rotamond {

class Progress;

// A list of team names read from a file the user picks: the first column of each row,
// one row per team. A ".csv" file is read as comma-separated values (RFC 4180: a
// field in double quotes may hold commas, line breaks and doubled quotes); any other
// file as text, one row per line, a tab ending the first column (as a spreadsheet's
// tab-separated text has it). Files are UTF-8, with or without a byte-order mark; a
// file that starts with a UTF-16 or UTF-32 byte-order mark is read in that encoding.
//
// The file is read a piece at a time and only the names are kept, so reading costs
// little memory whatever else the file holds; a file with more named rows than a
// schedule has teams, or a name longer than kMaxNameLength, is refused as soon as that
// is known.
class TeamListFile
{
public:
    struct Result
    {
        // One entry per row, as the file has it (not yet trimmed): an empty entry is a
        // team without a name.
        QStringList names;
        // Why nothing was read, for a message box; empty when the file was read.
        QString error;
        // The file's path and the system's reason, shown below the message.
        QString details;
        // The Progress asked to stop: nothing was read, and nothing needs saying.
        bool cancelled = false;
    };

    // A list of team names is small; a bigger file is surely another one.
    static constexpr qint64 kMaxBytes = 64 * 1024 * 1024;
    // The longest name the list takes, in characters: far beyond any team's name, and
    // short enough for the list's editor to lay out at once.
    static constexpr qsizetype kMaxNameLength = 1000;

    // Reads `path`, leaving out its first row when `skipHeading`. Given a `progress`,
    // steps once a piece of the file (bytes read of the file's size) and ends as
    // cancelled when asked to stop.
    static Result read(const QString &path, bool skipHeading, Progress *progress = nullptr);

    // Why `text` cannot be put into the list as it stands (it has more lines with names
    // than a schedule has teams, or a line longer than a name may be), or an empty text
    // when it can.
    static QString pasteProblem(QStringView text);

    // The first field of each record of CSV text. Lenient where the text breaks the
    // rules: a quote inside an unquoted field, or text after a closing quote, is taken
    // as it stands, and a quote left open runs to the end of the text.
    static QStringList csvFirstColumn(QStringView text);
    // The text before the first tab of each line (LF, CRLF or CR line ends).
    static QStringList textFirstColumn(QStringView text);
    // The text of a file's bytes, or nothing when they are not valid in the encoding
    // they are read in (a character cut off at the end included).
    static std::optional<QString> decode(const QByteArray &bytes);
};

} // namespace rotamond
