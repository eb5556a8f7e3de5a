#include "convert/OutputFormats.h"

#include "convert/OutputType.h"
#include "convert/RingtoneDriverProfile.h"

#include <array>

namespace zep {

namespace {

using K = OutputKind;
using W = OutputWriter;
using R = OutputReader;

// By code. AIFF (21) is named as such, not by the WAVE extension it shares a branch with; 23 has
// no writer, and 25 is made from a WAVE file, not from a song.
constexpr std::array<OutputFormat, kLastOutputType + 1> kFormats = {{
    {0, "midi files|*.mid|", "mid", 0, 1, K::Smf, W::Smf, nullptr, 0, R::Smf, 0, true},
    {1, "midi files|*.mid|", "mid", 0, 0, K::Smf, W::Smf, nullptr, 0, R::Smf, 0, true},
    {2, "midi files|*.mid|", "mid", 0, 0, K::Smf, W::Smf, nullptr, 0, R::Smf, 0, true},
    {3, "DOCOMO 16 Voice files|*.mld|", "mld", 16, 4, K::Ringtone, W::Ringtone, &kMfiDriver,
     kMFiDocomo16Voice, R::Mfi, kMFiDocomo16Voice, true},
    {4, "vodafone 16 Voice files|*.mmf|", "mmf", 16, 11, K::Ringtone, W::Ringtone, &kSmafDriver, 16, R::Smaf,
     0, true},
    {5, "au 16 Voice files (pmd)|*.pmd|", "pmd", 16, 13, K::Ringtone, W::Ringtone, &kMfiDriver,
     kMFiPmd16Voice, R::Mfi, kMFiPmd16Voice, true},
    {6, "au 16 Voice files (mmf)|*.mmf|", "mmf", 16, 14, K::Ringtone, W::Ringtone, &kSmafDriver, 16, R::Smaf,
     0, true},
    {7, "vodafone 4 Voice files|*.mmf|", "mmf", 4, 19, K::Ringtone, W::Ringtone, &kSmafDriver, 4, R::Smaf, 0,
     true},
    {8, "MA1 files|*.ma1|", "ma1", 0, 22, K::Ringtone, W::Ringtone, &kMa1Driver, 0, R::Ma1, 0, true},
    {9, "DOCOMO 4 Voice files|*.mld|", "mld", 4, 17, K::Ringtone, W::Ringtone, &kMfiDriver, kMFiDocomo4Voice,
     R::Mfi, kMFiDocomo4Voice, true},
    {10, "DOCOMO 16 Voice Melody Mail files|*.txt|", "txt", 0, 20, K::MelodyMail, W::MelodyMail, &kMfiDriver,
     kMFiDocomo16Voice, R::Mfi, kMFiDocomo16Voice, true},
    {11, "DOCOMO 4 Voice files (N502i)|*.mld|", "mld", 4, 18, K::Ringtone, W::Ringtone, &kMfiDriver,
     kMFiN502i, R::Mfi, kMFiN502i, true},
    {12, "DOCOMO 4 Voice Melody Mail files|*.txt|", "txt", 0, 21, K::MelodyMail, W::MelodyMail, &kMfiDriver,
     kMFiDocomo4Voice, R::Mfi, kMFiDocomo4Voice, true},
    // Its files read back as the 16-voice model's.
    {13, "DOCOMO 16 Voice files(F)|*.mld|", "mld", 16, 5, K::Ringtone, W::Ringtone, &kMfiDriver,
     kMFiDocomo16VoiceF, R::Mfi, kMFiDocomo16Voice, true},
    {14, "DOCOMO 32 Voice files|*.mld|", "mld", 32, 7, K::Ringtone, W::Ringtone, &kMfi16VoiceDriver,
     kMFiDocomo32Voice, R::Mfi16Voice, kMFiDocomo32Voice, true},
    {15, "DOCOMO 32 Voice files(F)|*.mld|", "mld", 32, 8, K::Ringtone, W::Ringtone, &kMfi16VoiceDriver,
     kMFiDocomo32VoiceF, R::Mfi16Voice, kMFiDocomo32VoiceF, true},
    {16, "DOCOMO 32 Voice files(P211)|*.mld|", "mld", 32, 9, K::Ringtone, W::Ringtone, &kMfi16VoiceDriver,
     kMFiDocomo32VoiceP211, R::Mfi16Voice, kMFiDocomo32VoiceP211, true},
    {17, "vodafone 40 Voice files|*.mmf|", "mmf", 40, 12, K::Ringtone, W::Ringtone, &kSmafSingleTrackDriver,
     32, R::Smaf, 0, true},
    {18, "DOCOMO 64 Voice files|*.mld|", "mld", 64, 10, K::Ringtone, W::Ringtone, &kMfi16VoiceDriver,
     kMFiDocomo64Voice, R::Mfi16Voice, kMFiDocomo64Voice, true},
    {19, "au 40/64 Voice files|*.mmf|", "mmf", 40, 16, K::Ringtone, W::Ringtone, &kSmafSingleTrackDriver, 33,
     R::Smaf, 0, true},
    {20, "MFM files|*.mfm|", "mfm", 0, 15, K::Ringtone, W::Ringtone, &kMfmDriver, 0, R::Mfm, 0, true},
    {21, "aiff files|*.aiff|", "aif", 0, 3, K::Audio, W::Aiff, nullptr, 0, R::Wave, 0, false},
    {22, "wave files|*.wav|", "wav", 0, 2, K::Audio, W::Wave, nullptr, 0, R::Wave, 0, true},
    {23, nullptr, "pmd", 0, 0, K::Unwritable, W::None, nullptr, 0, R::None, 0, false},
    {24, "DOCOMO 16 Voice files(PCM)|*.mld|", "mld", 16, 6, K::Ringtone, W::Ringtone, &kMfi16VoiceDriver,
     kMFiDocomo16VoicePcm, R::Mfi16Voice, kMFiDocomo16VoicePcm, true},
    {25, "DOCOMO 着うたfiles|*.mld|", nullptr, 0, 23, K::WaveRingtone, W::None, nullptr, 0, R::None, 0,
     false},
}};

// Each row at its code, and each save-dialog entry held by exactly one row.
constexpr bool RowsInPlace() {
    std::array<int, kSaveDialogTypeCount + 1> listed{};
    for (size_t i = 0; i < kFormats.size(); ++i) {
        if (kFormats[i].code != static_cast<int32_t>(i))
            return false;
        const int row = kFormats[i].dialogRow;
        if (row < 0 || row > kSaveDialogTypeCount || (row > 0 && listed[static_cast<size_t>(row)]++ != 0))
            return false;
    }
    for (int row = 1; row <= kSaveDialogTypeCount; ++row) {
        if (listed[static_cast<size_t>(row)] != 1)
            return false;
    }
    return true;
}
static_assert(RowsInPlace());

// The ringtones, and only they, are written by a driver. That each has its driver the dispatch test
// shows: a build with null checks does not fold the drivers' addresses here.
constexpr bool RingtonesDriven() {
    for (const OutputFormat& format : kFormats) {
        if ((format.writer == W::Ringtone) != (format.kind == K::Ringtone))
            return false;
    }
    return true;
}
static_assert(RingtonesDriven());

} // namespace

std::span<const OutputFormat> AllOutputFormats() {
    return kFormats;
}

const OutputFormat* FindOutputFormat(int32_t type) {
    if (type < 0 || type > kLastOutputType)
        return nullptr;
    return &kFormats[static_cast<size_t>(type)];
}

const OutputFormat* SaveDialogFormat(int index) {
    if (index < 1 || index > kSaveDialogTypeCount)
        return nullptr;
    for (const OutputFormat& format : kFormats) {
        if (format.dialogRow == index)
            return &format;
    }
    return nullptr;
}

} // namespace zep
