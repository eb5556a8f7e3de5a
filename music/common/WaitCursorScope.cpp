/*
 * Keeps the installed shower in a function-local static, made on first use, and has each scope
 * call its own copy of it at both ends.
 */
#include "music/common/WaitCursorScope.h"

#include <utility>

namespace zep {

namespace {

WaitCursorShower& InstalledShower() {
    static WaitCursorShower shower;
    return shower;
}

} // namespace

void InstallWaitCursorShower(WaitCursorShower shower) {
    InstalledShower() = std::move(shower);
}

WaitCursorScope::WaitCursorScope() : shower_(InstalledShower()) {
    if (shower_)
        shower_(true);
}

WaitCursorScope::~WaitCursorScope() {
    if (shower_)
        shower_(false);
}

} // namespace zep
