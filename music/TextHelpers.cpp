#include "music/TextHelpers.h"

#include <cstring>
#include <initializer_list>

namespace zep {

int IsSc88bName(const char* text) {
    if (!text)
        return 0;
    for (const char* mark : {"SC88B", "88B", "SC-88 B", "SC-88B"}) {
        if (std::strstr(text, mark))
            return 1;
    }
    return 0;
}

} // namespace zep
