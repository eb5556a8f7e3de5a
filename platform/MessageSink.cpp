/*
 * Prints a box under one lock shared by every sink object, so threads take turns.
 */
#include "platform/MessageSink.h"

#include <cstdio>
#include <mutex>

namespace zep {

int StderrMessageSink::Show(const MessageBoxRequest& request) {
    static std::mutex printing;
    std::lock_guard<std::mutex> lock(printing);
    std::fprintf(stderr, "ZEP: %s\n", request.text.c_str());
    return kBoxOk;
}

} // namespace zep
