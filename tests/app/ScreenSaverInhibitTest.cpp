/*
 * Checks that holding and releasing the screen saver does nothing when no session bus can be
 * found.
 */
#include "app/ScreenSaverInhibit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zep {
namespace {

// Sets or clears an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied, as setenv may invalidate the pointer; none means the variable was unset.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Not copied, so the name must outlive the object.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ScreenSaverInhibitTest, WithoutASessionBusNothingIsHeldAndNothingWaits) {
    ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", nullptr);
    // Bus clients may look for a socket here without an address.
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", "/nonexistent");
    ScreenSaverInhibit inhibit;
    inhibit.Hold();
    EXPECT_FALSE(inhibit.Held());
    inhibit.Release();
    EXPECT_FALSE(inhibit.Held());
}

} // namespace
} // namespace zep
