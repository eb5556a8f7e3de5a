#pragma once

#include "music/common/Random.h"

namespace zep {

// The composer's chances, each one draw of RandomBetween.

// 1 in n: RandomBetween(1, n) gives 1.
inline bool OneIn(int n) {
    return RandomBetween(1, n) == 1;
}

// 2 in 3: RandomBetween(1, 3) gives 1 or 2.
inline bool TwoInThree() {
    return RandomBetween(1, 3) <= 2;
}

// +1 or -1, even chance.
inline int RandomDirection() {
    return OneIn(2) ? 1 : -1;
}

// The first or the second value, even chance.
inline int EitherOf(int first, int second) {
    return OneIn(2) ? first : second;
}

} // namespace zep
