/*
 * Turns file dialog filter text both ways: a bar-separated filter into the entries a dialog lists,
 * and a chosen entry into its extension.
 */
#include "app/QtFileDialogs.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

// A description with no pattern after it gives no entry, so "unfinished|" yields an empty list, as
// "" does.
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

// A name typed without an extension takes the chosen type's, as the desktop dialogs do.
TEST(QtFileDialogsTest, TheChosenEntryGivesTheExtension) {
    // The first pattern decides, so "(*.mid *.smf)" gives mid.
    const std::pair<const char*, const char*> cases[] = {
        {"DOCOMO 16 Voice files (*.mld)", "mld"},
        {"both (*.mid *.smf)", "mid"},
        {"all files (*.*)", ""},
        {"no pattern", ""},
        {"", ""},
    };
    for (const auto& [entry, suffix] : cases)
        EXPECT_EQ(QtFilterSuffix(entry), QString(suffix)) << entry;
}

} // namespace
} // namespace zep
