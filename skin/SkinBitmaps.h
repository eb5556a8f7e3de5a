#pragma once

#include <QPixmap>
#include <QRect>
#include <filesystem>
#include <span>

namespace zep {

// What a skin bitmap shows; the art is drawn from it at start-up.
enum class SkinFace {
    PanelBackground, // the main panel with its display window
    SmallBackground,
    TallBackground,
    PageBackground, // the large editor pages
    MixerBackground,
    SectionBar,
    Key,       // a button face with a caption on it
    ValueKey,  // a button face with a display window for a value
    ArrowLeft, // small stepping keys
    ArrowRight,
    NamePlate,  // an engraved label plate
    EditSquare, // the small edit key on a style slot
    PowerKey,
    TextPlate,    // a pale field under a line of text a dialog prints on its background
    DisplayPlate, // a small dark display window for a name lit on it
};

enum class SkinGlyph { None, Note, Chord, Drum, Bars, Knob, Play, Timer, Help };

struct SkinArtSpec {
    int id;
    int width;
    int height;
    SkinFace face;
    bool pressed;
    SkinGlyph glyph = SkinGlyph::None;
    QRect window = {}; // the value window of a ValueKey, in the bitmap's own pixels
    int stripRows = 0; // bottom rows of a panel key that lie on the label strip and show it
};

// The top of the names printed under the panel's bottom row of keys, and of the strip they stand on.
inline constexpr int kPanelLabelTop = 199;

// The program's own addition to the skin, under the Timer Set dialog's current time; a PNG of this
// id in the skin folder replaces it like any other.
inline constexpr int kTimePlateBitmap = 395;

// The table of every skin bitmap of the program, one row per id.
std::span<const SkinArtSpec> SkinArtTable();

// Draws every bitmap of the table; a file "<id>.png" in overrideFolder (when given) replaces the
// drawn art of that id. Call once on the UI thread after the QApplication exists.
void LoadSkinBitmaps(const std::filesystem::path& overrideFolder = {});
void DestroySkinBitmaps();

// The loaded bitmap of an id; an empty pixmap for an id that has none, which draws as nothing.
const QPixmap* SkinBitmap(int id);

// The value window the table gives a bitmap drawn as a ValueKey, in the bitmap's own pixels; empty
// for any other.
QRect SkinValueWindow(int id);

// The art of one row, as LoadSkinBitmaps draws it.
QPixmap DrawSkinArt(const SkinArtSpec& spec);

} // namespace zep
