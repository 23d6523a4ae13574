#include "requirements/Requirements.h"

namespace rotamond {

QString constraintTypeName(ConstraintType type)
{
    switch (type) {
    case ConstraintType::CA1: return QStringLiteral("CA1");
    case ConstraintType::CA2: return QStringLiteral("CA2");
    case ConstraintType::CA3: return QStringLiteral("CA3");
    case ConstraintType::CA4: return QStringLiteral("CA4");
    case ConstraintType::GA1: return QStringLiteral("GA1");
    case ConstraintType::BR1: return QStringLiteral("BR1");
    case ConstraintType::BR2: return QStringLiteral("BR2");
    case ConstraintType::FA2: return QStringLiteral("FA2");
    case ConstraintType::SE1: return QStringLiteral("SE1");
    case ConstraintType::SE2: return QStringLiteral("SE2");
    }
    return {};
}

} // namespace rotamond
