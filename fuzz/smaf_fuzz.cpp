// Any bytes as a SMAF file opened for a preview: the loader picks the class, every track is recounted
// in 5-ms units and the file becomes a song, which is written again as a 4- and a 16-voice file that
// must read back with its tracks.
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
        zep::SmafData back;
        std::span<const uint8_t> image(written.image.bytes.data(), static_cast<size_t>(written.image.size));
        if (back.FromBytes(image) == 0)
            std::abort();
        // A song without voices makes a file without tracks, which reads as one empty track.
        if (written.file->trackCount > 0 && back.file->trackCount != written.file->trackCount)
            std::abort();
    }
    return 0;
}
