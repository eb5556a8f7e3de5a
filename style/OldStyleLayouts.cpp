/*
 * Loads style files of four earlier lengths into today's StyleData. A reader copies the file into
 * a LayoutImage, moves fields from fixed byte offsets to their present places and then stamps the
 * current format version. The 21488 and 13104 byte layouts share their head and tail code, while
 * 13104 and 8964 share the old grid conversion. The shortest layout also goes through repairs
 * chosen by its own version number. Fields a layout does not supply keep what the caller's style
 * held, so the caller decides their defaults.
 */
#include "style/OldStyleLayouts.h"

#include "music/common/ByteReader.h"
#include "music/common/Messages.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zep {

namespace {

constexpr int32_t kOldVoiceOff = 255;
// The old file's block size is taken from today's GridBlock, so a change to that struct would
// shift the offsets read from old tables.
constexpr size_t kOldBlockBytes = sizeof(GridBlock);
// Second-layer blocks in the old table hold cells and ties but no row assignments, which makes
// them shorter than first-layer ones.
constexpr size_t kOldSecondLayerBlockBytes = sizeof(GridBlock::cells) + sizeof(GridBlock::tie);
// The parts of the envelope bytes, and of the chorus and reverb bytes, in the old layouts' order.
constexpr std::initializer_list<int> kEnvelopeParts = {kPartHarmonyMain, kPartBass,     kPartMelody,
                                                       kPartObligato,    kPartDrumsSub, kPartDrumsMain};
// Chorus and reverb have a byte for eight parts, where the envelope lists have six, and the two
// orders differ from each other.
constexpr std::initializer_list<int> kChorusParts = {kPartHarmonyMain, kPartMelody,   kPartSecondVoice,
                                                     kPartHarmonySub,  kPartBass,     kPartObligato,
                                                     kPartDrumsSub,    kPartDrumsMain};
constexpr std::initializer_list<int> kReverbParts = {kPartHarmonyMain, kPartSecondVoice, kPartHarmonySub,
                                                     kPartMelody,      kPartBass,        kPartObligato,
                                                     kPartDrumsSub,    kPartDrumsMain};

// Layout B's fields from the chord length on stand this much lower in layout C.
constexpr size_t kLayoutCShift = 8368;

// The old notes were stored an octave up; the word wraps as the old program's did.
int32_t OldNote(int32_t stored) {
    // Subtracting as unsigned avoids signed overflow, which would be undefined. A stored 72
    // becomes 60.
    return static_cast<int32_t>(static_cast<uint32_t>(stored) - 12u);
}

// A file image padded with zeros to its layout's length; every read goes through the bounds-checked
// reader, so an offset of ours that overran would read zeros rather than memory.
class LayoutImage {
public:
    // Bytes past the layout's length are ignored and a short file reads as zeros at its end, so
    // the readers need no length checks of their own.
    LayoutImage(std::span<const uint8_t> file, size_t layoutBytes) : bytes_(layoutBytes, 0) {
        std::copy_n(file.begin(), std::min(file.size(), layoutBytes), bytes_.begin());
    }

    int32_t I32(size_t offset) const {
        // A fresh reader for each value makes reads independent of one another, so fields can be
        // fetched in any order.
        ByteReader reader = At(offset);
        return static_cast<int32_t>(reader.u32le());
    }
    uint8_t U8(size_t offset) const {
        ByteReader reader = At(offset);
        return reader.u8();
    }
    // Copies raw bytes without converting them. Words copied this way are right only where memory
    // order matches the file's little-endian order, and the target must be plain data.
    void Bytes(size_t offset, void* out, size_t count) const {
        ByteReader reader = At(offset);
        reader.bytes(std::span<uint8_t>(static_cast<uint8_t*>(out), count));
    }
    template <size_t N> void Ints(size_t offset, int32_t (&out)[N]) const {
        // Unlike Bytes, this assembles the words from little-endian bytes one at a time.
        for (size_t i = 0; i < N; ++i)
            out[i] = I32(offset + 4 * i);
    }
    std::span<const uint8_t> Span(size_t offset, size_t count) const {
        // Needs offset plus count to lie within the layout, since subspan does not clamp. The view
        // points into this image and must not outlive it.
        return std::span<const uint8_t>(bytes_).subspan(offset, count);
    }

private:
    ByteReader At(size_t offset) const {
        ByteReader reader(bytes_);
        reader.seek(offset);
        return reader;
    }

