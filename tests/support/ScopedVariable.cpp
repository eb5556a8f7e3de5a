/*
 * Remembers the variable's value on construction and puts it back on destruction; the name is kept
 * as a pointer, so its text must outlive the object.
 */
#include "support/ScopedVariable.h"

#include <cstdlib>

namespace zep::test {

ScopedVariable::ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* was = std::getenv(name))
        was_ = was;
    Set(value);
}

ScopedVariable::~ScopedVariable() {
    Set(was_.value_or(""));
}

void ScopedVariable::Set(const std::string& value) {
    if (value.empty())
        ::unsetenv(name_);
    else
        ::setenv(name_, value.c_str(), 1);
}

} // namespace zep::test
