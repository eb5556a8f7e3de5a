// A style's bass and grid settings as a style file may hold them, played by the bass kinds and the
// grid writers over a few chords. Layout: a chord count (1..8 from the byte), two bytes of length per
// chord, then meter, beat, key, scale code, Harmony(Main) type, bass kind and bass octave as bytes,
// then as much of the custom grid and the riff rhythm as the data holds.
#include "compose/bass/BassGenerator.h"
#include "compose/grid/CustomGridPlayer.h"
#include "compose/shared/ComposeWorkspace.h"
#include "music/common/Random.h"
#include "music/theory/ChordRecord.h"
#include "platform/fakes/QuietPlatform.h"
#include "style/GridServices.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Next() { return position_ < size_ ? data_[position_++] : 0; }
    size_t Take(void* out, size_t count) {
        size_t n = std::min(count, size_ - position_);
        if (n > 0)
            std::memcpy(out, data_ + position_, n);
        position_ += n;
        return n;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

constexpr const char* kCodes[] = {"CMPS", "AmPs", "GMPs", "F4Pd", "dMdd", "NoCd", "bmPs", "EMPd"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::InstallQuietPlatform().Clear();
    Bytes bytes(data, size);
    zep::ResetStyleData(zep::CurrentStyle);
    zep::Workspace.ClearChordList();
    int chords = 1 + bytes.Next() % 8;
    for (int i = 0; i < chords; ++i) {
        uint16_t length = static_cast<uint16_t>(bytes.Next() << 8 | bytes.Next());
        zep::Workspace.AddChord(zep::MakeChordRecord(length, zep::ChordCode(kCodes[i])), bytes.Next() % 12);
    }
    zep::StyleData& style = zep::CurrentStyle;
    style.meter = static_cast<int8_t>(bytes.Next());
    style.tripletFeel = bytes.Next() % 4;
    style.keyMode = static_cast<int8_t>(bytes.Next());
    style.scaleCode = bytes.Next() % 22;
    style.harmonyMainPattern = bytes.Next();
    style.bassKind = static_cast<int8_t>(bytes.Next());
    // Any shift, the far ones included.
    style.partOctave[zep::kBassChannel] = static_cast<int32_t>(bytes.Next() * 0x01010101u);
    bytes.Take(&style.customGrid, sizeof style.customGrid);
    bytes.Take(style.riffRhythm, sizeof style.riffRhythm);
    zep::SeedRandom(static_cast<uint32_t>(size));

    zep::PartTrack bass(zep::kTrackStateNotes);
    zep::BuildBassTrack(bass);
    zep::PropagateAllGridTies(style.customGrid);
    for (int channel : {3, 7}) {
        zep::MidiTrackData harmony = zep::MidiTrackData::WithState(zep::kTrackStateNotes);
        zep::WriteCustomHarmony(channel, harmony);
    }
    zep::Workspace.ClearChordList();
    return 0;
}
