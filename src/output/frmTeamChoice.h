#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace rotamond {

struct ScheduleLeague;

// Asks which team an output is for: all teams, or one picked from the list or typed
// as its number or name (case ignored). Shown modally; team() is the answer once it
// has been accepted.
class frmTeamChoice : public QDialog
{
    Q_OBJECT

public:
    // `goOnText` labels the default button ("&Print", "&Export").
    frmTeamChoice(const ScheduleLeague &league, const QString &title, const QString &goOnText,
                  QWidget *parent = nullptr);

    // 0 for all teams, else the team's number.
    qint64 team() const { return m_team; }

    QLabel *lblTeam = nullptr;
    QComboBox *cboTeam = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // Takes the typed or chosen team; a text that names none is said, and the window
    // stays open.
    void cmdOK_Action();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const ScheduleLeague &m_league;
    qint64 m_team = 0;
};

} // namespace rotamond
