#pragma once

#include "generator/TeamNames.h"
#include "requirements/LeagueRequirements.h"
#include "ui/requirements/RequirementLeague.h"

#include <QDialog>
#include <QList>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace rotamond {
class RequirementEditor;
}

namespace rotamond {

// The league a Requirements window works on, as the main window holds it.
struct RequirementSetup
{
    int teams = 0;
    int weeks = 0;
    TeamNames names;
    std::optional<qint64> startDay;
    QList<qint64> offDays;

    RequirementLeague league() const
    {
        return RequirementLeague::make(teams, weeks, names, startDay, offDays);
    }
};

// The "Requirements" window (League > Requirements...): the league's requirements one
// line each in the organiser's words, with Must or Prefer (and its weight) beside it;
// Add, Edit and Remove; how many rounds the league needs and how many weeks are spare,
// and warnings about requirements that cannot fit; import and export as a RobinX
// instance file; the time Create Schedule may take. Requirements can be marked (those
// that conflict, or that the schedule shown breaks), with a line saying why. The window
// works on a copy: the caller reads the list, the time limit and any shape an import
// brought once the window is accepted.
class frmRequirements : public QDialog
{
    Q_OBJECT

public:
    frmRequirements(const RequirementSetup &setup, const LeagueRequirements &requirements,
                    int timeLimitSeconds, QWidget *parent = nullptr);

    const LeagueRequirements &requirements() const { return m_list; }
    int timeLimitSeconds() const;
    // The teams, weeks and names of an imported file that the league takes on OK.
    const std::optional<RequirementSetup> &importedSetup() const { return m_imported; }
    const RequirementSetup &setup() const { return m_setup; }

    // Marks requirements (indexes in the list) with `note` saying why.
    void mark(const std::vector<int> &rows, const QString &note);
    const std::vector<int> &marked() const { return m_marked; }

    // --- handlers ---
    void cmdAdd_Action();
    void cmdEdit_Action();
    void cmdRemove_Action();
    // Turns the selected requirement from Must to Prefer (Normal) or back.
    void cmdMust_Action();
    void cmdImport_Action();
    void cmdExport_Action();

    // The line over the list: the rounds needed and the spare weeks.
    static QString shapeText(const RequirementShape &shape);
    // What the second column shows: "Must", "Prefer (Normal)", "Prefer (weight 7)".
    static QString strengthText(const LeagueRequirement &requirement);

    // Cancel, Escape or the close button: changes made are asked about first.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillList(int select);
    void updateButtons();
    int selectedRow() const;
    // Shows `editor` modally; true when accepted.
    bool runEditor(RequirementEditor &editor);

    RequirementSetup m_setup;
    RequirementLeague m_league;
    LeagueRequirements m_list;
    LeagueRequirements m_startList;
    std::vector<int> m_marked;
    QString m_markNote;
    std::optional<RequirementSetup> m_imported;

    QLabel *lblShape = nullptr;
    QTreeWidget *lstRequirements = nullptr;
    QLabel *lblMarked = nullptr;
    QLabel *lblWarnings = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdRemove = nullptr;
    QPushButton *cmdMust = nullptr;
    QPushButton *cmdImport = nullptr;
    QPushButton *cmdExport = nullptr;
    QSpinBox *spnTimeLimit = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace rotamond
