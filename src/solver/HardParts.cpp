/*
 * Builds a copy of the requirements that keeps only the hard constraints with a positive penalty.
 * Each one is split into parts as the switch on its type decides: one per listed team, one per
 * unordered pair of listed teams, one per slot for a CA4 in every slot, or the constraint left
 * whole. Every field other than the constraint list is copied unchanged, and the parts are
 * renumbered from 1 in the order they are produced.
 */
#include "solver/HardParts.h"

#include <algorithm>

namespace rotamond {

Requirements hardParts(const Requirements &requirements)
{
    Requirements parts = requirements;
    parts.constraints.clear();
    for (const Constraint &c : requirements.constraints) {
        // Soft constraints are dropped here, and so are hard ones with a zero or negative penalty.
        if (!c.hard || c.penalty <= 0)
            continue;
        const auto perTeam = [&] {
            for (const int team : c.teamIds) {
                Constraint part = c;
                part.teamIds = {team};
                parts.constraints.push_back(part);
            }
        };
        const auto perPair = [&] {
            for (size_t a = 0; a < c.teamIds.size(); ++a) {
                for (size_t b = a + 1; b < c.teamIds.size(); ++b) {
                    Constraint part = c;
                    // The smaller id goes first, so a pair listed as (5, 2) gives the part {2, 5}.
                    // Three teams give three parts, and fewer than two teams give none.
                    part.teamIds = {std::min(c.teamIds[a], c.teamIds[b]),
                                    std::max(c.teamIds[a], c.teamIds[b])};
                    parts.constraints.push_back(part);
                }
            }
        };
        switch (c.type) {
        case ConstraintType::CA1:
        case ConstraintType::CA2:
        case ConstraintType::CA3:
        case ConstraintType::BR1: perTeam(); break;
        case ConstraintType::FA2:
        case ConstraintType::SE1:
        case ConstraintType::SE2: perPair(); break;
        case ConstraintType::CA4:
            // Only Scope::Every is split by slot; under any other scope the CA4 is kept whole.
            if (c.scope == Scope::Every) {
                for (const int slot : c.slotIds) {
                    Constraint part = c;
                    part.slotIds = {slot};
                    parts.constraints.push_back(part);
                }
                break;
            }
            parts.constraints.push_back(c);
            break;
        case ConstraintType::GA1:
        case ConstraintType::BR2: parts.constraints.push_back(c); break;
        }
    }
    // Numbers restart at 1 in production order, so a part's number is not the number of the
    // constraint it came from.
    for (size_t i = 0; i < parts.constraints.size(); ++i)
        parts.constraints[i].number = int(i) + 1;
    return parts;
}

} // namespace rotamond
