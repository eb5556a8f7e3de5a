// What every harness sets up once, before its first input, as the program does at start-up.
#include "compose/run/ComposerHooks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zep::InstallComposerHooks();
    return 0;
}
