#pragma once

#include "convert/mfi/MFiData.h"

namespace zep {

class MultiMobileTrackData;

// The MFi files of the many-voice DOCOMO models (6, 7, 8, 9, 32): each song channel 0..15 keeps its
// place, four to a track, channel 9 the drums.
class MFi16VoiceData : public MFiData {
public:
    using MFiData::FromMobileData;
    using MFiData::ToMobileData;
    // 1, or 0 after "MFiDataでエラーが発生しました。" for another model. Voices that share a channel
    // number share its channel; a voice on a number above 15 is left out, told once.
    int FromMobileData(const MultiMobileTrackData& song, MFiModel fileModel);
    void ToMobileData(MultiMobileTrackData& song) const;

protected:
    void Parse() override;
};

} // namespace zep
