#include "convert/OutputType.h"

namespace zep {

std::atomic<int32_t> OutputType{kOutputSmfGm};

bool IsMobileOutputType(int32_t type) {
    return (type >= 3 && type <= 9) || type == 11 || (type >= 13 && type <= 20) || type == 24;
}

bool IsSmfOutputType(int32_t type) {
    return type == kOutputSmfXg || type == kOutputSmfGs || type == kOutputSmfGm;
}

} // namespace zep
