#include "TestFiles.h"
#include "platform/FileSave.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rotamond;
using namespace Qt::Literals::StringLiterals;
using testing::readFile;
using testing::snapshot;
using testing::writeFile;

namespace {

// A writer that hands the bytes over in one piece, as the settings store does.
auto bytesWriter(const QByteArray &bytes)
{
    return
        [bytes](QIODevice &out, QString *reason) { return FileSave::writeAll(out, bytes, reason); };
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A device that takes at most a few bytes per write, like a pipe or a disk filling up.
class TrickleDevice : public QBuffer
{
public:
    using QBuffer::QBuffer;

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        return QBuffer::writeData(data, qMin<qint64>(size, 7));
    }
};

} // namespace

class tst_FileSave : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void replacesAFileWhole()
    {
        const QString path = m_dir->filePath(u"out.csv"_s);
        writeFile(path, QByteArray(100000, 'o'));
        QCOMPARE(FileSave::save(path, bytesWriter("new\n")), FileSave::Result::Saved);
        QCOMPARE(snapshot(m_dir->path()), (QMap<QString, QByteArray>{{u"out.csv"_s, "new\n"}}));
    }

    void writeAllGoesOnAfterShortWrites()
    {
        QByteArray received;
        TrickleDevice device(&received);
        QVERIFY(device.open(QIODevice::WriteOnly));
        const QByteArray bytes = QByteArray(1000, 'x') + "end";
        QVERIFY(FileSave::writeAll(device, bytes));
        QCOMPARE(received, bytes);
    }

