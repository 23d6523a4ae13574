#include "league/LeagueBlockCodec.h"

#include <QtEndian>

#include <algorithm>

#include <zlib.h>
#include <zstd.h>

namespace rotamond {

namespace {

// Fast packing: a save of the largest league packs 300 MB, and the shuffled column
// orders it is made of hardly pack better at the slower levels.
constexpr int kZstdLevel = 1;

} // namespace

qint64 LeagueBlockCodec::roundsPerBlock(const ScheduleLeague &league)
{
    return std::max<qint64>(1, kBlockBytes / roundBytes(league));
}

qint64 LeagueBlockCodec::blockCount(qint64 items, qint64 perBlock)
{
    return (items + perBlock - 1) / perBlock;
}

void LeagueBlockCodec::encodeRounds(const Pairing *games, qint64 count,
                                    const ScheduleLeague &league, std::vector<quint16> &before,
                                    QByteArray &raw)
{
    const qint64 P = league.weekCells();
    const qint64 values = roundValues(league);
    before.resize(size_t(values), 0);
    std::vector<quint16> now(size_t(values), 0);
    const qsizetype start = raw.size();
    raw.resize(start + count * values * 2);
    uchar *out = reinterpret_cast<uchar *>(raw.data()) + start;
    for (qint64 r = 0; r < count; ++r, games += P) {
        quint16 *partner = now.data() + P;
        if (league.relaxed()) {
            for (qint64 g = 0; g < P; ++g) {
                now[size_t(g)] = games[g].a;
                partner[g] = games[g].b;
            }
        } else {
            for (qint64 g = 0; g < P; ++g) {
                now[size_t(g)] = games[g].a;
                partner[games[g].a] = games[g].b;
                partner[games[g].b] = games[g].a;
            }
        }
        for (qint64 i = 0; i < values; ++i, out += 2)
            qToLittleEndian<quint16>(quint16(now[size_t(i)] - before[size_t(i)]), out);
        before.swap(now);
    }
}

LeagueBlockCodec::RoundDecoder::RoundDecoder(const ScheduleLeague &league)
    : m_league(league)
    , m_now(size_t(roundValues(league)), 0)
    , m_seen(size_t(league.N + 1), 0)
{}

void LeagueBlockCodec::RoundDecoder::restart()
{
    std::fill(m_now.begin(), m_now.end(), quint16(0));
}

void LeagueBlockCodec::RoundDecoder::nextStamp()
{
    if (++m_stamp == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0u);
        m_stamp = 1;
    }
}

bool LeagueBlockCodec::RoundDecoder::decodeRelaxed(const uchar *raw, qint64 count, Pairing *out,
                                                   qint64 &bad)
{
    const qint64 teams = m_league.teams;
    const qint64 P = m_league.relaxedCells;
    quint16 *now = m_now.data();
    quint32 *seen = m_seen.data();
    const auto see = [&](quint16 team) {
        if (team < 1 || team > teams || seen[team] == m_stamp)
            return false;
        seen[team] = m_stamp;
        return true;
    };
    for (qint64 r = 0; r < count; ++r, out += P) {
        for (qint64 i = 0; i < 2 * P; ++i, raw += 2)
            now[i] = quint16(qFromLittleEndian<quint16>(raw) + now[i]);
        nextStamp();
        bool ok = true;
        for (qint64 g = 0; g < P && ok; ++g) {
            Pairing &cell = out[g];
            cell = {now[g], now[P + g]};
            // An empty cell may stand anywhere: a game taken out of a changed schedule
            // leaves its cell empty, so the games beside it keep their times. A week of
            // a changed schedule shows its rests only when they all fit its row, so a
            // team may be in no cell; never in two.
            if (cell.a == 0 && cell.b == 0)
                continue;
            // A bye is {team, 0}.
            ok = see(cell.a) && (cell.b == 0 || see(cell.b));
        }
        if (!ok) {
            bad = r;
            return false;
        }
    }
    return true;
}

bool LeagueBlockCodec::RoundDecoder::decode(const uchar *raw, qint64 count, Pairing *out,
                                            qint64 &bad)
{
    if (m_league.relaxed())
        return decodeRelaxed(raw, count, out, bad);
    const qint64 N = m_league.N;
    const qint64 P = N / 2;
    const qint64 values = qint64(m_now.size());
    const bool added = m_league.added;
    quint16 *now = m_now.data();
    const quint16 *partner = now + P;
    quint32 *seen = m_seen.data();
    for (qint64 r = 0; r < count; ++r, out += P) {
        for (qint64 i = 0; i < values; ++i, raw += 2)
            now[i] = quint16(qFromLittleEndian<quint16>(raw) + now[i]);
        nextStamp();
        for (qint64 g = 0; g < P; ++g) {
            Pairing &game = out[g];
            game.a = now[g];
            game.b = game.a <= N ? partner[game.a] : 0;
            for (const quint16 team : {game.a, game.b}) {
                // 0 stands for the added team N of an odd count, which no cell shows by
                // number.
                const bool known = added ? team < N : team >= 1 && team <= N;
                const qint64 slot = team == 0 ? N : team;
                if (!known || seen[slot] == m_stamp) {
                    bad = r;
                    return false;
                }
                seen[slot] = m_stamp;
            }
        }
    }
    return true;
}

