/*
 * Keeps the installed dialog interface as an atomic pointer that owns nothing and starts as null.
 */
#include "convert/ConversionUi.h"

#include <atomic>

namespace zep {

namespace {
std::atomic<ConversionUi*> installed{nullptr};
} // namespace

void InstallConversionUi(ConversionUi* ui) {
    installed = ui;
}

ConversionUi* CurrentConversionUi() {
    return installed.load();
}

} // namespace zep
