/*
 * Per-thread counters and lists decide whether an OK box is shown now, queued or dropped. The
 * scope objects only adjust this state, and the message functions consult it for each box.
 */
#include "music/common/MessageScopes.h"

#include "platform/MessageSink.h"
#include "platform/Platform.h"

#include <set>
#include <string>
#include <vector>

namespace zep {

namespace {

struct Scopes {
    int onceDepth = 0;
    long asked = 0;
    std::set<std::string> shown;
    int deferDepth = 0;
    std::vector<MessageBoxRequest> waiting;
    int noWaitDepth = 0;
};

thread_local Scopes scopes;

} // namespace

OnceEachMessage::OnceEachMessage() : askedAtStart_(scopes.asked) {
    ++scopes.onceDepth;
}

bool OnceEachMessage::AnyAsked() const {
    return scopes.asked > askedAtStart_;
}

OnceEachMessage::~OnceEachMessage() {
    if (--scopes.onceDepth == 0)
        scopes.shown.clear();
}

DeferredMessages::DeferredMessages() {
    ++scopes.deferDepth;
}

DeferredMessages::~DeferredMessages() {
    // Only the outermost scope flushes. The depth is already 0 here, so TakenByMessageScope cannot
    // queue a request again, but an enclosing OnceEachMessage still drops repeated texts.
    if (--scopes.deferDepth > 0)
        return;
    std::vector<MessageBoxRequest> waiting;
    waiting.swap(scopes.waiting);
    for (const MessageBoxRequest& request : waiting) {
        if (!TakenByMessageScope(request))
            CurrentPlatform().messages->Show(request);
    }
}

NoWaitMessages::NoWaitMessages() {
    ++scopes.noWaitDepth;
}

NoWaitMessages::~NoWaitMessages() {
    --scopes.noWaitDepth;
}

void MarkByMessageScope(MessageBoxRequest& request) {
    if (scopes.noWaitDepth > 0 && request.buttons == BoxButtons::Ok)
        request.holdsCaller = false;
}

bool TakenByMessageScope(const MessageBoxRequest& request) {
    if (request.buttons != BoxButtons::Ok)
        return false;
    if (scopes.onceDepth > 0)
        ++scopes.asked;
    if (scopes.deferDepth > 0) {
        // Queued before the repeat check, so a text enters the shown set only when its box is
        // really due.
        scopes.waiting.push_back(request);
        return true;
    }
    return scopes.onceDepth > 0 && !scopes.shown.insert(request.text).second;
}

} // namespace zep
