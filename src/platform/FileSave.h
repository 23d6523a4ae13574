#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

class QIODevice;

namespace rotamond::FileSave {

enum class Result {
    Saved,
    NotCreated, // the file (or its temporary twin) could not be opened
    NotWritten, // writing or replacing failed; an earlier file is left as it was
};

// Writes `path` so that a failure never leaves a half file where a good one stood: the
// bytes go to a temporary file beside it, which replaces the old file only once it is
// complete. A device or a pipe (/dev/null, a FIFO) is written into directly, since
// renaming a file over it would put a plain file in its place. `write` returns false
// (and may set its error text) when the bytes did not all reach the device.
//
// A link is replaced through: the file it leads to gets the new bytes, and keeps its
// mode, and its owner and group where the user may set them. A link is followed only
// where the kernel would follow it for the user (not another user's link in a sticky
// folder that everyone can write to, such as /tmp); a loop of links is refused.
//
// The device is unbuffered: every write goes straight to the file, so a short write (a
// disk that fills up part way) shows at once and with the system's reason. On failure
// `error` gets that reason, ready to be shown under a message.
Result save(const QString &path, const std::function<bool(QIODevice &, QString *)> &write,
            QString *error = nullptr);

// Writes all of `bytes`, going on after a device that takes only part of them; false
// (with the device's reason in `error`) once the device takes nothing more.
bool writeAll(QIODevice &device, QByteArrayView bytes, QString *error = nullptr);

// Removes what a save of `path` that was killed half-way can leave in its folder: the
// complete or partial temporary twin, named like the file plus "." and six letters or
// digits. Only plain files of exactly that pattern are touched. Returns how many went.
int removeLeftovers(const QString &path);

} // namespace rotamond::FileSave
