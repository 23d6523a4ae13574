#pragma once

#include "generator/Pairing.h"
#include "generator/ScheduleLeague.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <vector>

namespace rotamond {

// The binary blocks of a league file's schedule: its column orders and its rows as raw
// little-endian bytes, and those bytes packed for the file (version 1: zlib in base64
// inside the JSON; version 2: a zstd frame in the binary part after it).
//
// A round is the first team of each game in column order, then the partner of every
// team (by team number, 0 for the added team of an odd count). The partners change by
// one step from round to round in the circle method, and the first teams by one step
// too while the columns are not shuffled; each round is kept as its difference from the
// round before (modulo 2^16), which packs to almost nothing. Shuffled columns leave only
// the first teams to store. Version 1 takes the difference across blocks; version 2
// starts every block from zero, so a block can be unpacked alone.
//
// A relaxed schedule's week (ScheduleLeague::relaxedCells) is no round: its cells are
// kept as they are, the first team of each and then the second, as differences too.
//
// A row is its round (or kTextRowRef for a row of texts) and its date as days after the
// last dated row's, which is 7 for most weeks.
class LeagueBlockCodec
{
public:
    // The raw bytes of a block before packing: big enough to pack well, small enough
    // that a block in flight costs a few megabytes.
    static constexpr qint64 kBlockBytes = 4 << 20;
    static constexpr qint64 kRowBytes = 8;
    static constexpr quint32 kTextRowRef = 0xffffffffu;

    static qint64 roundValues(const ScheduleLeague &league)
    {
        return league.relaxed() ? 2 * league.relaxedCells : league.N / 2 + league.N + 1;
    }
    static qint64 roundBytes(const ScheduleLeague &league) { return roundValues(league) * 2; }
    static qint64 roundsPerBlock(const ScheduleLeague &league);
    static qint64 rowsPerBlock() { return kBlockBytes / kRowBytes; }
    // How many blocks hold `items` of which a block holds `perBlock`.
    static qint64 blockCount(qint64 items, qint64 perBlock);

    // --- rounds ---
    // Appends `count` rounds of P games each to `raw`, each as its difference from
    // `before`, which ends as the last round's values.
    static void encodeRounds(const Pairing *games, qint64 count, const ScheduleLeague &league,
                             std::vector<quint16> &before, QByteArray &raw);

    // Turns raw rounds back into games and checks that each is a round: every team of
    // the league once (the added team of an odd count as 0). A relaxed schedule's week
    // holds every team once too, in its games and byes, its empty cells anywhere.
    class RoundDecoder
    {
    public:
        explicit RoundDecoder(const ScheduleLeague &league);
        // Starts again from zero, as each block of version 2 does.
        void restart();
        // The `count` rounds in `raw` into `out` (P games each). False at the first
        // round that is not one; `bad` is then its place among `count`.
        bool decode(const uchar *raw, qint64 count, Pairing *out, qint64 &bad);

    private:
        bool decodeRelaxed(const uchar *raw, qint64 count, Pairing *out, qint64 &bad);
        // A new stamp for the teams seen in a round.
        void nextStamp();

        ScheduleLeague m_league;
        std::vector<quint16> m_now;
        std::vector<quint32> m_seen;
        quint32 m_stamp = 0;
    };

    // --- rows ---
    static void encodeRow(quint32 ref, qint32 dayStep, char *out);
    static void decodeRow(const char *bytes, quint32 &ref, qint32 &dayStep);

    // --- version 1: zlib in base64 ---
    // The longest text a block of `raw` bytes can have in the file.
    static qint64 textBound(qint64 raw);
    static QByteArray toText(const QByteArray &raw);
    // A block's base64 text unpacked into exactly `expected` bytes; false for anything
    // else. Unpacking stops once the room for them and one byte more is full, so a
    // stream that would give far more (a "zip bomb") costs no more than a sound block.
    static bool fromText(QByteArrayView text, qint64 expected, QByteArray &raw);

    // --- version 2: zstd frames ---
    // A frame in the file is its size (4 bytes, little-endian), then the frame.
    static constexpr qint64 kFrameHeaderBytes = 4;
    // The longest frame a block of `raw` bytes can pack to.
    static qint64 frameBound(qint64 raw);

    // Whether the start of a frame (at least its header: 18 bytes, or the whole frame
    // when shorter) says it unpacks to `expected` bytes.
    static constexpr qint64 kFrameStartBytes = 18;
    static bool frameSays(QByteArrayView frameStart, qint64 expected);

    class Packer
    {
    public:
        Packer();
        ~Packer();
        Packer(const Packer &) = delete;
        Packer &operator=(const Packer &) = delete;
        // `raw` as a frame with its size in front, into `out` (replaced).
        bool pack(QByteArrayView raw, QByteArray &out);

    private:
        struct Context;
        std::unique_ptr<Context> m_context;
    };

    class Unpacker
    {
    public:
        Unpacker();
        ~Unpacker();
        Unpacker(const Unpacker &) = delete;
        Unpacker &operator=(const Unpacker &) = delete;
        // A frame (without its size) unpacked into exactly `expected` bytes of `raw`:
        // the frame must say that size before anything is unpacked, and the unpacking
        // never writes past it.
        bool unpack(QByteArrayView frame, qint64 expected, QByteArray &raw);

    private:
        struct Context;
        std::unique_ptr<Context> m_context;
    };
};

} // namespace rotamond
