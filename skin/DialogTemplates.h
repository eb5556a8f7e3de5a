#pragma once

#include <span>

namespace zep {

// Static is a skin placeholder; Label shows its caption as text; TextEdit holds lines; ListBox lists lines to choose.
enum class ControlKind {
    Static,
    ComboBox,
    SpinEdit,
    CheckBox,
    LineEdit,
    Label,
    PushButton,
    VScrollBar,
    Slider,
    TextEdit,
    ListBox,
};

// One control of a dialog template; the rectangle is in client pixels.
struct TemplateControl {
    int id;
    ControlKind kind;
    int x, y, width, height;
    const char* caption;
};

// The first control of the list lies on top of the ones after it.
struct DialogTemplate {
    int id;
    const char* caption;
    int width, height;
    std::span<const TemplateControl> controls;
};

// The templates of the tune structure dialogs, the style operations, the style wizard and the mixer.
std::span<const DialogTemplate> StyleToolTemplates();

// The template of an id, or null when the program has none.
const DialogTemplate* FindDialogTemplate(int id);

} // namespace zep
