#pragma once

#include <QDialog>
#include <QImage>
#include <QUrl>

class QLabel;
class QPushButton;

namespace rotamond {

// The about window: the program's name, version and maker.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);

    static QUrl webAddress();
    // "Version " and the application's short version text.
    static QString versionText();
    // The picture with its white pixels made transparent, as the window shows it.
    static QImage whiteTransparent(const QImage &picture);

    QLabel *Label4 = nullptr;
    QLabel *Canvas2 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Canvas1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label111 = nullptr;
    QPushButton *cmdOK = nullptr;

    void Open();
    void Label1_Open();
    bool Label1_MouseDown();
    void Label1_MouseUp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace rotamond
