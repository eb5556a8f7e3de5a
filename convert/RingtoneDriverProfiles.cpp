#include "convert/RingtoneDriverProfile.h"

#include "convert/mfi/MFi16VoiceData.h"
#include "convert/mfi/MFiData.h"
#include "convert/mobile/MultiMobileTrackData.h"
#include "convert/smaf/SmafData.h"

namespace zep {

namespace {

bool ImageBytes(const DataBuffer& image, std::vector<uint8_t>& bytes) {
    if (image.size <= 0 || image.size > static_cast<int>(image.bytes.size()))
        return false;
    bytes.assign(image.bytes.begin(), image.bytes.begin() + image.size);
    return true;
}

bool WriteMfi(MobileData& slice, int model, std::vector<uint8_t>& bytes) {
    MFiData file;
    if (file.FromMobileData(slice, model) == 0)
        return false;
    // The PMD phones take no master volume.
    if (model != kMFiPmd16Voice && model != kMFiPmdFourTracks)
        file.SetMasterVolume();
    file.SplitLongDeltas();
    file.Serialize();
    return ImageBytes(file.image, bytes);
}

bool WriteMfi16Voice(MobileData& slice, int model, std::vector<uint8_t>& bytes) {
    MFi16VoiceData file;
    if (file.FromMobileData(static_cast<MultiMobileTrackData&>(slice), model) == 0)
        return false;
    file.SplitLongDeltas();
    file.Serialize();
    return ImageBytes(file.image, bytes);
}

bool WriteSmaf(MobileData& slice, int channels, std::vector<uint8_t>& bytes) {
    SmafData file;
    if (file.FromMobileData(slice, channels) == 0 || file.Serialize(channels) == 0)
        return false;
    return ImageBytes(file.image, bytes);
}

bool FourVoiceMfiModel(int model) {
    return model == kMFiDocomo4Voice || model == kMFiN502i;
}

VoiceDialogLimits MfiDialog(int model) {
    return FourVoiceMfiModel(model) ? VoiceDialogLimits{1, 0, 4} : VoiceDialogLimits{0, 0, 16};
}

VoiceDialogLimits Mfi16VoiceDialog(int model) {
    return {0, 1, model == kMFiDocomo16VoicePcm ? 16 : 32};
}

VoiceDialogLimits FourVoiceDialog(int) {
    return {1, 0, 4};
}

VoiceDialogLimits SmafDialog(int channels) {
    return channels == 4 ? VoiceDialogLimits{1, 0, 4} : VoiceDialogLimits{0, 0, 16};
}

VoiceDialogLimits TrackListDialog(int) {
    return {0, 1, 16};
}

int NoPolyphonyLimit(int) {
    return 0;
}

int Mfi16VoicePolyphony(int model) {
    if (model == kMFiDocomo16VoicePcm)
        return 16;
    return model == kMFiDocomo64Voice ? 64 : 32;
}

int Ma1UsedVoices(int) {
    return 4;
}

int SmafSingleTrackPolyphony(int) {
    return 40;
}

int MfmPolyphony(int) {
    return 24;
}

} // namespace

const RingtoneDriverProfile kMfiDriver{.name = "MFi",
                                       .cutDrumOverlaps = true,
                                       .unifyDrumKeys = true,
                                       .dropEarlyTempos = true,
                                       .removePitchBends = true,
                                       .sortByEventCount = true,
                                       .optionalReorders = true,
                                       .defaultProgramForDrums = true,
                                       .automaticLimit = AutomaticVoiceLimit::ToFirst,
                                       .drumsFirstAndNoOverlaps = true,
                                       .copyrightDialog = true,
                                       .sizeCheck = true,
                                       .writer = WriteMfi,
                                       .dialogLimits = MfiDialog,
                                       .polyphonyLimit = NoPolyphonyLimit};

const RingtoneDriverProfile kMfi16VoiceDriver{.name = "MLD16",
                                              .song = RingtoneSong::MultiTrack,
                                              .cutDrumOverlaps = true,
                                              .dropEarlyTempos = true,
                                              .thinForModel9 = true,
                                              .automaticLimit = AutomaticVoiceLimit::ByPolyphony,
                                              .polyphonyCheck = PolyphonyCheck::RefuseAbove,
                                              .copyrightDialog = true,
                                              .sizeCheck = true,
                                              .writer = WriteMfi16Voice,
                                              .dialogLimits = Mfi16VoiceDialog,
                                              .polyphonyLimit = Mfi16VoicePolyphony};

// The MA1 writer is not in yet.
const RingtoneDriverProfile kMa1Driver{.name = "MA1",
                                       .removePitchBends = true,
                                       .sortByEventCount = true,
                                       .defaultProgramForDrums = true,
                                       .alwaysDialog = true,
                                       .drumsFirstAndNoOverlaps = true,
                                       .polyphonyCheck = PolyphonyCheck::RefuseUsedVoicesAbove,
                                       .dialogLimits = FourVoiceDialog,
                                       .polyphonyLimit = Ma1UsedVoices};

const RingtoneDriverProfile kSmafDriver{.name = "SMAF",
                                        .unifyDrumKeys = true,
                                        .sortByEventCount = true,
                                        .optionalReorders = true,
                                        .defaultProgramForDrums = true,
                                        .automaticLimit = AutomaticVoiceLimit::ToFirst,
                                        .drumsFirstAndNoOverlaps = true,
                                        .sizeCheck = true,
                                        .writer = WriteSmaf,
                                        .dialogLimits = SmafDialog,
                                        .polyphonyLimit = NoPolyphonyLimit};

// The single-track SMAF writer is not in yet.
const RingtoneDriverProfile kSmafSingleTrackDriver{.name = "SMAF1",
                                                   .song = RingtoneSong::MultiTrack,
                                                   .cutDrumOverlaps = true,
                                                   .dropEarlyTempos = true,
                                                   .automaticLimit = AutomaticVoiceLimit::ByPolyphony,
                                                   .polyphonyCheck = PolyphonyCheck::WarnAbove,
                                                   .copyrightDialog = true,
                                                   .sizeCheck = true,
                                                   .dialogLimits = TrackListDialog,
                                                   .polyphonyLimit = SmafSingleTrackPolyphony};

// The MFM writer is not in yet.
const RingtoneDriverProfile kMfmDriver{.name = "MFM",
                                       .song = RingtoneSong::MultiTrack,
                                       .cutDrumOverlaps = true,
                                       .dropEarlyTempos = true,
                                       .division = 48,
                                       .foldExpression = true,
                                       .defaultProgramForDrums = true,
                                       .automaticLimit = AutomaticVoiceLimit::ToFirst,
                                       .polyphonyCheck = PolyphonyCheck::WarnAbove,
                                       .copyrightDialog = true,
                                       .dialogLimits = TrackListDialog,
                                       .polyphonyLimit = MfmPolyphony};

} // namespace zep
