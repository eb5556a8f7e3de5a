#include "convert/RingtoneInput.h"

#include "convert/mfi/MFiData.h"
#include "convert/mfm/MFMData.h"
#include "convert/mobile/MobileData.h"
#include "convert/smaf/SmafData.h"
#include "convert/smaf/SmafEventCodes.h"
#include "convert/smaf/SmafSingleTrackData.h"
#include "convert/smaf/SmafSingleTrackSequence.h"
#include "music/common/FileHelpers.h"
#include "music/common/MessageScopes.h"
#include "music/common/Messages.h"
#include "music/common/PathHelpers.h"
#include "music/midi/MidiF1Data.h"

#include <filesystem>
#include <span>
#include <vector>

namespace zep {

namespace {

constexpr int kFormatNotSupported = 1004;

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

bool ReadSong(RingtoneInputKind kind, std::span<const uint8_t> bytes, MobileData& song) {
    switch (kind) {
    case RingtoneInputKind::MfiOrPmd: {
        MFiData file;
        file.FromBytes(bytes);
        // The header reader has said so.
        if (file.model == kMFiUnknownMagic)
            return false;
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
    const char secondLast = path.size() >= 2 ? path[path.size() - 2] : '\0';
    if (secondLast == 'l' || secondLast == 'L' || GetLowerCaseExtension(path) == "pmd")
        return RingtoneInputKind::MfiOrPmd;
    if (secondLast == 'm' || secondLast == 'M')
        return RingtoneInputKind::Smaf;
    if (secondLast == 'f' || secondLast == 'F')
        return RingtoneInputKind::Mfm;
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
    if (midi.NotesToOnOff() == 0 || midi.Serialize() == 0)
        return 0;
    return WriteFileAtomically(outputPath, midi.Image());
}

} // namespace zep