    // The image owns its copy, so the file buffer is not needed after construction.
    std::vector<uint8_t> bytes_;
};

using MixerByte = uint8_t MixerRecord::*;

// Bytes at offset, one per part in the given order, into one mixer field.
void MixerBytes(StyleData& style, const LayoutImage& image, size_t offset, MixerByte field,
                std::initializer_list<int> parts) {
    // The offset moves one byte per part, so the order of a list is part of the file format:
    // swapping two entries would swap the settings of those parts.
    for (int part : parts)
        style.partMixer[part].*field = image.U8(offset++);
}

void SetMixer(StyleData& style, MixerByte field, std::initializer_list<int> parts, uint8_t value) {
    for (int part : parts)
        style.partMixer[part].*field = value;
}

// The fields of layout B from the chord length on, at offset shifted down by shift.
void ReadLayoutBTail(StyleData& style, const LayoutImage& image, size_t shift) {
    // Offsets are written as they stand in layout B. With the 13104 byte layout's shift of 8368,
    // the chord length at 0x437C is read from 0x22CC.
    auto at = [shift](size_t offset) { return offset - shift; };
    style.chordLength = image.I32(at(0x437C));
    style.patternLength = image.I32(at(0x4380));
    image.Ints(at(0x4384), style.spareTable);
    style.spareWord2 = image.I32(at(0x43B0));
    // Nine words follow one another in the file in this order, from 0x43B4 up to the mixer bytes
    // at 0x43D8.
    int32_t* const kinds[] = {&style.obligatoKind,  &style.harmonyMainPattern, &style.chordStyle,
                              &style.rhythmPattern, &style.harmonySubPattern,  &style.bassKind,
                              &style.subDrumKind,   &style.randomKind,         &style.spareFlag};
    size_t offset = at(0x43B4);
    for (int32_t* word : kinds) {
        *word = image.I32(offset);
        offset += 4;
    }
    // The head has no brightness, envelope or delay bytes for the sub harmony, so its six values
    // come from here.
    MixerRecord& harmonySub = style.partMixer[kPartHarmonySub];
    size_t mixer = at(0x43D8);
    for (uint8_t* field : {&harmonySub.brightness, &harmonySub.attack, &harmonySub.decay, &harmonySub.release,
                           &harmonySub.resonance, &harmonySub.delay})
        *field = image.U8(mixer++);
    image.Bytes(at(0x43DE), style.chordList, sizeof(style.chordList));
}

// Layout B up to its grid.
void ReadLayoutBHead(StyleData& style, const LayoutImage& image) {
    size_t offset = 0;
    // Main drums come before sub drums among the voices but after them among the volumes below, so
    // the two lists cannot be merged.
    for (int part : {kPartMelody, kPartObligato, kPartHarmonyMain, kPartHarmonySub, kPartBass, kPartDrumsMain,
                     kPartDrumsSub, kPartEnvironment}) {
        style.partVoice[part] = image.I32(offset);
        offset += 4;
    }
    MixerBytes(style, image, 0x20, &MixerRecord::volume,
               {kPartMelody, kPartSecondVoice, kPartObligato, kPartHarmonyMain, kPartHarmonySub, kPartBass,
                kPartDrumsSub, kPartDrumsMain});
    MixerBytes(style, image, 0x28, &MixerRecord::chorus, kChorusParts);
    MixerBytes(style, image, 0x30, &MixerRecord::reverb, kReverbParts);
    MixerBytes(style, image, 0x38, &MixerRecord::brightness,
               {kPartObligato, kPartMelody, kPartBass, kPartHarmonyMain, kPartDrumsMain, kPartDrumsSub});
    MixerBytes(style, image, 0x3E, &MixerRecord::attack, kEnvelopeParts);
    MixerBytes(style, image, 0x44, &MixerRecord::decay, kEnvelopeParts);
    MixerBytes(style, image, 0x4A, &MixerRecord::release, kEnvelopeParts);
    MixerBytes(style, image, 0x50, &MixerRecord::resonance, kEnvelopeParts);
    MixerBytes(style, image, 0x56, &MixerRecord::delay,
               {kPartMelody, kPartHarmonyMain, kPartBass, kPartObligato, kPartDrumsSub, kPartDrumsMain});
    // The environment's delay stands apart from the list above, with byte 0x5C skipped between
    // them.
    style.partMixer[kPartEnvironment].delay = image.U8(0x5D);
    style.partMixer[kPartMelody].panpot = image.U8(0x5E);
    style.spareWord1 = image.I32(0x64);
    image.Bytes(0x68, style.styleName, sizeof(style.styleName));
    style.tuneBars = image.I32(0x7C);
    image.Bytes(0x80, style.savedName, sizeof(style.savedName));
    image.Bytes(0x94, style.spareText, sizeof(style.spareText));
    image.Bytes(0xA8, style.description, sizeof(style.description));
    style.meter = image.I32(0x1A8);
    style.tempo = image.I32(0x1AC);
    style.keyMode = image.I32(0x1B0);
    style.scaleCode = image.I32(0x1B4);
    // This layout has a single set of note settings, which goes to the melody; the other parts'
    // settings stay as the caller left them.
    PartParams& melody = style.partParams[kPartMelody];
    melody.dissonance = image.I32(0x1B8);
    melody.noteLengthMode = image.I32(0x1BC);
    melody.syncopation = image.I32(0x1C0);
    style.tripletFeel = image.I32(0x1C4);
    melody.ornament = image.I32(0x1C8);
    melody.voicing = image.I32(0x1CC);
    melody.restRate = image.I32(0x1D0);
    // Both note limits move down an octave together, which keeps the range between them unchanged.
    melody.highestNote = OldNote(image.I32(0x1D4));
    melody.lowestNote = OldNote(image.I32(0x1D8));
    melody.algorithm = image.I32(0x1DC);
    style.adjustToScale = image.I32(0x1E0);
    style.progressionMethod = image.I32(0x1E4);
    style.enableTranspose = image.I32(0x1E8);
    melody.tension = image.I32(0x1EC);
    size_t octave = 0x1F0;
    for (int part : {kPartMelody, kPartHarmonyMain, kPartHarmonySub, kPartBass}) {
        style.partOctave[part] = image.I32(octave);
        octave += 4;
    }
    style.fixBass = image.I32(0x200);
    image.Bytes(0x204, style.riffRhythm, sizeof(style.riffRhythm));
    style.onChord = image.I32(0x264);
    image.Bytes(0x268, style.scaleString, sizeof(style.scaleString));
    image.Ints(0x27C, style.melodyChecks);
    image.Ints(0x28C, style.melodyTable[0]);
    image.Ints(0x2AC, style.melodyTable[1]);
    image.Bytes(0x2CC, style.patternFileName, sizeof(style.patternFileName));
    image.Bytes(0x34C, style.resolutFileName, sizeof(style.resolutFileName));
}

void ConvertOldTableAt(StyleData& style, const LayoutImage& image, size_t offset) {
    ConvertOldPartPatternTable(style.customGrid,
                               image.Span(offset, kOldPatternTableBytes).first<kOldPatternTableBytes>());
}

// Applied to the voices of the 8964 byte layout, where 255 means off; other values pass through.
int32_t OldVoice(int32_t stored) {
    return stored == kOldVoiceOff ? kVoiceOff : stored;
}

void ReadLayoutD(StyleData& style, const LayoutImage& image) {
    style.spareWord1 = image.I32(0x00);
    style.scaleCode = image.I32(0x04);
    style.keyMode = image.I32(0x08);
    style.rhythmPattern = image.I32(0x0C);
    style.harmonyMainPattern = image.I32(0x10);
    style.obligatoKind = image.I32(0x14);
    size_t offset = 0x18;
    for (int part : {kPartMelody, kPartHarmonyMain, kPartObligato, kPartBass, kPartDrumsSub, kPartDrumsMain,
                     kPartHarmonySub}) {
        style.partVoice[part] = OldVoice(image.I32(offset));
        offset += 4;
    }
    style.chordStyle = image.I32(0x34);
    style.bassKind = image.I32(0x38);
    style.tempo = image.I32(0x3C);
    PartParams& melody = style.partParams[kPartMelody];
    melody.dissonance = image.I32(0x40);
    melody.noteLengthMode = image.I32(0x44);
    // Syncopation is a single byte here, unlike the words around it, so reading a word would take
    // in the three bytes that follow.
    melody.syncopation = image.U8(0x48);
    style.tripletFeel = image.I32(0x4C);
    melody.ornament = image.I32(0x50);
    melody.voicing = image.I32(0x54);
    // One stored volume serves both harmony parts.
    style.partMixer[kPartHarmonyMain].volume = image.U8(0x58);
    style.partMixer[kPartHarmonySub].volume = image.U8(0x58);
    style.partMixer[kPartSecondVoice].volume = image.U8(0x59);
    MixerBytes(style, image, 0x5B, &MixerRecord::volume,
               {kPartMelody, kPartBass, kPartObligato, kPartDrumsSub, kPartDrumsMain});
    MixerBytes(style, image, 0x60, &MixerRecord::chorus, kChorusParts);
    MixerBytes(style, image, 0x68, &MixerRecord::reverb, kReverbParts);
    melody.restRate = image.I32(0x70);
    melody.highestNote = OldNote(image.I32(0x74));
    melody.lowestNote = OldNote(image.I32(0x78));
    style.harmonySubPattern = image.I32(0x7C);
    style.partVoice[kPartEnvironment] = OldVoice(image.I32(0x94));
    MixerBytes(style, image, 0x98, &MixerRecord::brightness,
               {kPartObligato, kPartMelody, kPartBass, kPartHarmonyMain});
    MixerBytes(style, image, 0x9C, &MixerRecord::delay, {kPartMelody, kPartHarmonyMain});
    style.meter = image.I32(0xA0);
    melody.algorithm = image.I32(0xA8);
    style.partOctave[kPartMelody] = image.I32(0xAC);
    style.tuneBars = image.I32(0xB0);
    // The layout has one name field, which fills both the style name and the saved name.
    image.Bytes(0xB4, style.styleName, sizeof(style.styleName));
    image.Bytes(0xB4, style.savedName, sizeof(style.savedName));
    image.Bytes(0xC8, style.spareText, sizeof(style.spareText));
    style.partMixer[kPartMelody].panpot = image.U8(0xDD);
    style.adjustToScale = image.I32(0xE0);
    style.progressionMethod = image.I32(0xE4);
    style.enableTranspose = image.I32(0xE8);
    melody.tension = image.I32(0xEC);
    style.partOctave[kPartHarmonyMain] = image.I32(0xF0);
    style.fixBass = image.I32(0xF4);
    MixerBytes(style, image, 0xF8, &MixerRecord::attack, kEnvelopeParts);
    MixerBytes(style, image, 0xFE, &MixerRecord::decay, kEnvelopeParts);
    MixerBytes(style, image, 0x104, &MixerRecord::release, kEnvelopeParts);
    MixerBytes(style, image, 0x10A, &MixerRecord::resonance, kEnvelopeParts);
    image.Bytes(0x110, style.riffRhythm, sizeof(style.riffRhythm));
    style.onChord = image.U8(0x170);
    image.Bytes(0x171, style.scaleString, sizeof(style.scaleString));
    // The last two flags are crossed: the byte at 0x184 goes to index 3 and the one at 0x185 to
    // index 2.
    style.melodyChecks[0] = image.U8(0x182);
    style.melodyChecks[1] = image.U8(0x183);
    style.melodyChecks[3] = image.U8(0x184);
    style.melodyChecks[2] = image.U8(0x185);
    image.Ints(0x188, style.melodyTable[0]);
    image.Ints(0x1A8, style.melodyTable[1]);
    image.Bytes(0x1C8, style.patternFileName, sizeof(style.patternFileName));
    image.Bytes(0x248, style.resolutFileName, sizeof(style.resolutFileName));
    // Runs before the repairs, which may reset the grid again for versions below 50.
    ConvertOldTableAt(style, image, 0x2C8);
    style.subDrumKind = image.I32(0x21C8);
    style.chordLength = image.I32(0x21CC);
    style.patternLength = image.I32(0x21D0);
    image.Ints(0x21D4, style.spareTable);
    style.spareWord2 = image.I32(0x2200);
    image.Bytes(0x2204, style.description, sizeof(style.description));
}

// The fixed values and the repairs by the file's own version v.
void RepairLayoutD(StyleData& style, int32_t v) {
    // The layout stores no drum brightness, and delay for the melody and main harmony alone, so
    // the remaining parts get fixed values whatever the version.
    SetMixer(style, &MixerRecord::brightness, {kPartDrumsMain, kPartDrumsSub}, 64);
    SetMixer(style, &MixerRecord::delay,
             {kPartBass, kPartObligato, kPartDrumsSub, kPartDrumsMain, kPartHarmonySub, kPartEnvironment},
             64);
    style.partOctave[kPartHarmonySub] = 0;
    style.partOctave[kPartBass] = 0;
    style.randomKind = 0;
    style.spareFlag = 1;
    // Copies the name just read, so this step depends on ReadLayoutD having run first.
    if (v <= 2)
        std::memcpy(style.spareText, style.styleName, sizeof(style.spareText));
    // Version 2 takes this branch alone and skips the changes for versions below 31, though the
    // later thresholds still apply to it.
    if (v == 2) {
        style.partMixer[kPartMelody].panpot = 64;
    } else if (v < 31) {
        // Kind 2 is turned into kind 3 with the obligato voice off and the melody octave at 1; any
        // other kind puts that octave at 0.
        if (style.obligatoKind == 2) {
            style.obligatoKind = 3;
            style.partVoice[kPartObligato] = kVoiceOff;
            style.partOctave[kPartMelody] = 1;
        } else {
            style.partOctave[kPartMelody] = 0;
        }
        style.tuneBars = 40;
        // Version 1 keeps the environment voice, brightness and delays it read, while version 20,
        // for example, has them replaced.
        if (v != 1) {
            style.partVoice[kPartEnvironment] = kVoiceOff;
            SetMixer(style, &MixerRecord::brightness,
                     {kPartObligato, kPartMelody, kPartBass, kPartHarmonyMain}, 64);
            SetMixer(style, &MixerRecord::delay, {kPartMelody, kPartHarmonyMain}, 0);
        }
    }
    // Tested for all versions: progression method 8 becomes chord style 3 with method 0.
    if (style.progressionMethod == 8) {
        style.chordStyle = 3;
        style.progressionMethod = 0;
    }
    // From here the thresholds add up rather than exclude one another. Version 40 skips the first
    // two but goes through those for 41, 50 and 63.
    if (v < 35) {
        for (MixerByte field :
             {&MixerRecord::attack, &MixerRecord::decay, &MixerRecord::release, &MixerRecord::resonance})
            SetMixer(style, field,
                     {kPartHarmonyMain, kPartBass, kPartMelody, kPartObligato, kPartDrumsSub, kPartDrumsMain},
                     64);
        style.enableTranspose = 0;
        style.partParams[kPartMelody].tension = 0;
    }
    if (v < 39)
        style.partOctave[kPartHarmonyMain] = 0;
    if (v < 41)
        std::fill(std::begin(style.riffRhythm), std::end(style.riffRhythm), int8_t{0});
    if (v < 50) {
        std::fill(std::begin(style.melodyChecks), std::end(style.melodyChecks), 1);
        // Drops the grid converted a moment ago, so the cells stored in such a file have no
        // effect.
        ResetCustomPatternGrid(style.customGrid, 0, sizeof(CustomPatternGrid));
        // The file names follow the key mode read from the file, so that field must be in place
        // before this point.
        bool minor = style.keyMode == 2;
        style.SetPatternFileName(minor ? "PATTERN.DB2" : "PATTERN.DB");
        style.SetResolutFileName(minor ? "RESOLUT.DB2" : "RESOLUT.DB");
        SetDefaultMelodyTable(style);
    }
    if (v < 63) {
        style.subDrumKind = 0;
        style.chordLength = 0;
        style.patternLength = 0;
        const int32_t spareTable[11] = {0, 0, 90, 0, 0, 90, 0, 0, 0, 0, 0};
        std::copy(std::begin(spareTable), std::end(spareTable), style.spareTable);
        style.spareWord2 = 0;
    }
}

} // namespace

