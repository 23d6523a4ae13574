#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

class QIODevice;

namespace rotamond {

// Collects bytes in one reused buffer and hands them to the device in large pieces,
// so that a schedule of hundreds of megabytes never exists in memory as a whole.
// The first failure is remembered; later writes are skipped.
//
// Once a second piece is needed, the pieces are written by a thread of their own while
// the next one is filled: a big schedule is then formatted and written at the same
// time, on two cores. A small one is written on the caller's thread alone.
class ChunkedOutput
{
public:
    static constexpr qsizetype kChunkSize = 1 << 20;

    explicit ChunkedOutput(QIODevice &device);
    ~ChunkedOutput();
    ChunkedOutput(const ChunkedOutput &) = delete;
    ChunkedOutput &operator=(const ChunkedOutput &) = delete;

    // The buffer to append to; call flushIfFull() every now and then. It stays the same
    // object for the whole output.
    QByteArray &buffer() { return m_buffer; }

    bool flushIfFull() { return m_buffer.size() < kChunkSize || flush(); }
    // Hands what is buffered on to the device. False once anything failed to reach it.
    bool flush();
    // Writes everything that is buffered here and in the device, and waits for it.
    // False once anything failed.
    bool finish();
    bool ok() const { return m_ok.load(std::memory_order_acquire); }
    // Why it failed; read it once finish() has returned.
    QString errorString() const { return m_error; }

private:
    class Writer;
    void write(const QByteArray &bytes);
    void stopWriter();

    QIODevice &m_device;
    QByteArray m_buffer;
    std::atomic<bool> m_ok{true};
    // Set by whichever thread writes, before it clears m_ok.
    QString m_error;
    std::unique_ptr<Writer> m_writer;
};

// Writes through reserved room at the end of a ChunkedOutput's buffer, for writers that
// put many short lines together from pieces: the buffer is resized once per stretch of
// lines, not once per append. take(n) gives a pointer with room for n bytes; put() the
// end of what was written there. close() gives the buffer its true size again; call it
// before anything else appends to the buffer (the destructor does too).
class ReservedRoom
{
public:
    // Slack a writer may copy past its bytes (see putPadded).
    static constexpr qsizetype kSlack = 16;

    explicit ReservedRoom(ChunkedOutput &output)
        : m_output(output)
    {}
    ~ReservedRoom() { close(); }
    ReservedRoom(const ReservedRoom &) = delete;
    ReservedRoom &operator=(const ReservedRoom &) = delete;

    char *take(qsizetype n)
    {
        if (m_end - m_out < n) [[unlikely]]
            grow(n);
        return m_out;
    }
    void put(char *end) { m_out = end; }
    void close()
    {
        if (m_out) {
            QByteArray &buffer = m_output.buffer();
            buffer.resize(m_out - buffer.constData());
            m_out = m_end = nullptr;
        }
    }
    bool ok() const { return m_output.ok(); }

private:
    void grow(qsizetype n)
    {
        close();
        m_output.flushIfFull();
        QByteArray &buffer = m_output.buffer();
        const qsizetype size = buffer.size();
        // Up to the chunk's end, where it is flushed; the buffer's reserved capacity is
        // a quarter more, so this does not reallocate.
        buffer.resize(size + std::max(n, ChunkedOutput::kChunkSize - size));
        m_out = buffer.data() + size;
        m_end = buffer.data() + buffer.size();
    }

    ChunkedOutput &m_output;
    char *m_out = nullptr;
    char *m_end = nullptr;
};

// Copies `size` bytes from `from` to `out` in blocks of 16 and returns the end of the
// copy: a few fixed-size moves instead of a call. Up to 15 bytes past `size` are read
// from `from` and written at `out`, so both need that slack (ReservedRoom::kSlack).
inline char *putPadded(char *out, const char *from, qsizetype size)
{
    qsizetype done = 0;
    do {
        std::memcpy(out + done, from + done, 16);
        done += 16;
    } while (done < size);
    return out + size;
}

// Fills `*error` (when given) and returns `ok`: the common tail of both writers.
bool finishWriting(ChunkedOutput &output, QString *error);

} // namespace rotamond
