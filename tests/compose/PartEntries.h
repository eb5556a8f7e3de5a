#pragma once

#include "compose/shared/PartEventList.h"

#include <utility>
#include <vector>

namespace zep::test {

// (length at 96 a quarter, note; 0 a rest) of each event of a part list.
using Entries = std::vector<std::pair<int, int>>;

inline Entries EntriesOf(const PartEventList& list) {
    Entries entries;
    for (const PartEvent& event : list)
        entries.emplace_back(event.length, event.note);
    return entries;
}

// A list of notes from the entries.
inline PartEventList ListOf(const Entries& entries) {
    PartEventList list;
    for (auto [length, note] : entries)
        list.AddNote(length, note);
    return list;
}

} // namespace zep::test
