/*
 * Keeps one constant table that says, for each output code from 0 to 25, how the save dialog lists
 * it, what writes it and which reader previews it. The lookups hand out pointers and a span into
 * that table, so a row stays valid for the whole run and nobody owns it. FindOutputFormat goes
 * straight to a row by its code, while SaveDialogFormat searches for the dialog entry. Both rest
 * on rules checked at build time: a misplaced row, or a dialog entry held twice or by none, stops
 * the build.
 */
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
    // clang-format off
    {.code = 0, .filter = "midi files|*.mid|", .extension = "mid",
     .polyphony = 0, .dialogRow = 1, .kind = K::Smf,
     .writer = W::Smf, .driver = nullptr, .writerModel = 0,
     .reader = R::Smf, .readerModel = 0, .played = true},
    {.code = 1, .filter = "midi files|*.mid|", .extension = "mid",
     .polyphony = 0, .dialogRow = 0, .kind = K::Smf,
     .writer = W::Smf, .driver = nullptr, .writerModel = 0,
     .reader = R::Smf, .readerModel = 0, .played = true},
    {.code = 2, .filter = "midi files|*.mid|", .extension = "mid",
     .polyphony = 0, .dialogRow = 0, .kind = K::Smf,
     .writer = W::Smf, .driver = nullptr, .writerModel = 0,
     .reader = R::Smf, .readerModel = 0, .played = true},
    {.code = 3, .filter = "DOCOMO 16 Voice files|*.mld|", .extension = "mld",
     .polyphony = 16, .dialogRow = 4, .kind = K::Ringtone,
     .writer = W::Ringtone, .driver = &kMfiDriver, .writerModel = kMFiDocomo16Voice,
     .reader = R::Mfi, .readerModel = kMFiDocomo16Voice, .played = true},
    {.code = 4, .filter = "vodafone 16 Voice files|*.mmf|", .extension = "mmf",
     .polyphony = 16, .dialogRow = 11, .kind = K::Ringtone,
     .writer = W::Ringtone, .driver = &kSmafDriver, .writerModel = 16,
     .reader = R::Smaf, .readerModel = 0, .played = true},
    {.code = 5, .filter = "au 16 Voice files (pmd)|*.pmd|", .extension = "pmd",
     .polyphony = 16, .dialogRow = 13, .kind = K::Ringtone,
     .writer = W::Ringtone, .driver = &kMfiDriver, .writerModel = kMFiPmd16Voice,
     .reader = R::Mfi, .readerModel = kMFiPmd16Voice, .played = true},
    {.code = 6, .filter = "au 16 Voice files (mmf)|*.mmf|", .extension = "mmf",
     .polyphony = 16, .dialogRow = 14, .kind = K::Ringtone,
     .writer = W::Ringtone, .driver = &kSmafDriver, .writerModel = 16,
     .reader = R::Smaf, .readerModel = 0, .played = true},
    {.code = 7, .filter = "vodafone 4 Voice files|*.mmf|", .extension = "mmf",
     .polyphony = 4, .dialogRow = 19, .kind = K::Ringtone,
     .writer = W::Ringtone, .driver = &kSmafDriver, .writerModel = 4,
     .reader = R::Smaf, .readerModel = 0, .played = true},
    {.code = 8, .filter = "MA1 files|*.ma1|", .extension = "ma1",
     .polyphony = 0, .dialogRow = 22, .kind = K::Ringtone,
     .writer = W::Ringtone, .driver = &kMa1Driver, .writerModel = 0,
     .reader = R::Ma1, .readerModel = 0, .played = true},
    {.code = 9, .filter = "DOCOMO 4 Voice files|*.mld|", .extension = "mld",
     .polyphony = 4, .dialogRow = 17, .kind = K::Ringtone,
     .writer = W::Ringtone, .driver = &kMfiDriver, .writerModel = kMFiDocomo4Voice,
     .reader = R::Mfi, .readerModel = kMFiDocomo4Voice, .played = true},
    {.code = 10, .filter = "DOCOMO 16 Voice Melody Mail files|*.txt|", .extension = "txt",
     .polyphony = 0, .dialogRow = 20, .kind = K::MelodyMail,
     .writer = W::MelodyMail, .driver = &kMfiDriver, .writerModel = kMFiDocomo16Voice,
     .reader = R::Mfi, .readerModel = kMFiDocomo16Voice, .played = true},
    {.code = 11, .filter = "DOCOMO 4 Voice files (N502i)|*.mld|", .extension = "mld",
     .polyphony = 4, .dialogRow = 18, .kind = K::Ringtone,
     .writer = W::Ringtone, .driver = &kMfiDriver, .writerModel = kMFiN502i,
     .reader = R::Mfi, .readerModel = kMFiN502i, .played = true},
    {.code = 12, .filter = "DOCOMO 4 Voice Melody Mail files|*.txt|", .extension = "txt",
     .polyphony = 0, .dialogRow = 21, .kind = K::MelodyMail,
     .writer = W::MelodyMail, .driver = &kMfiDriver, .writerModel = kMFiDocomo4Voice,
     .reader = R::Mfi, .readerModel = kMFiDocomo4Voice, .played = true},
    // Its files read back as the 16-voice model's.
    {.code = 13, .filter = "DOCOMO 16 Voice files(F)|*.mld|", .extension = "mld",
     .polyphony = 16, .dialogRow = 5, .kind = K::Ringtone,
     .writer = W::Ringtone, .driver = &kMfiDriver, .writerModel = kMFiDocomo16VoiceF,
     .reader = R::Mfi, .readerModel = kMFiDocomo16Voice, .played = true},
    {.code = 14, .filter = "DOCOMO 32 Voice files|*.mld|", .extension = "mld",
     .polyphony = 32, .dialogRow = 7, .kind = K::Ringtone,
     .writer = W::Ringtone, .driver = &kMfi16VoiceDriver, .writerModel = kMFiDocomo32Voice,
     .reader = R::Mfi16Voice, .readerModel = kMFiDocomo32Voice, .played = true},
    {.code = 15, .filter = "DOCOMO 32 Voice files(F)|*.mld|", .extension = "mld",
     .polyphony = 32, .dialogRow = 8, .kind = K::Ringtone,
     .writer = W::Ringtone, .driver = &kMfi16VoiceDriver, .writerModel = kMFiDocomo32VoiceF,
     .reader = R::Mfi16Voice, .readerModel = kMFiDocomo32VoiceF, .played = true},
    {.code = 16, .filter = "DOCOMO 32 Voice files(P211)|*.mld|", .extension = "mld",
     .polyphony = 32, .dialogRow = 9, .kind = K::Ringtone,
     .writer = W::Ringtone, .driver = &kMfi16VoiceDriver, .writerModel = kMFiDocomo32VoiceP211,
     .reader = R::Mfi16Voice, .readerModel = kMFiDocomo32VoiceP211, .played = true},
    {.code = 17, .filter = "vodafone 40 Voice files|*.mmf|", .extension = "mmf",
     .polyphony = 40, .dialogRow = 12, .kind = K::Ringtone,
     .writer = W::Ringtone, .driver = &kSmafSingleTrackDriver, .writerModel = 32,
     .reader = R::Smaf, .readerModel = 0, .played = true},
    {.code = 18, .filter = "DOCOMO 64 Voice files|*.mld|", .extension = "mld",
     .polyphony = 64, .dialogRow = 10, .kind = K::Ringtone,
     .writer = W::Ringtone, .driver = &kMfi16VoiceDriver, .writerModel = kMFiDocomo64Voice,
     .reader = R::Mfi16Voice, .readerModel = kMFiDocomo64Voice, .played = true},
    {.code = 19, .filter = "au 40/64 Voice files|*.mmf|", .extension = "mmf",
     .polyphony = 40, .dialogRow = 16, .kind = K::Ringtone,
     .writer = W::Ringtone, .driver = &kSmafSingleTrackDriver, .writerModel = 33,
     .reader = R::Smaf, .readerModel = 0, .played = true},
    {.code = 20, .filter = "MFM files|*.mfm|", .extension = "mfm",
     .polyphony = 0, .dialogRow = 15, .kind = K::Ringtone,
     .writer = W::Ringtone, .driver = &kMfmDriver, .writerModel = 0,
     .reader = R::Mfm, .readerModel = 0, .played = true},
    {.code = 21, .filter = "aiff files|*.aiff|", .extension = "aif",
     .polyphony = 0, .dialogRow = 3, .kind = K::Audio,
     .writer = W::Aiff, .driver = nullptr, .writerModel = 0,
     .reader = R::Wave, .readerModel = 0, .played = false},
    {.code = 22, .filter = "wave files|*.wav|", .extension = "wav",
     .polyphony = 0, .dialogRow = 2, .kind = K::Audio,
     .writer = W::Wave, .driver = nullptr, .writerModel = 0,
     .reader = R::Wave, .readerModel = 0, .played = true},
    {.code = 23, .filter = nullptr, .extension = "pmd",
     .polyphony = 0, .dialogRow = 0, .kind = K::Unwritable,
     .writer = W::None, .driver = nullptr, .writerModel = 0,
     .reader = R::None, .readerModel = 0, .played = false},
    {.code = 24, .filter = "DOCOMO 16 Voice files(PCM)|*.mld|", .extension = "mld",
     .polyphony = 16, .dialogRow = 6, .kind = K::Ringtone,
     .writer = W::Ringtone, .driver = &kMfi16VoiceDriver, .writerModel = kMFiDocomo16VoicePcm,
     .reader = R::Mfi16Voice, .readerModel = kMFiDocomo16VoicePcm, .played = true},
    {.code = 25, .filter = "DOCOMO 着うたfiles|*.mld|", .extension = nullptr,
     .polyphony = 0, .dialogRow = 23, .kind = K::WaveRingtone,
     .writer = W::None, .driver = nullptr, .writerModel = 0,
     .reader = R::None, .readerModel = 0, .played = false},
    // clang-format on
}};

