#include "platform/FileSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace rotamond::FileSave {
namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The folder that holds `path` as the kernel finds it, without resolving anything.
QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

// The file a save of `path` replaces: `path` itself, or the file its links lead to.
// The links are resolved here, not by the kernel, because the new file is renamed
// over what they lead to; so a link is followed only where the kernel's
// protected-symlinks rule would follow it: in a folder that is not both sticky and
// writable by everyone (the system's temporary folder), a link is followed only when
// it is the user's own or belongs to the folder's owner. A link planted there by
// someone else would otherwise redirect the save onto any file the user may write.
std::optional<QByteArray> resolveLinks(const QString &path, QString *reason)
{
    // As many links as the kernel follows in one name before it gives up.
    constexpr int kMaxLinks = 40;
    QByteArray current = QFile::encodeName(path);
    for (int links = 0;; ++links) {
        struct stat link
        {};
        if (::lstat(current.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
            return current;
        if (links == kMaxLinks) {
            *reason = systemReason(ELOOP);
            return std::nullopt;
        }
        const QByteArray folder = folderOf(current);
        struct stat holder
        {};
        if (::stat(folder.constData(), &holder) == 0 && (holder.st_mode & S_ISVTX) != 0
            && (holder.st_mode & S_IWOTH) != 0 && link.st_uid != ::geteuid()
            && link.st_uid != holder.st_uid) {
            *reason = QStringLiteral("%1: the link belongs to another user, in a folder that "
                                     "everyone can write to")
                          .arg(systemReason(EACCES));
            return std::nullopt;
        }
        QByteArray target(qMax<qsizetype>(qsizetype(link.st_size), 255) + 1, '\0');
        for (;;) {
            const ssize_t size = ::readlink(current.constData(), target.data(),
                                            size_t(target.size()));
            if (size < 0) {
                *reason = systemReason(errno);
                return std::nullopt;
            }
            if (size < target.size()) {
                target.resize(size);
                break;
            }
            target.resize(target.size() * 2); // changed meanwhile: longer than it said
        }
        current = target.startsWith('/') ? target : folder + '/' + target;
    }
}

// Gives the new file behind `handle` the owner, group and mode of the file it
// replaces, as far as the user may: another owner only for root, another group only
// one of the user's own.
void keepOwnerAndMode(int handle, const struct stat &replaced)
{
    struct stat made
    {};
    if (::fstat(handle, &made) != 0)
        return;
    if ((made.st_uid != replaced.st_uid || made.st_gid != replaced.st_gid)
        && ::fchown(handle, replaced.st_uid, replaced.st_gid) != 0
        && ::fchown(handle, uid_t(-1), replaced.st_gid) != 0) {
        // The file stays the user's, in the user's group: all that is allowed.
    }
    // After the owner: changing it clears the set-user and set-group bits.
    if (::fchmod(handle, replaced.st_mode & 07777) != 0) {
        // The mode QSaveFile gave it stays.
    }
}

// Why the temporary twin of `target` could not be made. A file of the kernel's own file
// systems (/proc, /sys) looks like a plain file, but nothing can be created beside it and
// the system's reason ("No such file or directory") would only puzzle: say what it is.
QString creationReason(const QFileInfo &target, const QString &systemReason)
{
    if (target.isFile()) {
        const QStorageInfo storage(target.absolutePath());
        if (storage.isValid() && storage.bytesTotal() <= 0)
            return QStringLiteral("Cannot replace a special file");
    }
    return systemReason;
}

} // namespace

Result save(const QString &path, const std::function<bool(QIODevice &, QString *)> &write,
            QString *error)
{
    const auto fail = [error](Result result, const QString &reason) {
        if (error)
            *error = reason;
        return result;
    };

    QString linkReason;
    const std::optional<QByteArray> resolved = resolveLinks(path, &linkReason);
    if (!resolved)
        return fail(Result::NotCreated, linkReason);
    const QString finalPath = QFile::decodeName(*resolved);
    struct stat replaced
    {};
    const bool exists = ::stat(resolved->constData(), &replaced) == 0;

    const QFileInfo target(finalPath);
    if (exists && !S_ISREG(replaced.st_mode) && !S_ISDIR(replaced.st_mode)) {
        QFile device(finalPath);
        if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return fail(Result::NotCreated, device.errorString());
        QString reason;
        if (!write(device, &reason))
            return fail(Result::NotWritten, reason.isEmpty() ? device.errorString() : reason);
        return Result::Saved;
    }

    // Unbuffered: a buffered device hands its bytes on only when flushed, and a short
    // write there is reported as "Unknown error".
    QSaveFile file(finalPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(Result::NotCreated, creationReason(target, file.errorString()));
    if (exists && S_ISREG(replaced.st_mode))
        keepOwnerAndMode(file.handle(), replaced);
    QString reason;
    // commit() does not notice a failed flush of buffered bytes (the file would be cut
    // short and still replace the old one), so flush first and check; with no buffer
    // this costs nothing, and it guards a writer that reopens the device buffered.
    if (!write(file, &reason) || !file.flush()) {
        // Read before cancelling, which puts its own text in place of the reason.
        if (reason.isEmpty())
            reason = file.errorString();
        file.cancelWriting();
        return fail(Result::NotWritten, reason);
    }
    if (!file.commit())
        return fail(Result::NotWritten, file.errorString());
    return Result::Saved;
}

bool writeAll(QIODevice &device, QByteArrayView bytes, QString *error)
{
    const char *data = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 written = device.write(data, left);
        if (written <= 0) {
            if (error)
                *error = device.errorString();
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

int removeLeftovers(const QString &path)
{
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    const QRegularExpression twin(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(target.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    int removed = 0;
    // Links are skipped: a link is never ours, whatever it points at.
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden
                                                       | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (!entry.isFile() || entry.isSymLink() || !twin.match(entry.fileName()).hasMatch())
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

} // namespace rotamond::FileSave
