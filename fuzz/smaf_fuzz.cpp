// Any bytes as a SMAF file opened for a preview: the loader picks the class, every track is recounted
// in 5-ms units and the file becomes a song, which is written again as a 4- and a 16-voice file that
// must read back with its tracks. A file read as no notes is refused with one message.
#include "convert/mobile/MobileData.h"
#include "convert/smaf/SmafData.h"
#include "convert/smaf/SmafFileLoader.h"
#include "platform/fakes/QuietPlatform.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::InstallQuietPlatform().Clear();

    zep::SmafFileLoader loader(std::span<const uint8_t>(data, size));
    if (!loader.smafData || !loader.smafData->file)
        return 0;
    zep::SmafData& smaf = *loader.smafData;
    for (int t = 0; t < smaf.file->trackCount; ++t)
        smaf.file->tracks[t]->ChangeTimebase(zep::kSmafTimebase5Ms);
    zep::MobileData song;
    smaf.ToMobileData(song);

    for (int contentType : {zep::kSmafContent4Voice, zep::kSmafContent16Voice}) {
        zep::SmafData written;
        written.FromMobileData(song, contentType);
        if (written.Serialize(contentType) == 0)
            continue;
        bool notes = false;
        for (int t = 0; t < written.file->trackCount; ++t) {
            const zep::SmafScoreTrack& track = *written.file->tracks[t];
            notes = notes || (track.sequenceData && zep::HoldsNotes(track.sequenceData->track));
        }
        zep::SmafData back;
        std::span<const uint8_t> image(written.image.bytes.data(), static_cast<size_t>(written.image.size));
        // A file of ours reads with all its tracks; one without notes is refused.
        if (back.FromBytes(image) != (notes ? 1 : 0))
            std::abort();
        if (notes && back.file->trackCount != written.file->trackCount)
            std::abort();
    }
    return 0;
}
