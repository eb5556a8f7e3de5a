/*
 * Defines the program-wide scale and starts it as C major.
 */
#include "music/theory/ScaleString.h"

namespace zep {

ScaleString GlobalScaleString{kCMajorScale};

} // namespace zep
