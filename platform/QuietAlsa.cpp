/*
 * Gives ALSA an error handler that discards its arguments, set once however many callers ask.
 */
#include "platform/QuietAlsa.h"

#include <alsa/asoundlib.h>

#include <mutex>

namespace zep {

namespace {
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
} // namespace

void SilenceAlsaLibraryErrors() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(IgnoreAlsaError); });
}

} // namespace zep
