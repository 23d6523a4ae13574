#include "report/ReportCsv.h"

#include "output/writers/ChunkedOutput.h"
#include "output/writers/TeamLabels.h"
#include "report/FairnessReport.h"
#include "report/RequirementsReport.h"

#include <charconv>

namespace rotamond {
namespace {

// The most bytes a number field takes: a comma, an apostrophe and 20 digits.
constexpr qsizetype kNumberField = 22;

char *putNumber(char *out, qint64 value, bool apostrophe)
{
    *out++ = ',';
    if (apostrophe)
        *out++ = '\'';
    return std::to_chars(out, out + 20, value).ptr;
}

} // namespace

QByteArray ReportCsv::field(const QString &text, CsvWriter::Variant variant)
{
    QByteArray bytes = text.toUtf8();
    QByteArray field;
    if (variant == CsvWriter::Variant::SpreadsheetFriendly) {
        bytes.prepend('\'');
        TeamLabels::appendCsvField(field, bytes);
    } else {
        // A name is outside input: guarded as the team sheets guard it.
        TeamLabels::appendGuardedCsvField(field, bytes);
    }
    return field;
}

bool ReportCsv::write(const FairnessReport &report, QIODevice &device, CsvWriter::Variant variant,
                      QString *error)
{
    return write(report, nullptr, device, variant, error);
}

bool ReportCsv::write(const FairnessReport &report, const RequirementsReport *requirements,
                      QIODevice &device, CsvWriter::Variant variant, QString *error)
{
    ChunkedOutput output(device);
    QByteArray &buffer = output.buffer();
    const bool apostrophe = variant == CsvWriter::Variant::SpreadsheetFriendly;

    const QStringList headings = FairnessReport::columnHeadings(report.slotCount());
    for (qsizetype c = 0; c < headings.size(); ++c) {
        if (c > 0)
            buffer.append(',');
        buffer.append(field(headings[c], variant));
    }
    buffer.append('\n');

    // A row of a big league holds thousands of numbers: they are written straight into
    // room made for the whole row.
    const qint64 slotCount = report.slotCount();
    for (qint64 team = 1; team <= report.teamCount() && output.ok(); ++team) {
        if (apostrophe)
            buffer.append('\'');
        buffer.append(QByteArray::number(team));
        buffer.append(',');
        buffer.append(field(report.name(team), variant));
        const qsizetype numbers = buffer.size();
        buffer.resize(numbers + kNumberField * (5 + slotCount) + 1);
        char *out = buffer.data() + numbers;
        for (qint64 figure : {report.games(team), report.byes(team), report.home(team),
                              report.away(team), report.breaks(team)})
            out = putNumber(out, figure, apostrophe);
        for (qint64 slot = 0; slot < slotCount; ++slot)
            out = putNumber(out, report.gamesInSlot(team, slot), apostrophe);
        *out++ = '\n';
        buffer.resize(out - buffer.constData());
        output.flushIfFull();
    }
    if (requirements) {
        const auto line = [&](std::initializer_list<QString> texts) {
            bool first = true;
            for (const QString &text : texts) {
                if (!first)
                    buffer.append(',');
                first = false;
                buffer.append(field(text, variant));
            }
            buffer.append('\n');
        };
        buffer.append('\n');
        line({QStringLiteral("requirement"), QStringLiteral("must or prefer"),
              QStringLiteral("result"), QStringLiteral("missed by")});
        for (const RequirementOutcome &outcome : requirements->outcomes()) {
            line({outcome.text, outcome.strength(),
                  outcome.met ? QStringLiteral("met") : QStringLiteral("missed"),
                  QString::number(outcome.missedBy)});
            output.flushIfFull();
        }
        buffer.append('\n');
        line({QStringLiteral("measure"), QStringLiteral("figure")});
        for (const FairnessMeasure &measure : requirements->measures())
            line({measure.label, measure.text});
    }
    return finishWriting(output, error);
}

} // namespace rotamond
