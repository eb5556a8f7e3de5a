/*
 * Defines the shared scale string, which starts as C major.
 */
#include "music/ScaleString.h"

namespace zep {

ScaleString GlobalScaleString{kCMajorScale};

} // namespace zep
