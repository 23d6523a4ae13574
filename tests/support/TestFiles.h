#pragma once

// File helpers shared by the tests that lay out folders and compare them afterwards.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QTest>

namespace rotamond::testing {

// Writes `bytes` to `path` (replacing it), creating its folder as needed.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every entry under `root` by relative path: file contents, "<dir>" or "<link>".
inline QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = QDir(root).relativeFilePath(info.filePath());
        if (info.isSymLink()) {
            entries[name] = "<link>";
        } else if (info.isDir()) {
            entries[name] = "<dir>";
        } else {
            QFile file(info.filePath());
            entries[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>";
        }
    }
    return entries;
}

} // namespace rotamond::testing
