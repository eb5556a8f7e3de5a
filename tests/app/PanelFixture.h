#pragma once

#include "app/CommandLine.h"
#include "app/MainPanelDialog.h"
#include "convert/OutputType.h"
#include "convert/PreviewOutputFile.h"
#include "music/common/AppFlags.h"
#include "music/common/ProgressStars.h"
#include "skin/SkinBitmaps.h"
#include "tests/app/SettingsFixture.h"
#include "tests/skin/SkinTestSupport.h"

#include <QCoreApplication>
#include <functional>
#include <string>

namespace zep::test {

// A first-run program folder with the shipped defaults, the shared flags at rest, and the skin.
class PanelFixture : public SettingsFixture {
protected:
    static void SetUpTestSuite() { LoadSkinBitmaps(); }
    PanelFixture() {
        ResetStyleSelections();
        SetFixedText(AppSettings.OutputFolder, Folder());
        SetFixedText(AppSettings.WorkFolder, Folder());
        ResetFlags();
    }
    ~PanelFixture() override {
        if (PlayingFlag.load() == 1)
            StopOutputPreview(OutputType.load());
        ResetFlags();
        CommandLineArgs.clear();
    }
    static void ResetFlags() {
        AppMode = kModeCompose;
        BatchRunFlag = 0;
        BatchTuneCount = 0;
        ComposingFlag = 0;
        PlayingFlag = 0;
        StopRequestFlag = 0;
        ProgramEndFlag = 0;
        PanelStopPending = 0;
        OutputType = kOutputSmfGm;
        ClearProgressStars();
    }

    // Pumps the events until the condition holds or the real seconds have passed.
    static bool WaitUntil(const std::function<bool()>& condition, int seconds = 20) {
        for (int i = 0; i < seconds * 100 && !condition(); ++i) {
            QCoreApplication::processEvents();
            QTest::qSleep(10);
        }
        QCoreApplication::processEvents();
        return condition();
    }

    std::string LastText() const {
        auto texts = platform.messages.Texts();
        return texts.empty() ? "" : texts.back();
    }

    // Points on the keys; the Mode, Convert/Edit and Play keys act on the mouse-up, which a click has.
    static constexpr QPoint kCompose{230, 180}, kPlay{160, 180}, kNext{340, 180}, kPrevious{120, 180},
        kMode{40, 100}, kPower{40, 170}, kConvert{300, 180}, kStyle{40, 130}, kHelp{340, 45};
};

} // namespace zep::test