#ifdef Q_OS_LINUX
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("oldSize");
        QTest::addColumn<int>("newSize");
        QTest::addColumn<int>("limit");
        // Below the 16 KB of a file's own buffer: the bytes reach the disk only at the
        // end, and a short write there must not pass for success nor read "Unknown error".
        QTest::newRow("small, nothing fits") << 300 << 600 << 0;
        QTest::newRow("small, cut at 4 KB") << 300 << 10000 << 4096;
        QTest::newRow("large") << 40000 << 200000 << 65536;
        QTest::newRow("new file") << -1 << 20000 << 5000;
    }

    // A disk that fills up during the write (here a file size limit) leaves the old file
    // as it was, no temporary file beside it, and the system's reason in the error.
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(int, oldSize);
        QFETCH(int, newSize);
        QFETCH(int, limit);
        const QString path = m_dir->filePath(u"settings.ini"_s);
        if (oldSize >= 0)
            writeFile(path, QByteArray(oldSize, 'o'));
        const QMap<QString, QByteArray> before = snapshot(m_dir->path());

        QString reason;
        FileSave::Result result;
        {
            const testing::FileSizeLimit cap{rlim_t(limit)};
            QVERIFY(cap.isActive());
            result = FileSave::save(path, bytesWriter(QByteArray(newSize, 'n')), &reason);
        }
        QCOMPARE(result, FileSave::Result::NotWritten);
        QCOMPARE(reason, systemReason(EFBIG));
        QCOMPARE(snapshot(m_dir->path()), before);
    }

    // Devices and pipes are written into; replacing them would put a plain file there.
    void pipesAndDevicesAreWrittenInto()
    {
        const QByteArray fifo = QFile::encodeName(m_dir->filePath(u"pipe"_s));
        QVERIFY(mkfifo(fifo.constData(), 0600) == 0);
        const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        QCOMPARE(FileSave::save(QFile::decodeName(fifo), bytesWriter("through the pipe")),
                 FileSave::Result::Saved);
        QByteArray received(64, '\0');
        const ssize_t n = ::read(reader, received.data(), size_t(received.size()));
        ::close(reader);
        QCOMPARE(received.left(qMax<ssize_t>(n, 0)), QByteArray("through the pipe"));
        struct stat info
        {};
        QVERIFY(::stat(fifo.constData(), &info) == 0 && S_ISFIFO(info.st_mode));

        if (QFile::exists(u"/dev/full"_s)) {
            QString reason;
            QCOMPARE(FileSave::save(u"/dev/full"_s, bytesWriter("x"), &reason),
                     FileSave::Result::NotWritten);
            QCOMPARE(reason, systemReason(ENOSPC));
        }
    }

    void linksAreFollowedAsTheKernelWould_data()
    {
        QTest::addColumn<bool>("othersLink");   // the link belongs to another user
        QTest::addColumn<bool>("shared");       // its folder is sticky and writable by all
        QTest::addColumn<bool>("othersFolder"); // the folder belongs to that other user
        QTest::addColumn<bool>("followed");
        QTest::newRow("own link") << false << false << false << true;
        QTest::newRow("own link, shared folder") << false << true << false << true;
        QTest::newRow("another's link") << true << false << false << true;
        QTest::newRow("another's link, shared folder") << true << true << false << false;
        QTest::newRow("another's link in that user's shared folder")
            << true << true << true << true;
    }

    // Saving through a link writes the file it leads to, except where the kernel's
    // protected-symlinks rule would not follow the link: another user's link in a shared
    // sticky folder (as /tmp) could otherwise send the save onto any file of the user's.
    void linksAreFollowedAsTheKernelWould()
    {
        QFETCH(bool, othersLink);
        QFETCH(bool, shared);
        QFETCH(bool, othersFolder);
        QFETCH(bool, followed);
        // Another user's link can only be made by root (who is not exempt from the rule).
        constexpr uid_t kOther = 65534;
        if ((othersLink || othersFolder) && ::geteuid() != 0)
            QSKIP("giving a link another owner needs root");

        const QString folder = m_dir->filePath(u"shared"_s);
        QVERIFY(QDir().mkpath(folder));
        const QByteArray folderName = QFile::encodeName(folder);
        QVERIFY(::chmod(folderName.constData(), shared ? 01777 : 0755) == 0);
        const QString target = m_dir->filePath(u"target.csv"_s);
        writeFile(target, "old");
        const QString link = folder + u"/out.csv"_s;
        QVERIFY(QFile::link(target, link));
        if (othersLink)
            QVERIFY(::lchown(QFile::encodeName(link).constData(), kOther, kOther) == 0);
        if (othersFolder)
            QVERIFY(::chown(folderName.constData(), kOther, kOther) == 0);

        QString reason;
        QCOMPARE(FileSave::save(link, bytesWriter("new"), &reason),
                 followed ? FileSave::Result::Saved : FileSave::Result::NotCreated);
        QCOMPARE(readFile(target), followed ? QByteArray("new") : QByteArray("old"));
        QVERIFY(QFileInfo(link).isSymLink());
        if (!followed)
            QVERIFY2(reason.startsWith(systemReason(EACCES)), qPrintable(reason));
    }

    // A loop of links is refused as the kernel refuses it, and nothing takes its place.
    void linkLoopsAreRefused()
    {
        const QString a = m_dir->filePath(u"a.csv"_s);
        const QString b = m_dir->filePath(u"b.csv"_s);
        QVERIFY(QFile::link(b, a));
        QVERIFY(QFile::link(a, b));
        QString reason;
        QCOMPARE(FileSave::save(a, bytesWriter("x"), &reason), FileSave::Result::NotCreated);
        QCOMPARE(reason, systemReason(ELOOP));
        QVERIFY(QFileInfo(a).isSymLink() && QFileInfo(b).isSymLink());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{u"a.csv"_s, u"b.csv"_s}));
    }

    // The file replaced keeps its mode, and its owner and group as far as the user may
    // set them: any for root, a group of the user's own otherwise.
    void replacedFileKeepsModeAndOwner()
    {
        const QString path = m_dir->filePath(u"shared.csv"_s);
        writeFile(path, "old");
        const QByteArray name = QFile::encodeName(path);
        uid_t owner = ::geteuid();
        gid_t group = ::getegid();
        if (::geteuid() == 0) {
            owner = group = 65534;
        } else {
            gid_t groups[64];
            const int count = ::getgroups(64, groups);
            for (int i = 0; i < count; ++i) {
                if (groups[i] != group) {
                    group = groups[i];
                    break;
                }
            }
        }
        QVERIFY(::chown(name.constData(), owner, group) == 0);
        QVERIFY(::chmod(name.constData(), 0640) == 0);

        QCOMPARE(FileSave::save(path, bytesWriter("new")), FileSave::Result::Saved);
        QCOMPARE(readFile(path), QByteArray("new"));
        struct stat info
        {};
        QVERIFY(::stat(name.constData(), &info) == 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        QCOMPARE(info.st_uid, owner);
        QCOMPARE(info.st_gid, group);
    }
#endif

    void uncreatableFilesSayWhy_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << u"no/such/folder/out.csv"_s << systemReason(ENOENT);
        QTest::newRow("below a plain file") << u"plain/out.csv"_s << systemReason(ENOTDIR);
        // A kernel file looks like a plain file, but nothing can be made beside it.
        QTest::newRow("special file") << u"/proc/version"_s << u"Cannot replace a special file"_s;
    }

    void uncreatableFilesSayWhy()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        if (path.startsWith(u'/') && !QFileInfo(path).isFile())
            QSKIP("no such special file here");
        writeFile(m_dir->filePath(u"plain"_s), "kept");
        const QString target = path.startsWith(u'/') ? path : m_dir->filePath(path);
        const QByteArray special = path.startsWith(u'/') ? readFile(path) : QByteArray();

        QString error;
        QCOMPARE(FileSave::save(target, bytesWriter("x"), &error), FileSave::Result::NotCreated);
        QCOMPARE(error, reason);
        QCOMPARE(snapshot(m_dir->path()), (QMap<QString, QByteArray>{{u"plain"_s, "kept"}}));
        if (path.startsWith(u'/'))
            QCOMPARE(readFile(path), special);
    }

    void removeLeftovers_data()
    {
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("removed");
        QTest::newRow("twins of the file")
            << QStringList{u"settings.ini"_s}
            << QStringList{u"settings.ini.aBcDeF"_s, u"settings.ini.Q1w2E3"_s};
        QTest::newRow("other names are not ours")
            << QStringList{u"settings.ini"_s,         u"settings.ini.bak"_s,
                           u"settings.ini.abcdefg"_s, u"settings.ini.abcde"_s,
                           u"settings.ini.abc-ef"_s,  u"settings.iniXabcdef"_s,
                           u"other.ini.abcdef"_s,     u"xsettings.ini.abcdef"_s}
            << QStringList{};
    }

    void removeLeftovers()
    {
        QFETCH(QStringList, kept);
        QFETCH(QStringList, removed);
        QMap<QString, QByteArray> expected;
        for (const QString &name : kept) {
            writeFile(m_dir->filePath(name), name.toUtf8());
            expected.insert(name, name.toUtf8());
        }
        for (const QString &name : removed)
            writeFile(m_dir->filePath(name), "leftover");
        QCOMPARE(FileSave::removeLeftovers(m_dir->filePath(u"settings.ini"_s)),
                 int(removed.size()));
        QCOMPARE(snapshot(m_dir->path()), expected);
    }

    // Only plain files are removed: a folder or a link of the pattern is not ours, and a
    // link's target elsewhere stays untouched.
    void removeLeftoversSparesFoldersAndLinks()
    {
        const QString elsewhere = m_dir->filePath(u"elsewhere/precious"_s);
        writeFile(elsewhere, "keep");
        QVERIFY(QDir(m_dir->path()).mkdir(u"settings.ini.Folder"_s));
        QVERIFY(QFile::link(elsewhere, m_dir->filePath(u"settings.ini.LinkXY"_s)));
        const QMap<QString, QByteArray> before = snapshot(m_dir->path());
        QCOMPARE(FileSave::removeLeftovers(m_dir->filePath(u"settings.ini"_s)), 0);
        QCOMPARE(snapshot(m_dir->path()), before);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(tst_FileSave)
#include "tst_fileSave.moc"
