#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;

namespace rotamond {

// The help window: "Help/index.html" from beside the executable, in a browser above a
// Close button. Always shown modally.
class frmHelp : public QDialog
{
    Q_OBJECT

public:
    // `applicationFolder` is the folder that holds the program (the executable's folder,
    // or the folder holding the bundle on macOS); empty means the running program's.
    explicit frmHelp(QWidget *parent = nullptr, const QString &applicationFolder = {});

    // Where the help page belongs for a program in `applicationFolder`.
    static QString helpIndexPath(const QString &applicationFolder);
    // The folder that holds the running program.
    static QString runningApplicationFolder();

    QTextBrowser *HTMLViewer1 = nullptr;
    QPushButton *PushButton1 = nullptr;

    void Event_Open();

private:
    QString m_applicationFolder;
};

} // namespace rotamond
