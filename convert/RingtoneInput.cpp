#include "convert/RingtoneInput.h"

#include "convert/OutputFormats.h"
#include "convert/mfi/MFi16VoiceData.h"
#include "convert/mfi/MFiData.h"
#include "convert/mfm/MFMData.h"
#include "convert/mobile/MobileData.h"
#include "convert/mobile/MultiMobileTrackData.h"
#include "convert/smaf/SmafData.h"
#include "convert/smaf/SmafEventCodes.h"
#include "convert/smaf/SmafSingleTrackData.h"
#include "convert/smaf/SmafSingleTrackSequence.h"
#include "music/common/FileHelpers.h"
#include "music/common/MessageScopes.h"
#include "music/common/Messages.h"
#include "music/common/PathHelpers.h"
#include "music/midi/MidiF1Data.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace zep {

namespace {

constexpr int kFormatNotSupported = 1004;
constexpr int kFullMasterVolume = 127;

bool HasNotes(const MobileData& song) {
    for (int k = 0; k < song.ChannelCount(); ++k) {
        const MobileChanelData& voice = song.Channel(k);
        for (int i = 0; i < voice.EventCount(); ++i) {
            if (voice.Event(i).type == kEventNote)
                return true;
        }
    }
    return false;
}

// The single-track files are first split into four-channel tracks; both are read in 5-ms units, as
// the preview reads them. False when the reader refused the bytes.
bool ReadSmaf(std::span<const uint8_t> bytes, MobileData& song) {
    SmafData fourTracks;
    if (IsSingleTrackSmaf(bytes) == 1) {
        SmafSingleTrackData single;
        if (single.FromBytes(bytes) == 0 || !single.scoreTrack)
            return false;
        single.ToSmafData(fourTracks);
    } else if (fourTracks.FromBytes(bytes) == 0) {
        return false;
    }
    if (fourTracks.file) {
        for (int t = 0; t < fourTracks.file->trackCount; ++t) {
            if (fourTracks.file->tracks[t])
                fourTracks.file->tracks[t]->ChangeTimebase(kSmafTimebase5Ms);
        }
    }
    return fourTracks.ToMobileData(song) == 1;
}

// The many-voice layout read from bytes: every channel in its place, notes merged by pitch only.
class ManyVoiceMfi : public MFi16VoiceData {
public:
    void Read(std::span<const uint8_t> bytes) {
        const size_t n = std::min(bytes.size(), static_cast<size_t>(kFileImageCapacity));
        image.bytes.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        image.size = static_cast<int>(n);
        model = kMFiDocomo32Voice;
        Parse();
    }
    bool AssignsChannels() const {
        for (int k = 0; k < trackCount; ++k) {
            for (int c = 0; tracks[k] && c < kMFiTrackChannels; ++c) {
                if (tracks[k]->events.FindMeta(c, kMobileKindMark) != -1)
                    return true;
            }
        }
        return false;
    }
    bool IsVersion0300() const { return Version() == "0300"; }
};

// The header of a four-track file does not tell the 16-voice models from the many-voice ones; their
// files do: the many-voice writer sets no channel's kind, and "0300" is theirs alone.
bool IsManyVoiceMfi(const MFiData& file, std::span<const uint8_t> bytes, MobileData& song) {
    if (!file.header || file.header->magic != kMFiMagic || file.trackCount != kMFiMaxTracks ||
        file.header->major < 2)
        return false;
    // Read again; what the first reading said is not said again.
    ManyVoiceMfi many;
    many.Read(bytes);
    if (!many.IsVersion0300() && many.AssignsChannels())
        return false;
    MultiMobileTrackData voices;
    many.ToMobileData(voices);
    song = MobileData(voices);
    // A channel's kind mark says what it plays; without one, channel 9 plays the drums, as the
    // many-voice writer places them.
    for (int k = 0; k < song.ChannelCount(); ++k) {
        MobileChanelData& voice = song.Channel(k);
        const int mark = voice.FindMeta(kMobileKindMark);
        const bool drums = mark == -1 ? voice.index == kDrumChannel : mark == 1;
        voice.kind = drums ? kMobileChannelDrum : kMobileChannelMelody;
    }
    return true;
}

// Convert reads what the preview of a ringtone type reads, but not MA1.
RingtoneInputKind InputKindOfReader(OutputReader reader) {
    switch (reader) {
    case OutputReader::Mfi:
    case OutputReader::Mfi16Voice:
        return RingtoneInputKind::MfiOrPmd;
    case OutputReader::Smaf:
        return RingtoneInputKind::Smaf;
    case OutputReader::Mfm:
        return RingtoneInputKind::Mfm;
    case OutputReader::None:
    case OutputReader::Smf:
    case OutputReader::Ma1:
    case OutputReader::Wave:
        break;
    }
    return RingtoneInputKind::None;
}

// Lower-cased; '\0' for a name shorter than two.
char SecondLastLetter(std::string_view name) {
    const char c = name.size() >= 2 ? name[name.size() - 2] : '\0';
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ReadSong(RingtoneInputKind kind, std::span<const uint8_t> bytes, MobileData& song) {
    switch (kind) {
    case RingtoneInputKind::MfiOrPmd: {
        MFiData file;
        file.FromBytes(bytes);
        // The header reader has said so.
        if (file.model == kMFiUnknownMagic)
            return false;
        if (!IsManyVoiceMfi(file, bytes, song))
            file.ToMobileData(song);
        return true;
    }
    case RingtoneInputKind::Smaf:
        return ReadSmaf(bytes, song);
    case RingtoneInputKind::Mfm: {
        MFMData file;
        file.FromBytes(bytes);
        file.ToMobileData(song);
        return true;
    }
    case RingtoneInputKind::None:
        break;
    }
    return false;
}

} // namespace

RingtoneInputKind RingtoneInputKindOfPath(const std::string& path) {
    const std::string extension = GetLowerCaseExtension(path);
    for (const OutputFormat& format : AllOutputFormats()) {
        if (format.kind == OutputKind::Ringtone && format.extension && extension == format.extension)
            return InputKindOfReader(format.reader);
    }
    // The phones name their files in more ways than the save dialog does, but the names of one
    // format keep its second-to-last letter, which tells the formats apart; the first type with it
    // reads the file.
    const char letter = SecondLastLetter(path);
    for (const OutputFormat& format : AllOutputFormats()) {
        const RingtoneInputKind kind = InputKindOfReader(format.reader);
        if (format.kind == OutputKind::Ringtone && kind != RingtoneInputKind::None && format.extension &&
            SecondLastLetter(format.extension) == letter)
            return kind;
    }
    return RingtoneInputKind::None;
}

int RingtoneFileToMidi(const std::string& inputPath, const std::string& outputPath) {
    // What an earlier conversion left there must never pass for this file.
    std::error_code error;
    std::filesystem::remove(outputPath, error);
    const RingtoneInputKind kind = RingtoneInputKindOfPath(inputPath);
    // One reading says each thing once, however many tracks or events have it.
    OnceEachMessage once;
    if (kind == RingtoneInputKind::None) {
        ShowNumberedError(kFormatNotSupported);
        return 0;
    }
    std::vector<uint8_t> bytes(kFileImageCapacity);
    int size = 0;
    if (ReadFileToBuffer(inputPath, bytes, size) != 1)
        return 0;
    const std::span<const uint8_t> image(bytes.data(), static_cast<size_t>(size));
    MobileData song;
    if (!ReadSong(kind, image, song))
        return 0;
    // A file of no notes is no song to convert; the reader may have said why already.
    if (!HasNotes(song)) {
        if (!once.AnyAsked())
            ShowNumberedError(kFormatNotSupported);
        return 0;
    }
    MidiF1Data midi(song.resolution > 0 ? song.resolution : kSmafResolution);
    if (song.ToMidiSong(midi) == 0)
        return 0;
    // A SMAF sequence holds no tempo: the reader's estimate leads the song.
    if (kind == RingtoneInputKind::Smaf)
        midi.tracks[0]->InsertTempo(0, song.tempo > 0 ? song.tempo : kSmfDefaultTempo);
    // The formats without one play at full volume; written out, the file reads without a notice.
    if (midi.FindMasterVolume() == -1)
        midi.tracks[0]->InsertMasterVolume(kFullMasterVolume);
    if (midi.NotesToOnOff() == 0 || midi.Serialize() == 0)
        return 0;
    return WriteFileAtomically(outputPath, midi.Image());
}

} // namespace zep