// Each row at its code, and each save-dialog entry held by exactly one row.
constexpr bool RowsInPlace() {
    // One counter for each dialog entry, with slot 0 left over so that an entry number is its own
    // index: 24 slots for the entries 1 to 23.
    std::array<int, kSaveDialogTypeCount + 1> listed{};
    for (size_t i = 0; i < kFormats.size(); ++i) {
        // FindOutputFormat uses the code as an index, so it must equal the row's position. A row
        // inserted in the middle would shift those after it and fail here; a new format goes at
        // the end, with kLastOutputType raised to match.
        if (kFormats[i].code != static_cast<int32_t>(i))
            return false;
        // Entry 0 may repeat, as it does for the codes 1, 2 and 23, so the row > 0 test keeps such
        // rows away from the counters. For a listed row the counter is read, then raised: the
        // first row with entry 5 sees 0 and passes, a second would see 1 and fail. The range tests
        // come first because the entry is used as an index.
        const int row = kFormats[i].dialogRow;
        if (row < 0 || row > kSaveDialogTypeCount || (row > 0 && listed[static_cast<size_t>(row)]++ != 0))
            return false;
    }
    // The loop above finds duplicates but not gaps. If code 24 gave up its entry 6 for 0, no
    // counter would clash, yet listed[6] would stay 0 and fail here. The 26 rows less the three
    // unlisted ones fill the 23 entries exactly.
    for (int row = 1; row <= kSaveDialogTypeCount; ++row) {
        if (listed[static_cast<size_t>(row)] != 1)
            return false;
    }
    return true;
}
// Raising kSaveDialogTypeCount without adding a row for the new entry stops the build here, and so
// does the reverse.
static_assert(RowsInPlace());

