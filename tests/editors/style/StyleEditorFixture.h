#pragma once

#include "music/common/AppFlags.h"
#include "skin/SkinBitmaps.h"
#include "style/StyleSelection.h"
#include "style/StyleTable.h"
#include "style/builtin/BuiltinStyles.h"
#include "tests/app/SettingsFixture.h"
#include "tests/editors/ScriptedOpeners.h"

#include <memory>
#include <vector>

namespace zep::test {

// Puts back the style table, the current style and the group page the editors write.
class StyleTableGuard {
public:
    StyleTableGuard()
        : table_(std::begin(StyleTable), std::end(StyleTable)),
          current_(std::make_unique<StyleData>(CurrentStyle)), page_(SelectionGroupPage) {}
    ~StyleTableGuard() {
        std::copy(table_.begin(), table_.end(), std::begin(StyleTable));
        CurrentStyle = *current_;
        SelectionGroupPage = page_;
    }
    StyleTableGuard(const StyleTableGuard&) = delete;
    StyleTableGuard& operator=(const StyleTableGuard&) = delete;

private:
    std::vector<StyleData> table_;
    std::unique_ptr<StyleData> current_;
    int32_t page_;
};

// The built-in style table, cleared selections in Compose mode on the first group, the skin, and
// openers that answer from a script.
class StyleEditorFixture : public SettingsFixture {
protected:
    static void SetUpTestSuite() {
        LoadSkinBitmaps();
        InitStyleTable();
    }
    StyleEditorFixture() : savedMode_(AppMode.load()) {
        AppMode = kModeCompose;
        SelectionGroupPage = 0;
    }
    ~StyleEditorFixture() override { AppMode = savedMode_; }

    StyleTableGuard tableGuard;
    ScriptedOpeners openers;

private:
    int32_t savedMode_;
};

} // namespace zep::test
