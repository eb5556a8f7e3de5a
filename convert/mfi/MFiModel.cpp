/*
 * Holds the container settings of each writable model in one table and answers what a model code
 * implies. FindMFiModel searches the rows, while the three predicates compare codes directly and
 * need no row. They therefore also work for codes that arise only while reading.
 */
#include "convert/mfi/MFiModel.h"

#include <algorithm>
#include <iterator>

namespace zep {

namespace {

constexpr MFiModelInfo kModels[] = {
    {kMFiDocomo4Voice, "melo", 1, 1, kMFiDocomo4Voice, 1, "0100", false},
    {kMFiN502i, "melo", 1, 1, kMFiDocomo4Voice, 1, "0100", false},
    {kMFiDocomo16Voice, "melo", 1, 1, kMFiDocomo16Voice, 4, "0200", true},
    {kMFiDocomo16VoiceF, "melo", 2, 1, kMFiDocomo16VoiceF, 4, "0200", true},
    {kMFiDocomo16VoicePcm, "melo", 2, 1, kMFiDocomo16VoicePcm, 4, "0200", true},
    {kMFiDocomo32Voice, "melo", 2, 1, kMFiDocomo32Voice, 4, "0300", true},
    {kMFiDocomo32VoiceF, "melo", 2, 1, kMFiDocomo32VoiceF, 4, "0300", true},
    {kMFiDocomo32VoiceP211, "melo", 2, 1, kMFiDocomo32VoiceP211, 4, "0200", true},
    {kMFiDocomo64Voice, "melo", 2, 1, kMFiDocomo64Voice, 4, "0300", true},
    {kMFiPmd16Voice, "cmid", 2, 1, kMFiPmd16Voice, 1, "0200", true},
    {kMFiPmdFourTracks, "cmid", 2, 1, kMFiPmdFourTracks, 4, "0200", true},
};

} // namespace

// The pointer leads into the static table, so it stays valid and is not to be freed. Codes 250,
// 251 and 253 give null.
const MFiModelInfo* FindMFiModel(MFiModel model) {
    auto found = std::find_if(std::begin(kModels), std::end(kModels),
                              [model](const MFiModelInfo& row) { return row.code == model; });
    return found == std::end(kModels) ? nullptr : &*found;
}

// kMFiDocomo16Voice and kMFiDocomo16VoiceF give false here.
bool IsMFi16VoiceModel(MFiModel model) {
    return model == kMFiDocomo32Voice || model == kMFiDocomo32VoiceF || model == kMFiDocomo32VoiceP211 ||
           model == kMFiDocomo16VoicePcm || model == kMFiDocomo64Voice;
}

// The four-track code 255 gives false, though its magic is "cmid" too.
bool IsMFiPmdModel(MFiModel model) {
    return model == kMFiPmd16Voice || model == kMFiPmdVers0200;
}

bool HasTwoByteNotes(MFiModel model) {
    return model == kMFiDocomo4Voice || model == kMFiN502i;
}

} // namespace zep
