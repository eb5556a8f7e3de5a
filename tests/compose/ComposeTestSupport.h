/*
 * Gives composer tests a known starting point and short ways to vary it. SetUp puts a plain style,
 * an empty workspace, empty knowledge buffers and a fixed seed into the globals that the composer
 * reads, so a test changes only what it is about. A test then picks a style kind, writes its own
 * knowledge files or switches to the built ones, runs the composer and looks at the codes of the
 * boxes shown.
 */
#pragma once

#include "compose/chords/KnowledgeFiles.h"
#include "compose/shared/ComposeWorkspace.h"
#include "music/common/Random.h"
#include "style/StyleData.h"
#include "style/StyleTable.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zep::test {

// Kinds of style the composer is exercised with.
enum class StyleKind { Major, Minor, Blues, ThreeFour, SevenEight };

inline const char* StyleKindName(StyleKind kind) {
    switch (kind) {
    case StyleKind::Major:
        return "major";
    case StyleKind::Minor:
        return "minor";
    case StyleKind::Blues:
        return "blues";
    case StyleKind::ThreeFour:
        return "3/4";
    case StyleKind::SevenEight:
        return "7/8";
    }
    return "?";
}

// Recording boxes and a scratch program folder, a reset current style and a fixed seed. Tests that
// want the shipped knowledge files point the program folder at the build folder, where the build
// lays them.
class ComposeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto style = std::make_unique<StyleData>();
        ResetStyleData(*style);
        style->SetStyleName("Test");
        style->chordStyle = 2;
        SetCurrentStyle(*style);
        Workspace.Reset();
        Workspace.ClearChordList();
        Knowledge = KnowledgeBuffers();
        SeedRandom(1);
    }

    // The boxes, clock and dialogs stay those of `platform`, so Codes and CountOf still see what
    // is shown after the switch. WriteProgramFile goes on writing to the scratch folder, which is
    // then no longer the program folder.
    void UseShippedFiles() {
        shipped_ = std::make_unique<ScopedPlatform>(
            Platform{&platform.messages, &platform.clock, &platform.dialogs, ZEP_BUILD_DIR});
    }

    // Makes the current style one of the kinds, with the knowledge names its key asks for.
    static void MakeStyleCurrent(StyleKind kind, int chordStyle = 2, int tuneBars = 40) {
        auto style = std::make_unique<StyleData>();
        ResetStyleData(*style);
        style->SetStyleName(StyleKindName(kind));
        style->chordStyle = chordStyle;
        style->tuneBars = tuneBars;
        // Blues replaces the caller's chordStyle with 6. Major, 3/4 and 7/8 keep the knowledge
        // names that the reset gave.
        switch (kind) {
        case StyleKind::Major:
            break;
        case StyleKind::Minor:
            style->keyMode = 2;
            style->SetPatternFileName("PATTERN.DB2");
            style->SetResolutFileName("RESOLUT.DB2");
            break;
        case StyleKind::Blues:
            style->chordStyle = 6;
            style->scaleCode = 6;
            style->SetPatternFileName("PATTERN.DBB");
            style->SetResolutFileName("RESOLUT.DBB");
            break;
        case StyleKind::ThreeFour:
            style->meter = 1;
            break;
        case StyleKind::SevenEight:
            style->meter = 2;
            break;
        }
        SetCurrentStyle(*style);
    }

    void WriteProgramFile(const std::string& name, std::string_view bytes) {
        // Binary mode keeps line ends as given, and the length comes from the view, so zero bytes
        // are written too.
        std::ofstream out(platform.folder / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const MessageBoxRequest& box : platform.messages.Shown())
            codes.push_back(box.code);
        return codes;
    }

    int CountOf(int code) const {
        int count = 0;
        for (int shown : Codes())
            count += shown == code;
        return count;
    }

    TestPlatform platform;

private:
    // Declared after `platform`, so it is destroyed first, while the boxes and clock it points to
    // still exist.
    std::unique_ptr<ScopedPlatform> shipped_;
};

inline KnowledgeText MakeText(std::string_view bytes) {
    KnowledgeText text;
    text.Assign(bytes);
    return text;
}

} // namespace zep::test
