#pragma once

#include <span>

namespace zep {

// One line of a class's table of error codes and their texts.
struct CodedText {
    int code;
    const char* text;
};

// Shows the text of the code, or `other` when the table has none.
void ShowCodedMessage(std::span<const CodedText> table, int code, const char* other);

} // namespace zep
