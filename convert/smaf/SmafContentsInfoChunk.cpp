/*
 * Moves the contents info between its separate fields and the raw chunk body. Fields and body are
 * two copies of the same data, so WriteBody has to run after a field changes. ForTitle does this
 * itself, while the reading constructor starts from a finished body and fills the fields from it.
 */
#include "convert/smaf/SmafContentsInfoChunk.h"

#include "music/common/Cp932Text.h"

#include <algorithm>

namespace zep {

namespace {

constexpr std::string_view kTitleStart = "ST:";

} // namespace

SmafContentsInfoChunk::SmafContentsInfoChunk() {
    tag = MakeSmafTag("CNTI");
}

SmafContentsInfoChunk SmafContentsInfoChunk::ForTitle(std::string_view utf8Title) {
    SmafContentsInfoChunk chunk;
    std::string title = Cp932FromUtf8(utf8Title);
    // The cut is made after the conversion, because the limit counts bytes of code page 932 and
    // not of UTF-8.
    std::string_view kept = Cp932Prefix(title, kSmafOptionLimit - kTitleStart.size() - 1);
    std::string text = std::string(kTitleStart) + std::string(kept) + ",";
    chunk.option.assign(text.begin(), text.end());
    chunk.WriteBody();
    return chunk;
}

SmafContentsInfoChunk::SmafContentsInfoChunk(const SmafChunkData& chunk) : SmafChunkData(chunk) {
    ByteReader in(body);
    contentsClass = in.u8();
    contentsType = in.u8();
    codeType = in.u8();
    copyStatus = in.u8();
    copyCounts = in.u8();
    option.resize(std::min(in.remaining(), kSmafOptionLimit));
    in.bytes(option);
}

void SmafContentsInfoChunk::WriteBody() {
    body = {contentsClass, contentsType, codeType, copyStatus, copyCounts};
    body.insert(body.end(), option.begin(), option.end());
}

bool SmafContentsInfoChunk::Title(std::string& utf8Title) const {
    std::string_view text(reinterpret_cast<const char*>(option.data()), option.size());
    if (!text.starts_with(kTitleStart))
        return false;
    text.remove_prefix(kTitleStart.size());
    // Without a comma find gives npos and substr keeps all the rest, so an unclosed title still
    // reads.
    text = text.substr(0, text.find(','));
    utf8Title = Utf8FromCp932(text);
    return true;
}

} // namespace zep