void LeagueBlockCodec::encodeRow(quint32 ref, qint32 dayStep, char *out)
{
    qToLittleEndian<quint32>(ref, out);
    qToLittleEndian<qint32>(dayStep, out + 4);
}

void LeagueBlockCodec::decodeRow(const char *bytes, quint32 &ref, qint32 &dayStep)
{
    ref = qFromLittleEndian<quint32>(bytes);
    dayStep = qFromLittleEndian<qint32>(bytes + 4);
}

qint64 LeagueBlockCodec::textBound(qint64 raw)
{
    // Base64 of qCompress's 4-byte size and zlib's stream, which is never longer than
    // compressBound().
    return 4 * ((4 + qint64(compressBound(uLong(raw))) + 2) / 3);
}

QByteArray LeagueBlockCodec::toText(const QByteArray &raw)
{
    return qCompress(raw, 1).toBase64();
}

bool LeagueBlockCodec::fromText(QByteArrayView text, qint64 expected, QByteArray &raw)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.toByteArray(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // zlib's stream is preceded by the size it unpacks to: checked before anything is
    // unpacked.
    if (text.isEmpty() || !decoded || decoded.decoded.size() < 4
        || qFromBigEndian<quint32>(decoded.decoded.constData()) != quint32(expected))
        return false;
    const QByteArrayView packed = QByteArrayView(decoded.decoded).sliced(4);
    raw.resize(expected + 1);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef *>(raw.data());
    stream.avail_out = uInt(expected + 1);
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.total_out == uLong(expected)
                       && stream.avail_in == 0;
    inflateEnd(&stream);
    raw.resize(expected);
    return whole;
}

qint64 LeagueBlockCodec::frameBound(qint64 raw)
{
    return qint64(ZSTD_compressBound(size_t(raw)));
}

bool LeagueBlockCodec::frameSays(QByteArrayView frameStart, qint64 expected)
{
    if (frameStart.isEmpty())
        return false;
    const unsigned long long declared = ZSTD_getFrameContentSize(frameStart.data(),
                                                                 size_t(frameStart.size()));
    return declared != ZSTD_CONTENTSIZE_UNKNOWN && declared != ZSTD_CONTENTSIZE_ERROR
           && declared == static_cast<unsigned long long>(expected);
}

struct LeagueBlockCodec::Packer::Context
{
    ZSTD_CCtx *context = ZSTD_createCCtx();
    ~Context() { ZSTD_freeCCtx(context); }
};

LeagueBlockCodec::Packer::Packer()
    : m_context(std::make_unique<Context>())
{}

LeagueBlockCodec::Packer::~Packer() = default;

bool LeagueBlockCodec::Packer::pack(QByteArrayView raw, QByteArray &out)
{
    if (!m_context->context)
        return false;
    out.resize(kFrameHeaderBytes + frameBound(raw.size()));
    const size_t size = ZSTD_compressCCtx(m_context->context, out.data() + kFrameHeaderBytes,
                                          size_t(out.size() - kFrameHeaderBytes), raw.data(),
                                          size_t(raw.size()), kZstdLevel);
    if (ZSTD_isError(size))
        return false;
    qToLittleEndian<quint32>(quint32(size), out.data());
    out.resize(kFrameHeaderBytes + qsizetype(size));
    return true;
}

struct LeagueBlockCodec::Unpacker::Context
{
    ZSTD_DCtx *context = ZSTD_createDCtx();
    ~Context() { ZSTD_freeDCtx(context); }
};

LeagueBlockCodec::Unpacker::Unpacker()
    : m_context(std::make_unique<Context>())
{}

LeagueBlockCodec::Unpacker::~Unpacker() = default;

bool LeagueBlockCodec::Unpacker::unpack(QByteArrayView frame, qint64 expected, QByteArray &raw)
{
    if (!m_context->context || frame.isEmpty())
        return false;
    // The frame's header says what it unpacks to; one that says otherwise, or nothing,
    // is refused unpacked.
    if (!frameSays(frame, expected))
        return false;
    if (raw.size() != expected)
        raw.resize(expected);
    // Into a buffer of exactly that size: a frame (or frames) that would give more
    // stops with an error at its end.
    const size_t got = ZSTD_decompressDCtx(m_context->context, raw.data(), size_t(expected),
                                           frame.data(), size_t(frame.size()));
    return !ZSTD_isError(got) && got == size_t(expected);
}

} // namespace rotamond
