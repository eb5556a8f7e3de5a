/*
 * Collects distinct notices and the first refusal of a read, and picks at Show which one of them
 * reaches the user.
 */
#include "convert/smaf/SmafReadNotices.h"

#include "convert/smaf/SmafMessages.h"
#include "music/common/Messages.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kFormatNotSupported = 1004;

} // namespace

void SmafReadNotices::Add(const std::string& text) {
    if (std::find(texts_.begin(), texts_.end(), text) == texts_.end())
        texts_.push_back(text);
}

void SmafReadNotices::Chunk(int code) {
    Add(SmafChunkMessageText(code));
}

void SmafReadNotices::Data(int code) {
    Add(SmafDataMessageText(code));
}

void SmafReadNotices::Refuse(const std::string& text) {
    // Only the first refusal counts; a later one changes nothing.
    if (refused_)
        return;
    refused_ = true;
    // With no notice and no text the refusal is empty, and Show falls back on the numbered format
    // error.
    refusal_ = texts_.empty() ? text : texts_.front();
    formatRefused_ = refusal_.empty();
}

void SmafReadNotices::RefuseFormat() {
    if (refused_)
        return;
    refused_ = true;
    formatRefused_ = true;
}

void SmafReadNotices::Show() {
    // Tested first, since a refused format has an empty refusal text.
    if (formatRefused_)
        ShowNumberedError(kFormatNotSupported);
    else if (refused_)
        ShowMessage(refusal_);
    else if (!texts_.empty())
        ShowMessage(texts_.front());
    texts_.clear();
    refused_ = false;
    formatRefused_ = false;
    refusal_.clear();
}

} // namespace zep
