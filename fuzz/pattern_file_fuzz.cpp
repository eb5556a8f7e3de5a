// Any bytes as a ".pat" file, read into each grid part of a style in turn, then edited as the grid
// editor does (every cell clicked and flipped, every tie toggled where allowed, at every meter's
// step count) and played by the grid writers over two chords.
#include "compose/bass/BassGenerator.h"
#include "compose/drums/DrumsMain.h"
#include "compose/grid/CustomGridPlayer.h"
#include "compose/shared/ComposeWorkspace.h"
#include "music/theory/ChordRecord.h"
#include "platform/fakes/QuietPlatform.h"
#include "style/CustomGrid.h"
#include "style/GridEditRules.h"
#include "style/GridServices.h"
#include "style/PatternFile.h"
#include "style/StyleTable.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::InstallQuietPlatform().Clear();
    std::span<const uint8_t> bytes(data, size);
    zep::StyleData& style = zep::CurrentStyle;
    zep::ResetStyleData(style);
    zep::Workspace.ClearChordList();
    zep::Workspace.AddChord(zep::MakeChordRecord(384, zep::ChordCode("CMPS")), 0);
    zep::Workspace.AddChord(zep::MakeChordRecord(192, zep::ChordCode("GMPs")), 7);

    for (int part = 0; part < zep::kGridParts; ++part) {
        zep::PatternFile pattern = zep::PatternFileOf(style.customGrid, part);
        if (!zep::ReadPatternImage(bytes, pattern))
            continue;
        zep::PutPatternFile(pattern, style.customGrid, part);
        for (int steps : {16, 12, 14, 9}) {
            zep::GridBlock layer = style.customGrid.blocks[zep::GridBlockIndex(part, 0)];
            for (int step = 0; step < steps; ++step) {
                const int struck = zep::StrikingGridStep(layer, steps, step);
                zep::FlipGridCell(layer, steps, step % zep::kGridRows, struck);
                if (!zep::GridTieRefused(layer, steps, step))
                    layer.tie[step] = layer.tie[step] == 1 ? 0 : 1;
            }
            zep::GridMode = part;
            zep::PropagateGridTies(steps);
        }
    }
    zep::PropagateAllGridTies(style.customGrid);
    for (int channel : {3, 7}) {
        zep::MidiTrackData harmony = zep::MidiTrackData::WithState(zep::kTrackStateNotes);
        zep::WriteCustomHarmony(channel, harmony);
    }
    zep::PartTrack bass(zep::kTrackStateNotes);
    zep::WriteBassCustomGrid(zep::kBassChannel, bass);
    return 0;
}
