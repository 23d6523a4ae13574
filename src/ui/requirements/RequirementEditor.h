#pragma once

#include "requirements/LeagueRequirements.h"
#include "ui/requirements/RequirementLeague.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace rotamond {

class MiniCalendar;

// What the editor asks for each kind of requirement.
struct RequirementFields
{
    bool team = false;      // the team it names
    bool other = false;     // a second team
    bool homeFixed = false; // whether the first team is at home (a fixed game)
    bool count = false;     // its number N
    int leastCount = 0;     // the smallest N that means anything
    bool weeks = false;     // the weeks it holds in
    bool oneWeek = false;   // exactly one week (a fixed game)
    QString countLabel;     // what N counts
};
RequirementFields fieldsOf(RequirementKind kind);

// The kinds the editor offers, in its list's order (every kind but AsInFile), and the
// pattern each is shown as ("<Team> cannot play on <weeks>").
const std::vector<RequirementKind> &editableKinds();
QString kindPattern(RequirementKind kind);

// Adds or edits one requirement: its kind, its teams (chosen by name), its weeks (by
// date when the schedule is dated: a range, or days picked in the month view, each
// marking its week), its number, and Must or Prefer with a weight. OK checks that the
// requirement is complete before the window closes.
class RequirementEditor : public QDialog
{
    Q_OBJECT

public:
    RequirementEditor(const RequirementLeague &league, const LeagueRequirement &start,
                      QWidget *parent = nullptr);

    // The requirement as the controls hold it.
    LeagueRequirement requirement() const;

    // Marks (or unmarks, when all are marked) the weeks from..to, both counted from 0.
    void markRange(int from, int to);
    // Marks or unmarks the week that holds the calendar's day.
    void toggleCalendarWeek();
    // Accepts when the requirement is complete, else says what is missing.
    void cmdOK_Action();
    // What OK would say is missing; empty when the requirement is complete.
    QString missing() const;

protected:
    // Space or Return on the month view marks the week of its day.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showKind();
    void setWeeks(const std::vector<int> &weeks);
    std::vector<int> checkedWeeks() const;
    void updateWeight();

    RequirementLeague m_league;
    LeagueRequirement m_start;
    QComboBox *cboKind = nullptr;
    QLabel *lblTeam = nullptr;
    QComboBox *cboTeam = nullptr;
    QLabel *lblOther = nullptr;
    QComboBox *cboOther = nullptr;
    QCheckBox *chkHome = nullptr;
    QLabel *lblCount = nullptr;
    QSpinBox *spnCount = nullptr;
    QWidget *weeksPanel = nullptr;
    QListWidget *lstWeeks = nullptr;
    QComboBox *cboFrom = nullptr;
    QComboBox *cboTo = nullptr;
    QPushButton *cmdRange = nullptr;
    QPushButton *cmdClearWeeks = nullptr;
    MiniCalendar *calWeeks = nullptr;
    QPushButton *cmdCalendarWeek = nullptr;
    QRadioButton *optMust = nullptr;
    QRadioButton *optPrefer = nullptr;
    QComboBox *cboWeight = nullptr;
    QSpinBox *spnWeight = nullptr;
    QLabel *lblMissing = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace rotamond
