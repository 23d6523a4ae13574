#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QIODevice;

namespace rotamond {

// Reads a league file's JSON in one pass and keeps only what a league holds: the
// members the reader knows, as JSON text of their own (for QJsonDocument), and for
// the schedule's two arrays of blocks where each block lies in the file (its bytes
// from a device that cannot go back). Everything else is checked as JSON and dropped
// as it is read, so a bulky member no league has costs time, not memory, and what is
// kept is bounded however large the file is.
//
// A value of the wrong shape or size where a league member belongs (a list where a
// text belongs, a text too long, a list too long) is kept as null or cut short and
// noted in damage(): whether that makes the file damaged is decided only once its
// format and version are known, since a newer version may hold other shapes.
class LeagueJsonScan
{
public:
    // Where the text of one block lies: `offset` and `size` in the file, or its
    // `bytes` when the device cannot go back to it. `escaped`: it holds a backslash
    // escape, so its text is a JSON string to decode.
    struct Block
    {
        qint64 offset = 0;
        qint64 size = 0;
        QByteArray bytes;
        bool escaped = false;
        bool tooLong = false; // longer than any block: not kept
    };
    struct BlockList
    {
        bool present = false;
        std::vector<Block> blocks;
    };

    // The longest text a member keeps, in UTF-16 units; the most entries of a list
    // (and blocks of an array); the longest text of a block.
    LeagueJsonScan(QIODevice &device, qsizetype maxText, qsizetype maxList, qsizetype maxBlockText);

    // Called after every piece read with the bytes read so far; may throw to stop.
    void onProgress(std::function<void(qint64)> progress) { m_progress = std::move(progress); }

    enum class Outcome {
        Complete,    // a JSON object, read to its end
        NotJson,     // the bytes are not JSON (syntaxError() says where and why)
        OtherFormat, // an object whose "format" is not the marker (read no further)
        NotAnObject, // JSON whose first value is not an object (read no further)
        Unreadable,  // the device failed
    };
    Outcome run(const QString &formatName);

    // The members kept, as the JSON text of an object; handed over once.
    QByteArray takeKept() { return std::exchange(m_kept, QByteArray()); }
    const BlockList &orders() const { return m_orders; }
    const BlockList &rows() const { return m_rows; }
    // The first member of the wrong shape or size; empty when there is none.
    const QString &damage() const { return m_damage; }
    // Where the binary part after the JSON begins (the byte after its NUL); -1 when
    // the file ends with the JSON.
    qint64 binaryStart() const { return m_binaryStart; }
    // What was read from the device past the JSON and not yet used: the start of the
    // binary part, for a device that cannot go back to it.
    QByteArray takeBuffered() { return std::exchange(m_buffer, QByteArray()).sliced(m_pos); }
    // Whether "format" was the marker: a file cut short is then still a league.
    bool formatSeen() const { return m_formatSeen; }
    const QString &syntaxError() const { return m_syntaxError; }
    qint64 errorOffset() const { return m_errorOffset; }

private:
    enum class Place {
        Root,
        Window,
        League,
        SavedSchedule,
        Orders,
        Rows,
        RequirementItem,
        KeptConstraint,
        History,
        HistoryGame,
        HistoryOrigin,
        None
    };
    enum class Kind { Skip, Scalar, List, ListOfLists, Object, ObjectList, BlockArray, Format };
    struct Member
    {
        Kind kind = Kind::Skip;
        Place place = Place::None;
        qsizetype maxEntries = 0;
    };
    struct SyntaxError
    {
        QString what;
    };
    struct Stop
    {};

    static Member memberOf(Place place, const QString &key, qsizetype maxList);

    // Reading.
    int peek();
    int next();
    void expect(char c);
    void skipSpace();
    qint64 offset() const { return m_base + m_pos; }
    [[noreturn]] void fail(const QString &what);

    // Values: each reads one value; `out`, when not null, gets its JSON text.
    void object(Place place, QByteArray *out, int depth);
    void value(const Member &member, const QString &key, QByteArray &out, int depth);
    void list(qsizetype maxEntries, bool ofLists, const QString &key, QByteArray &out, int depth);
    // A list of objects, each kept as the members of `place`.
    void objectList(Place place, qsizetype maxEntries, const QString &key, QByteArray &out,
                    int depth);
    // A list (anything else is read as a scalar) of at most `maxEntries`, each read by
    // `entry`; a longer list is kept cut short and noted as damage.
    void entries(qsizetype maxEntries, const QString &key, QByteArray &out, int depth,
                 const std::function<void()> &entry);
    void scalar(const QString &key, QByteArray &out, int depth);
    void blockArray(BlockList &list, int depth);
    // A string token from its opening quote: its raw bytes between the quotes into
    // `raw` (up to `maxRaw` of them); returns how many there are. `escaped` is set when
    // it holds an escape.
    qint64 string(QByteArray *raw, qint64 maxRaw, bool *escaped = nullptr);
    qint64 number(QByteArray *raw);
    void literal(QByteArray *raw);
    // Any value, checked and dropped.
    void skip(int depth);
    void noteDamage(const QString &what);

    QIODevice &m_device;
    bool m_sequential;
    qsizetype m_maxText;
    qsizetype m_maxList;
    qsizetype m_maxBlockText;
    std::function<void(qint64)> m_progress;

    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_base = 0;
    bool m_end = false;
    bool m_readFailed = false;

    QString m_formatName;
    QByteArray m_kept;
    BlockList m_orders;
    BlockList m_rows;
    QString m_damage;
    bool m_formatSeen = false;
    QString m_syntaxError;
    qint64 m_errorOffset = 0;
    qint64 m_binaryStart = -1;
};

} // namespace rotamond
