#pragma once

#include <optional>
#include <string>

namespace zep::test {

// Sets an environment variable for the lifetime of the object (unsets it for an empty value).
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    void Set(const std::string& value);

private:
    const char* name_;
    std::optional<std::string> was_;
};

} // namespace zep::test
