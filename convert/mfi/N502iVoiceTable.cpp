/*
 * Builds a table of 128 voices at compile time and looks programs up in it. The returned reference
 * points to static data, so it stays valid for the whole run.
 */
#include "convert/mfi/N502iVoiceTable.h"

namespace zep {

namespace {

constexpr N502iVoice kPiano = {0xF1, 0x21, 0x7B, 0x8C, 0xA0, 0x31, 0x57, 0x8C, 0x00, 0x00, 0x11, 0x22, 0x44};
constexpr N502iVoice kProgram1 = {0x71, 0x61, 0x7B, 0x89, 0x80, 0x31, 0x57,
                                  0x8C, 0x00, 0x30, 0x31, 0x62, 0x00};
constexpr N502iVoice kProgram127 = {0x21, 0x6C, 0x03, 0xFC, 0xA7, 0x65, 0x67,
                                    0xFC, 0x00, 0x00, 0x33, 0x00, 0x00};

// Only these three voices are known; every other program sounds as the piano of program 0.
constexpr std::array<N502iVoice, kN502iVoices> MakeTable() {
    std::array<N502iVoice, kN502iVoices> table{};
    // The piano goes into every entry first; the two exceptions must follow or they would be
    // overwritten.
    for (N502iVoice& voice : table)
        voice = kPiano;
    table[1] = kProgram1;
    table[127] = kProgram127;
    return table;
}

constexpr std::array<N502iVoice, kN502iVoices> kTable = MakeTable();

} // namespace

const N502iVoice& N502iVoiceTable(int program) {
    // Programs -1 and 128, for example, both give entry 0.
    return kTable[program >= 0 && program < kN502iVoices ? program : 0];
}

} // namespace zep