void ConvertOldPartPatternTable(CustomPatternGrid& grid,
                                std::span<const uint8_t, kOldPatternTableBytes> oldTable) {
    // Copies the table and reads it with offsets counted from its own start, so the same code
    // serves a table at 0x03CC or at 0x2C8.
    const LayoutImage table(oldTable, kOldPatternTableBytes);
    // First-layer blocks are copied whole, with their row assignments.
    for (int part = 0; part < kGridParts; ++part)
        table.Bytes(kOldBlockBytes * static_cast<size_t>(part), &grid.blocks[part], kOldBlockBytes);
    grid.continuous[0] = table.I32(0x0FE0);
    grid.continuous[1] = table.I32(0x0FE4);
    grid.stroke[0] = table.I32(0x0FE8);
    grid.stroke[1] = table.I32(0x0FEC);
    // The old table has these two settings for the first two parts alone, so they are cleared for
    // the others rather than left from an earlier grid.
    grid.continuous[2] = grid.continuous[3] = 0;
    grid.stroke[2] = grid.stroke[3] = 0;
    for (int part = 0; part < kGridParts; ++part) {
        // Second-layer blocks come after all first-layer ones in the grid. Their row assignments
        // are not in the table and stay as they were.
        GridBlock& block = grid.blocks[kGridParts + part];
        size_t offset = 0x0FF0 + kOldSecondLayerBlockBytes * static_cast<size_t>(part);
        table.Ints(offset, block.cells);
        table.Ints(offset + sizeof(block.cells), block.tie);
    }
    grid.variant[0] = table.I32(0x1EF0);
    grid.variant[1] = table.I32(0x1EF4);
    // The last two words are crossed: 0x1EF8 belongs to part 3 and 0x1EFC to part 2.
    grid.variant[3] = table.I32(0x1EF8);
    grid.variant[2] = table.I32(0x1EFC);
}

