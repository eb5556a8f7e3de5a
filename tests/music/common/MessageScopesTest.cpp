/*
 * Checks two scope objects that change how message boxes appear while they live: one drops
 * repeated texts, the other holds boxes back until it ends. Both may be nested, and only the end
 * of the outermost scope counts. The expected lists depend on the order in which the scopes are
 * destroyed.
 */
#include "music/common/MessageScopes.h"
#include "music/common/Messages.h"
#include "support/TestPlatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace zep {
namespace {

using ::testing::ElementsAre;

TEST(MessageScopesTest, OnceEachMessageShowsEachTextOnceUntilTheOutermostScopeEnds) {
    test::TestPlatform platform;
    {
        OnceEachMessage once;
        ShowMessage("A");
        {
            OnceEachMessage inner;
            ShowMessage("A");
            ShowMessage("B");
        }
        // The inner scope has ended, but the B it showed is still remembered by the outer one.
        ShowMessage("B");
        ShowNumberedError(1004);
        ShowNumberedError(1004);
        // Questions want their answer every time.
        platform.messages.ScriptAnswer(kBoxCancel);
        EXPECT_EQ(AskOkCancel("A"), kBoxCancel);
        EXPECT_EQ(AskOkCancel("A"), kBoxOk);
        // Another thread's boxes are its own.
        std::thread([] { ShowMessage("A"); }).join();
    }
    ShowMessage("A");
    // The last four A's are the two questions, the other thread's box and the one shown after the
    // scope.
    EXPECT_THAT(platform.messages.Texts(),
                ElementsAre("A", "B", "This Format is not supported!", "A", "A", "A", "A"));
}

TEST(MessageScopesTest, DeferredMessagesWaitForTheOutermostScopeToEnd) {
    test::TestPlatform platform;
    {
        DeferredMessages deferred;
        ShowMessage("first");
        {
            DeferredMessages inner;
            ShowErrorCode(0);
        }
        EXPECT_EQ(AskOkCancel("asked at once"), kBoxOk);
        EXPECT_THAT(platform.messages.Texts(), ElementsAre("asked at once"));
    }
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("asked at once", "first", "General Error"));
    // Shown when the deferral ends, a box still goes only once under a surrounding scope.
    platform.messages.Clear();
    {
        OnceEachMessage once;
        ShowMessage("again");
        // Declared second, this scope ends first, so its held box comes out while the outer scope
        // still remembers the text.
        DeferredMessages deferred;
        ShowMessage("again");
    }
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("again"));
}

} // namespace
} // namespace zep
