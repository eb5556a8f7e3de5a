/*
 * Holds the skin's pixmaps in one map keyed by id, which LoadSkinBitmaps fills and SkinBitmap
 * reads by handing out pointers into it. Those pointers last until the map is cleared by a reload
 * or by DestroySkinBitmaps, so a caller must fetch them again afterwards.
 */
#include "skin/SkinBitmaps.h"

#include <QString>
#include <map>

namespace zep {

namespace {
std::map<int, QPixmap>& Loaded() {
    static std::map<int, QPixmap> bitmaps;
    return bitmaps;
}
} // namespace

void LoadSkinBitmaps(const std::filesystem::path& overrideFolder) {
    auto& bitmaps = Loaded();
    bitmaps.clear();
    for (const SkinArtSpec& spec : SkinArtTable()) {
        QPixmap art;
        if (!overrideFolder.empty()) {
            const auto file = overrideFolder / (std::to_string(spec.id) + ".png");
            // A file that does not load leaves the drawn art in place.
            art.load(QString::fromStdString(file.string()), "PNG");
        }
        bitmaps[spec.id] = art.isNull() ? DrawSkinArt(spec) : art;
    }
}

void DestroySkinBitmaps() {
    Loaded().clear();
}

const QPixmap* SkinBitmap(int id) {
    static const QPixmap kNone;
    const auto& bitmaps = Loaded();
    const auto it = bitmaps.find(id);
    return it == bitmaps.end() ? &kNone : &it->second;
}

// The first row with the id decides; its window is ignored unless its face is ValueKey.
QRect SkinValueWindow(int id) {
    for (const SkinArtSpec& spec : SkinArtTable())
        if (spec.id == id)
            return spec.face == SkinFace::ValueKey ? spec.window : QRect();
    return {};
}

} // namespace zep
