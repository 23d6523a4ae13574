#pragma once

#include "output/writers/CsvWriter.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace rotamond {

class FairnessReport;
class RequirementsReport;

// Writes the table of a fairness report as comma-separated values in UTF-8: the
// heading line "team,name,games,byes,home,away,breaks,slot 1,...,slot K", then one line
// per team in team order, each ended by "\n". A field holding a comma, a double quote
// or a line break is quoted as RFC 4180 says (only a name can). The spreadsheet-friendly
// variant puts an apostrophe before every field, as the schedule's does, so a name
// such as "=1+1" stays text; the plain one puts it before a name that starts like a
// formula (=, +, - or @), as the team sheets do.
class ReportCsv
{
public:
    static bool write(const FairnessReport &report, QIODevice &device, CsvWriter::Variant variant,
                      QString *error = nullptr);
    // The same, and after it the Requirements part: an empty line, the table
    // "requirement,must or prefer,result,missed by" with a line per requirement, an
    // empty line and the table "measure,figure" (Requirements, Carry-over effect,
    // Home-game difference). Null `requirements` writes the table alone.
    static bool write(const FairnessReport &report, const RequirementsReport *requirements,
                      QIODevice &device, CsvWriter::Variant variant, QString *error = nullptr);

    // One field as it is written.
    static QByteArray field(const QString &text, CsvWriter::Variant variant);
};

} // namespace rotamond