void ReadStyleFile21724(StyleData& style, std::span<const uint8_t> file) {
    const LayoutImage image(file, kStyleFileBytes21724);
    // Everything before partParams is copied in one piece, so this layout matches today's struct
    // up to there. Moving or resizing a field ahead of partParams would break the reading of these
    // files.
    image.Bytes(0, &style, offsetof(StyleData, partParams));
    PartParams& melody = style.partParams[kPartMelody];
    melody.dissonance = image.I32(0x02C8);
    melody.noteLengthMode = image.I32(0x02CC);
    melody.syncopation = image.I32(0x02D0);
    melody.ornament = image.I32(0x02D8);
    melody.voicing = image.I32(0x02E0);
    melody.restRate = image.I32(0x02E4);
    // The note limits are taken as stored, without the octave shift the shorter layouts need.
    melody.highestNote = image.I32(0x02E8);
    melody.lowestNote = image.I32(0x02EC);
    // An algorithm of 0 is not accepted: the style keeps the one it had and a numbered message is
    // shown. A file too short to reach this word reads as 0 and ends up here too.
    if (int32_t algorithm = image.I32(0x02F0); algorithm != 0)
        melody.algorithm = algorithm;
    else
        ShowNumberedError(0);
    melody.tension = image.I32(0x0300);
    style.formatVersion = StyleFormatVersion;
}

