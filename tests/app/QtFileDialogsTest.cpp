#include "app/QtFileDialogs.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

TEST(QtFileDialogsTest, FiltersBecomeTheDesktopsEntries) {
    const struct {
        const char* filter;
        QStringList entries;
    } cases[] = {
        {"midi files|*.mid|", {"midi files (*.mid)"}},
        {"SMF files|*.mid|MFi files|*.mld|", {"SMF files (*.mid)", "MFi files (*.mld)"}},
        {"both|*.mid;*.smf|", {"both (*.mid *.smf)"}},
        {"", {}},
        {"unfinished|", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtFilterEntries(c.filter), c.entries) << c.filter;
}

} // namespace
} // namespace zep
