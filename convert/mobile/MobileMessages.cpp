/*
 * Looks up a code in a table and shows the first matching text, or a given fallback when none
 * matches.
 */
#include "convert/mobile/MobileMessages.h"

#include "music/common/Messages.h"

namespace zep {

void ShowCodedMessage(std::span<const CodedText> table, int code, const char* other) {
    for (const CodedText& entry : table) {
        if (entry.code == code) {
            ShowMessage(entry.text);
            return;
        }
    }
    ShowMessage(other);
}

} // namespace zep
