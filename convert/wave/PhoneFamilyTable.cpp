/*
 * Holds the fixed table of phone families with the coder, rates and version text of each.
 */
#include "convert/wave/PhoneFamilyTable.h"

namespace zep {

// Each row's position equals its index field, so keep the order when editing. Row 11, "san", lies
// past PhoneFamilyCount and is not listed in the family dialog.
const std::array<PhoneFamily, kPhoneFamilyRows> PhoneFamilyTable{{
    {"none", 0, 0, 0, 0, 0, "0300", ""},
    {"n1", 1, 1, 1, 1, 0, "0200", "N210i, N211i, N503i"},
    {"n2", 2, 1, 1, 1, 1, "0300", "N504i, N251i, N505i(iS), N900i, N901iC"},
    {"d1", 3, 3, 1, 1, 1, "0200", "D211i, D504i, D251i, D505i(iS), D252i, D506i, D900i"},
    {"f1", 4, 2, 1, 1, 0, "0300", "F211i, F503i, F504i, F251i, F505i, F506i, F900i, F901iC, F700i, D901i"},
    {"p1", 5, 2, 1, 1, 0, "0200", "P211i, P504i, P251i, P900i, P901i"},
    {"p2", 6, 3, 1, 1, 1, "0300", "P505i(iS), P252i(iS), P506iC"},
    {"so1", 7, 1, 1, 1, 0, "0300", "SO504i, SO505i"},
    {"so2", 8, 3, 1, 1, 1, "0300", "SO505iS, SO506iC"},
    {"sh1", 9, 2, 1, 1, 0, "0300", "SH251i, SH505i"},
    {"sh2", 10, 3, 1, 1, 1, "0300", "SH252i, SH505iS, SH506iC, SH900i, SH901iC"},
    {"san", 11, 2, 1, 1, 0, "0300", "SA700i(iS)"},
}};

} // namespace zep
