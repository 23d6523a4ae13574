#include "output/ChunkedOutput.h"

#include <QIODevice>

namespace rotamond {

ChunkedOutput::ChunkedOutput(QIODevice &device)
    : m_device(device)
{
    // Room for one full chunk plus the row that crosses its end.
    m_buffer.reserve(kChunkSize + kChunkSize / 4);
    if (!m_device.isWritable()) {
        m_ok = false;
        m_error = QStringLiteral("the output is not open for writing");
    }
}

bool ChunkedOutput::flush()
{
    if (m_ok && !m_buffer.isEmpty()) {
        const char *data = m_buffer.constData();
        qint64 left = m_buffer.size();
        // A device may take less than it was given; what it refuses is an error.
        while (left > 0) {
            const qint64 written = m_device.write(data, left);
            if (written <= 0) {
                m_ok = false;
                m_error = m_device.errorString();
                break;
            }
            data += written;
            left -= written;
        }
    }
    // resize, not clear: the reserved capacity is kept for the next chunk.
    m_buffer.resize(0);
    return m_ok;
}

bool finishWriting(ChunkedOutput &output, QString *error)
{
    const bool ok = output.flush();
    if (error)
        *error = ok ? QString() : output.errorString();
    return ok;
}

} // namespace rotamond