void ReadStyleFile21488(StyleData& style, std::span<const uint8_t> file) {
    const LayoutImage image(file, kStyleFileBytes21488);
    ReadLayoutBHead(style, image);
    // The grid here already has today's form and is copied whole, so it needs no conversion.
    image.Bytes(0x03CC, &style.customGrid, sizeof(style.customGrid));
    ReadLayoutBTail(style, image, 0);
    style.formatVersion = StyleFormatVersion;
}

void ReadStyleFile13104(StyleData& style, std::span<const uint8_t> file) {
    const LayoutImage image(file, kStyleFileBytes13104);
    ReadLayoutBHead(style, image);
    // The shift is the difference between the two grids. Layout B's takes 0x03CC to 0x437C, or
    // 16304 bytes, and the old table 7936, which leaves 8368.
    ReadLayoutBTail(style, image, kLayoutCShift);
    ConvertOldTableAt(style, image, 0x03CC);
    style.formatVersion = StyleFormatVersion;
}

void ReadStyleFile8964(StyleData& style, std::span<const uint8_t> file) {
    const LayoutImage image(file, kStyleFileBytes8964);
    ReadLayoutD(style, image);
    // The word at 0xA4 is the file's own version and is used only to choose repairs. They must
    // follow the reading, because they overwrite fields it has just filled.
    RepairLayoutD(style, image.I32(0xA4));
    style.formatVersion = StyleFormatVersion;
}

} // namespace zep
