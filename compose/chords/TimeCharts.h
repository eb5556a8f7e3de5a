#pragma once

#include "compose/chords/KnowledgeText.h"
#include "compose/shared/ComposeWorkspace.h"

namespace zep {

// Ticks of one bar of the current style: 384 in 4/4, 288 in 3/4, 336 in 7/8.
int CurrentBarTicks();

// The chord lengths of one chart of the text, drawn at random, ended by 0. A chart length of 0 (or
// one that is no number) ends the chart with message 58; in 3/4 a length other than 288 or 576
// shows message 59, in 7/8 one other than 336 message 60, and the length is kept.
void ChooseTimeChart(ChordLengths& lengths, const KnowledgeText& text);

// Four lengths of a section by rule: one bar each with Chord Length 1, else drawn whole or half
// bars (two bars at most in 4/4), then 0.
void MakeFixedChordLengths(ChordLengths& lengths);

// The lengths before the ending 0.
int CountChordLengths(const ChordLengths& lengths);

} // namespace zep
