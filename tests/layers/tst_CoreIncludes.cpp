// The core folders build with Qt Core alone. Their targets link no other Qt module, but
// Qt's include root is on their include path (QtCore's headers are found through it),
// so <QtWidgets/QWidget> would still compile there. This test reads every include of
// those folders instead, against the header names of Qt's GUI modules as installed.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QStringList kCoreFolders{u"src/platform"_s,    u"src/generator"_s, u"src/output/writers"_s,
                               u"src/prefs"_s,       u"src/report"_s,    u"src/league"_s,
                               u"src/requirements"_s};

QStringList guiIncludeDirs()
{
    return QString::fromUtf8(ROTAMOND_QT_GUI_INCLUDE_DIRS).split(u'|', Qt::SkipEmptyParts);
}

QSet<QString> fileNames(const QString &dir)
{
    const QStringList names = QDir(dir).entryList(QDir::Files);
    return {names.cbegin(), names.cend()};
}

// Every header of QtGui, QtWidgets and QtPrintSupport by the name an include can use
// without the module's folder: the class headers (QWidget), the lower-case ones
// (qwidget.h) and the module headers (QtWidgets). A name QtCore has as well is no sign.
const QSet<QString> &guiHeaderNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> all;
        for (const QString &dir : guiIncludeDirs())
            all.unite(fileNames(dir));
        return all.subtract(fileNames(QString::fromUtf8(ROTAMOND_QT_CORE_INCLUDE_DIR)));
    }();
    return names;
}

// The header an #include line names, or an empty text for any other line.
QString includedHeader(const QString &line)
{
    static const QRegularExpression include(u"^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"_s);
    return include.match(line).captured(1);
}

bool isGuiHeader(const QString &header)
{
    static const QRegularExpression modulePath(u"^Qt(Gui|Widgets|PrintSupport)/"_s);
    return modulePath.match(header).hasMatch() || guiHeaderNames().contains(header);
}

} // namespace

class tst_CoreIncludes : public QObject
{
    Q_OBJECT

private slots:
    // Without the installed names the scan below would pass whatever the folders hold.
    void guiHeadersKnown()
    {
        QCOMPARE(guiIncludeDirs().size(), 3);
        for (const char *name : {"QWidget", "QPainter", "QPrintDialog", "QtGui", "qwidget.h"})
            QVERIFY2(guiHeaderNames().contains(QString::fromLatin1(name)), name);
        QVERIFY(!guiHeaderNames().contains(u"QString"_s));
    }

    void spellings_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("gui");

        QTest::newRow("class") << u"#include <QWidget>"_s << true;
        QTest::newRow("module and class") << u"#include <QtWidgets/QWidget>"_s << true;
        QTest::newRow("module header") << u"#include <QtGui>"_s << true;
        QTest::newRow("quoted") << u"#include \"QPainter\""_s << true;
        QTest::newRow("lower case") << u"#include <qpainter.h>"_s << true;
        QTest::newRow("module and lower case") << u"#include <QtGui/qpainter.h>"_s << true;
        QTest::newRow("print support") << u"#include <QPrintDialog>"_s << true;
        QTest::newRow("spaced") << u"  #  include   <QtPrintSupport/QPrinter>"_s << true;
        QTest::newRow("core class") << u"#include <QString>"_s << false;
        QTest::newRow("core module path") << u"#include <QtCore/QString>"_s << false;
        QTest::newRow("own header") << u"#include \"platform/Date.h\""_s << false;
        QTest::newRow("standard") << u"#include <memory>"_s << false;
        QTest::newRow("comment") << u"// #include <QWidget> is not allowed here"_s << false;
    }

    void spellings()
    {
        QFETCH(QString, line);
        QFETCH(bool, gui);
        QCOMPARE(isGuiHeader(includedHeader(line)), gui);
    }

    void coreFolders_data()
    {
        QTest::addColumn<QString>("folder");
        for (const QString &folder : kCoreFolders)
            QTest::newRow(qPrintable(folder)) << folder;
    }

    void coreFolders()
    {
        QFETCH(QString, folder);
        const QDir root(QString::fromUtf8(ROTAMOND_SOURCE_DIR));
        QStringList found;
        int includes = 0;
        QDirIterator it(root.filePath(folder), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QString header = includedHeader(lines.at(i));
                if (header.isEmpty())
                    continue;
                ++includes;
                if (isGuiHeader(header))
                    found.append(u"%1:%2: %3"_s.arg(root.relativeFilePath(file.fileName()))
                                     .arg(i + 1)
                                     .arg(header));
            }
        }
        QVERIFY2(includes > 0, "no includes read: is the folder still there?");
        QCOMPARE(found.join(u"; "_s), QString());
    }
};

QTEST_GUILESS_MAIN(tst_CoreIncludes)
#include "tst_CoreIncludes.moc"
