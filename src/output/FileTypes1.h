#pragma once

#include <QString>

namespace rotamond::FileTypes1 {

// A file type offered by the save dialogs: its name, extension and the old Mac type code.
struct FileType
{
    QString name;
    QString extension; // with the dot
    QString macType;

    // The save dialog's filter for this type, e.g. "CSV (*.csv)".
    QString filter() const { return name + QStringLiteral(" (*") + extension + u')'; }
};

inline FileType CSV()
{
    return {QStringLiteral("CSV"), QStringLiteral(".csv"), QStringLiteral("text")};
}

inline FileType HTML()
{
    return {QStringLiteral("HTML"), QStringLiteral(".html"), QStringLiteral("text")};
}

} // namespace rotamond::FileTypes1
