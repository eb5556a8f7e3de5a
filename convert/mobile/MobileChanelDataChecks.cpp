/*
 * Thins out volume, tempo and program metas that follow the first of their code in one voice. The
 * three public checks differ only in the code, the question and the answer field they hand to one
 * shared pass, which marks events as deleted and then drops them together.
 */
#include "convert/mobile/MobileChanelData.h"

#include "music/common/Messages.h"
#include "platform/MessageSink.h"

namespace zep {

int MobileChanelData::CheckDuplicates(int code, const char* question, int& answer) {
    bool found = false;
    int reference = 0;
    for (MusicEvent& event : events_) {
        if (!IsMobileMeta(event, code))
            continue;
        if (!found) {
            found = true;
            reference = event.value;
            continue;
        }
        // With 100, 100, 90 the second goes without a question and the 90 asks. When it is kept,
        // 90 becomes the value that later metas are compared with.
        if (event.value == reference) {
            event.type = kEventDeleted;
            continue;
        }
        if (answer == kAnswerNotAsked)
            answer = AskOkCancel(question) == kBoxOk ? kAnswerDelete : kAnswerKeep;
        if (answer == kAnswerDelete)
            event.type = kEventDeleted;
        else
            reference = event.value;
    }
    // Removal waits until here because erasing inside the range loop would invalidate its
    // iterators.
    RemoveDeleted();
    return answer;
}

int MobileChanelData::CheckDuplicateVolumes() {
    return CheckDuplicates(kMobileVolume, "More than 2 volumes are set for 1 voice. Delete them?",
                           volumeAnswer);
}

int MobileChanelData::CheckDuplicateTempos() {
    return CheckDuplicates(kMobileTempo, "More than 2 tempo are set . Delete them?", tempoAnswer);
}

int MobileChanelData::CheckDuplicatePrograms() {
    return CheckDuplicates(kMobileProgramChange,
                           "More than 2 program changes are set for 1 voice. Delete them?", programAnswer);
}

} // namespace zep
