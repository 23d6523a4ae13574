/*
 * Gives each constraint type its element name and orders a league's constraints into the file's
 * class blocks. The order is a permutation of indexes, so the constraints themselves stay where
 * they are.
 */
#include "requirements/Requirements.h"

#include <algorithm>
#include <numeric>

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

// Ranks each type by class: capacity 0, game 1, break 2, fairness 3, separation 4. The stable sort
// keeps file order within a class. E.g. types {GA1, CA3, BR1, CA1} give the order {1, 3, 0, 2}.
std::vector<int> constraintClassOrder(const Requirements &requirements)
{
    const auto rank = [](ConstraintType type) {
        switch (type) {
        case ConstraintType::CA1:
        case ConstraintType::CA2:
        case ConstraintType::CA3:
        case ConstraintType::CA4: return 0;
        case ConstraintType::GA1: return 1;
        case ConstraintType::BR1:
        case ConstraintType::BR2: return 2;
        case ConstraintType::FA2: return 3;
        case ConstraintType::SE1:
        case ConstraintType::SE2: return 4;
        }
        // Reached only by a value outside the enum; it sorts last.
        return 5;
    };
    const std::vector<Constraint> &constraints = requirements.constraints;
    std::vector<int> order(constraints.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return rank(constraints[size_t(a)].type) < rank(constraints[size_t(b)].type);
    });
    return order;
}

} // namespace rotamond
