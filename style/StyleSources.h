#pragma once

#include "music/theory/ChordNameParsing.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

namespace zep {

class ChannelRoleAnalyzer;

// The state of a source tune, a MIDI file that a style is extracted from or that Convert mode
// composes anew: ten slots filled by the Channel Role dialog, the current source the extraction
// and Convert mode read, and what was learnt while reading it. Used by one thread at a time (the
// interface thread, or the composer thread of a Convert-mode run).

inline constexpr int kSourceSlotCount = 10;
// Entries of the analyzer's role and used tables that a slot keeps.
inline constexpr int kSourceRoleEntries = 18;
inline constexpr int kSourceChordNameCapacity = 1200;
inline constexpr int kMaxSourceDivision = 32767;

// Bars of the source, the first counted from 0. A count below 1 selects nothing.
struct SourceRange {
    int32_t startBar = 0;
    int32_t barCount = 0;

    bool operator==(const SourceRange&) const = default;
};

struct SourceSlot {
    std::filesystem::path path; // empty for a free slot
    std::array<int32_t, kSourceRoleEntries> roles{};
    std::array<int32_t, kSourceRoleEntries> used{};
    SourceRange range;

    bool IsFilled() const { return !path.empty(); }
};

extern std::array<SourceSlot, kSourceSlotCount> SourceSlots;
// The range the Channel Role dialog chose last, and that the extraction reads.
extern SourceRange CurrentSourceRange;
// The file Convert mode reads; set from a slot before each tune.
extern std::filesystem::path CurrentSourcePath;
// The slot of the last Convert-mode tune; -1 before the first.
extern int LastSourceSlot;
// Ticks per quarter note of the source last read: 1..kMaxSourceDivision once accepted.
extern int32_t SourceDivision;
// 1 major, 0 minor, from the key signature of the last source that had one.
extern int32_t SourceKeyMode;
// 1 once a source with a key signature was read.
extern int32_t SourceKeyFound;

// The chord names recognised in the current source, one field of kChordNameFieldSize bytes per
// window, with the window length and key the recognition gave.
struct SourceChordNameTable {
    std::array<char, kSourceChordNameCapacity * kChordNameFieldSize> names{};
    int32_t count = 0;
    int32_t windowTicks = 0;
    std::array<uint8_t, 2> key{};

    std::span<char> Fields() { return names; }
    std::span<const char> Fields() const { return names; }
    // The count, kept within the table.
    int Count() const;
    // The name of a window; "UnKnown" for a window at or beyond the count.
    std::string_view Name(int window) const;
    // Moves the windows [first, first + length) to the front and makes them the count; windows
    // beyond the count are left out.
    void KeepWindows(int first, int length);
    // Empties every field; a recognition starts from here.
    void Clear();
};

extern SourceChordNameTable SourceChordNames;

// The analyzer of the source being loaded or used; null when none. A ScopedSourceAnalyzer owns
// it; everyone else only reads it or clears the pointer.
extern ChannelRoleAnalyzer* SourceRoleAnalyzer;

// Makes a new analyzer current for its lifetime and owns it. When another was current already,
// it stays owned by its holder and comes back when this one ends.
class ScopedSourceAnalyzer {
public:
    ScopedSourceAnalyzer();
    ~ScopedSourceAnalyzer();
    ScopedSourceAnalyzer(const ScopedSourceAnalyzer&) = delete;
    ScopedSourceAnalyzer& operator=(const ScopedSourceAnalyzer&) = delete;

    ChannelRoleAnalyzer& Get() { return *owned_; }
    // True when an analyzer was current before this one.
    bool Replaced() const { return previous_ != nullptr; }

private:
    std::unique_ptr<ChannelRoleAnalyzer> owned_;
    ChannelRoleAnalyzer* previous_ = nullptr;
};

// The slot keeps the analyzer's roles and flags, the current range and the path.
void StoreSourceSlot(int slot, const std::filesystem::path& path, const ChannelRoleAnalyzer& analyzer);
// The slot's path, range, roles and flags become the current ones (the roles and flags into the
// analyzer when there is one). False for a slot number outside 0..9.
bool UseSourceSlot(int slot);
bool AnySourceSlotFilled();
// A filled slot drawn at random, other than the last one used unless ten draws found only that
// one; -1 when every slot is free.
int PickSourceSlot();
// Back to the state at program start.
void ResetSourceState();

} // namespace zep
