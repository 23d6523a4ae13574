#pragma once

#include "league/LeagueBlockCodec.h"
#include "league/LeagueDocument.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <future>

class QIODevice;

namespace rotamond {

class Progress;
class ScheduleGrid;

// Writes one league file, in the steps below, each called once in order: start(),
// writeHead(), writeOrders(), writeRows(), finish(). Each returns false, with the
// reason in `error`, once the device takes no more or the Progress asks to stop
// ("Cancelled."); the steps after a false one must not be called.
//
// Version 2 is the league's JSON (with how many frames each part has), a NUL byte, and
// then the binary part: the frames of the column orders, then those of the rows.
// Version 1 is JSON alone, the blocks in base64 inside it, where the head, the middle
// and the tail of the JSON are written around them.
class LeagueWriter
{
public:
    LeagueWriter(QIODevice &device, const LeagueDocument &document, const ScheduleGrid *schedule,
                 int version, QString *error, Progress *progress);
    ~LeagueWriter();
    LeagueWriter(const LeagueWriter &) = delete;
    LeagueWriter &operator=(const LeagueWriter &) = delete;

    // The league's JSON without its blocks: version 2's whole, version 1's with a
    // place for each list of blocks.
    const QByteArray &metadata() const { return m_metadata; }
    // How many blocks (frames) each part has.
    qint64 orderBlocks() const { return m_orderBlocks; }
    qint64 rowBlocks() const { return m_rowBlocks; }

    bool start();
    bool writeHead();
    bool writeOrders();
    bool writeRows();
    bool finish();

private:
    class Watch;

    bool write(QByteArrayView bytes);
    bool openList(qsizetype place);
    // Takes `raw` (which gets an emptied buffer back to fill again).
    bool addBlock(QByteArray &raw);
    // Waits for the block in flight; false when it failed.
    bool settle();
    bool closeList();
    QJsonObject scheduleObject() const;

    QIODevice &m_device;
    const ScheduleGrid *m_schedule; // null without a schedule
    int m_version;
    QString *m_error;
    std::unique_ptr<Watch> m_watch;
    qint64 m_rounds = 0;
    qint64 m_orderBlocks = 0;
    qint64 m_rowBlocks = 0;
    QByteArray m_metadata;
    // Version 1: where the lists of blocks go in the metadata, how far it is written,
    // and the indent and first entry of the list being written.
    qsizetype m_ordersPlace = -1;
    qsizetype m_rowsPlace = -1;
    qsizetype m_written = 0;
    QByteArray m_indent;
    bool m_firstBlock = true;
    // Version 2: a block is packed and written on a thread of its own while the next is
    // laid out.
    LeagueBlockCodec::Packer m_packer;
    QByteArray m_packing;
    QByteArray m_frame;
    QString m_packError;
    std::future<bool> m_inFlight;
};

} // namespace rotamond
