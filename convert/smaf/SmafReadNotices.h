#pragma once

#include <string>
#include <vector>

namespace zep {

// What a SMAF reader noticed while it read one file, shown once the file is read: one box, the
// reason when the file is refused, else the first thing noticed, so that a damaged file costs one
// box, not one per event.
class SmafReadNotices {
public:
    void Add(const std::string& text);
    // A text of the chunk or the data table, by its code.
    void Chunk(int code);
    void Data(int code);
    // The file cannot be read: the reason is the first notice when there is one, else the text,
    // else that the format is not supported.
    void Refuse(const std::string& text = {});
    // The file's content type or score-track format is none this program reads.
    void RefuseFormat();
    bool Refused() const { return refused_; }
    bool Empty() const { return texts_.empty() && !refused_; }
    // Shows the one box and forgets everything.
    void Show();

private:
    std::vector<std::string> texts_;
    bool refused_ = false;
    bool formatRefused_ = false;
    std::string refusal_;
};

} // namespace zep
