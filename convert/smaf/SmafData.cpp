/*
 * Writes the contents info and the tracks into one body, which the file chunk then wraps in its
 * header and checksum. The file has to be built or read before.
 */
#include "convert/smaf/SmafData.h"

#include "convert/smaf/SmafMessages.h"

namespace zep {

SmafData::SmafData() = default;

SmafData::~SmafData() = default;

int SmafData::Serialize(int type) {
    if (!file) {
        ShowSmafDataMessage(kSmafDataFault);
        return 0;
    }
    SmafBodyWriter writer;
    ByteWriter& out = writer.Out();
    int ok = file->contentsInfo.WriteTo(out) ? 1 : 0;
    // A track that fails does not end the loop; ok stays 0 and the image is emptied below.
    for (int t = 0; t < file->trackCount; ++t) {
        SmafScoreTrack& track = *file->tracks[t];
        ok &= track.Write(type);
        track.WriteTo(out);
    }
    if (ok == 0 || writer.Overflowed() || file->WriteFile(writer.Written(), image) == 0) {
        image.size = 0;
        ShowSmafDataMessage(kSmafDataFault);
        return 0;
    }
    return 1;
}

} // namespace zep
