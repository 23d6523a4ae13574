#pragma once

#include "generator/TeamNames.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace rotamond {

// The "Export Calendar" window: every team's games or one team's, and how long a game
// lasts. It only asks; the export command writes the file.
class frmCalendar : public QDialog
{
    Q_OBJECT

public:
    // `teams` teams, named by `names`; `gameMinutes` is the length to propose.
    frmCalendar(qint64 teams, const TeamNames &names, qint64 gameMinutes,
                QWidget *parent = nullptr);

    // The chosen team (from 1), or 0 for every team.
    qint64 team() const;
    qint64 gameMinutes() const;

    QRadioButton *optAllTeams = nullptr;
    QRadioButton *optOneTeam = nullptr;
    QComboBox *cboTeam = nullptr;
    QLabel *lblGameLength = nullptr;
    QSpinBox *spnGameLength = nullptr;
    QPushButton *cmdExport = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace rotamond