// The ringtones, and only they, are written by a driver. That each has its driver the dispatch test
// shows: a build with null checks does not fold the drivers' addresses here.
constexpr bool RingtonesDriven() {
    for (const OutputFormat& format : kFormats) {
        // Comparing the two tests with each other covers both directions: a ringtone with another
        // writer fails, and so does another kind with the ringtone writer. The melody mails carry
        // a driver too, but both tests are false for them, so they pass.
        if ((format.writer == W::Ringtone) != (format.kind == K::Ringtone))
            return false;
    }
    return true;
}
static_assert(RingtonesDriven());

} // namespace

std::span<const OutputFormat> AllOutputFormats() {
    // The span views the static table, so a caller may keep it, and a row's position in it is its
    // code.
    return kFormats;
}

const OutputFormat* FindOutputFormat(int32_t type) {
    // Tested while the type is still signed: -1, which SaveDialogOutputType gives for no entry,
    // would become a huge index in the cast below.
    if (type < 0 || type > kLastOutputType)
        return nullptr;
    return &kFormats[static_cast<size_t>(type)];
}

const OutputFormat* SaveDialogFormat(int index) {
    // Index 0 must be turned away before the search, for it would match the first unlisted row,
    // code 1.
    if (index < 1 || index > kSaveDialogTypeCount)
        return nullptr;
    // The dialog's order is not the code order, hence the search: entry 4 finds code 3, and entry
    // 2 finds code 22.
    for (const OutputFormat& format : kFormats) {
        if (format.dialogRow == index)
            return &format;
    }
    // Not reached while RowsInPlace holds, since each entry from 1 to 23 then has its row.
    return nullptr;
}

} // namespace zep
