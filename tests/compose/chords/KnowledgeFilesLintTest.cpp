// Lint over the knowledge files shipped in resources/knowledge/: their layout, and the limits
// within which the composer can use them. The texts are parsed here, independently of the
// composer's own reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zep {
namespace {

// The loader keeps only this many bytes of a file and still reports success, so a longer file
// would lose its last entries without failing a load.
constexpr size_t kFileLimit = 6400;
// Counted after blanks and line ends are dropped. The composer's reader cuts a longer field here
// and moves on to the next one.
constexpr size_t kFieldLimit = 83;
// Two 4-character chord codes, 3 rate digits, the bar, CR and LF: 4 + 4 + 3 + 1 + 2 = 14.
constexpr size_t kTransitionRecordSize = 14;
// 200 records of 14 bytes take 2800 bytes, so a pattern file reaches this limit well before
// kFileLimit.
constexpr size_t kMaxTransitions = 200;
constexpr size_t kMaxTransitionsPerChord = 30;
// Weights are scaled by an eighth of the highest rate. Below 8 that integer division gives 0 and
// the divisor has to be raised to 1, so the top weight no longer reaches 9.
constexpr int kLowestTopRate = 8;
// The weight digit that the "Very Simple" and "One Chord" styles still accept.
constexpr int kStrongWeight = 5;
constexpr size_t kMaxCadenceChords = 8;
// Pattern Length 4 always asks for a final section of four chords.
constexpr size_t kFixedFinalChords = 4;
constexpr int kMinSectionBars = 2;
constexpr int kMaxSectionBars = 8;
constexpr int kPlainSectionBars = 4;
// Four characters of chord code and one digit for each of the 12 pitch classes.
constexpr int kNoteFieldSize = 16;
// The index of a letter is its pitch class, from C = 0 to B = 11. Lower case marks the flat note,
// so 'e' is 3 and 'b' is 10. Reordering the letters would shift every chord tone worked out below.
constexpr char kRoots[] = "CdDeEFgGaAbB";
// What may follow the root: the third (M or m), the fifth (P or d) and the seventh (s, S, or d for
// none). With 12 roots this makes 96 chord codes, and CheckNoteWeights wants an entry for each.
const std::vector<std::string> kQualities = {"MPs", "MPS", "mPs", "mPS", "mds", "mdS", "mPd", "MPd"};

using Problems = std::vector<std::string>;

// Climbs two levels from the test data folder. A trailing slash in ZEP_TEST_DATA_DIR would use up
// one of the two steps.
std::filesystem::path KnowledgeFolder() {
    return std::filesystem::path(ZEP_TEST_DATA_DIR).parent_path().parent_path() / "resources" / "knowledge";
}

// A missing file is recorded as a failure and read as an empty text, so the calling test goes on
// and may list further problems that follow from the emptiness.
std::string ReadKnowledgeFile(const std::string& name) {
    // Binary mode keeps CR LF as two bytes on every platform; ParseTransitions relies on that for
    // its 14-byte records.
    std::ifstream in(KnowledgeFolder() / name, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << name << ": missing from " << KnowledgeFolder();
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

bool IsSkipped(char c) {
    return c == '\r' || c == '\n' || c == ' ';
}

// Fields as the composer reads them: each runs up to a "|"; CR, LF and blanks never belong to one.
std::vector<std::string> SplitFields(std::string_view text, std::string* unterminated) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : text) {
        // A bar closes a field even when nothing stands before it, so "||" gives two empty fields.
        // What follows the last bar goes to the caller instead, and stays empty if it is only
        // blanks and line ends.
        if (c == '|') {
            fields.push_back(field);
            field.clear();
        } else if (!IsSkipped(c)) {
            field += c;
        }
    }
    *unterminated = field;
    return fields;
}

// Rules common to all the knowledge files, whatever their layout. Nothing here stops the later
// checks, so one text can report several kinds of problem.
Problems CheckText(const std::string& name, std::string_view text) {
    Problems problems;
    if (text.size() > kFileLimit)
        problems.push_back(name + ": " + std::to_string(text.size()) +
                           " bytes, more than the composer reads");
    for (size_t i = 0; i < text.size(); ++i) {
        // std::isprint is undefined for negative values, which a plain char can hold for bytes
        // above 127.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!(std::isprint(c) || c == '\r' || c == '\n')) {
            problems.push_back(name + ": byte " + std::to_string(c) + " at offset " + std::to_string(i));
            // One report is enough: a file in a wrong encoding would otherwise give a problem for
            // nearly every byte.
            break;
        }
    }
    std::string tail;
    std::vector<std::string> fields = SplitFields(text, &tail);
    if (!tail.empty())
        problems.push_back(name + ": last field " + Quoted(tail) + " has no \"|\"");
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].size() > kFieldLimit)
            problems.push_back(name + " field " + std::to_string(i + 1) + ": longer than " +
                               std::to_string(kFieldLimit) + " characters");
    }
    return problems;
}

// The search length of 12 leaves out the terminating NUL of kRoots, so a NUL byte is no root.
// Returns -1 for any other character, which IsChordCode depends on.
int PitchClassOfRoot(char root) {
    const char* at = std::char_traits<char>::find(kRoots, 12, root);
    return at ? static_cast<int>(at - kRoots) : -1;
}

// The length is tested first because code[0] and substr(1) need characters to be there.
bool IsChordCode(std::string_view code) {
    return code.size() == 4 && PitchClassOfRoot(code[0]) >= 0 &&
           std::find(kQualities.begin(), kQualities.end(), code.substr(1)) != kQualities.end();
}

// Expects a code that IsChordCode accepts; a bad root would give -1 and a wrong index for the
// caller. Tones wrap at the octave: CMPS gives 0, 4, 7, 11, while bmds starts at 10 and gives 10,
// 1, 4, 8.
std::vector<int> ChordTonePitchClasses(std::string_view code) {
    int root = PitchClassOfRoot(code[0]);
    std::vector<int> tones = {root, (root + (code[1] == 'M' ? 4 : 3)) % 12,
                              (root + (code[2] == 'P' ? 7 : 6)) % 12};
    // A last letter d marks a triad, which has three tones instead of four.
    if (code[3] != 'd')
        tones.push_back((root + (code[3] == 's' ? 10 : 11)) % 12);
    return tones;
}

// Empty text and signs are refused, so a text that passes can go to std::stoi or std::stoul
// without failing for want of digits.
bool IsDecimal(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---------------------------------------------------------------------------------------------
// PATTERN: 14-byte records "FROMTO__RRR|" CR LF, as the knowledge-base editor writes them.

struct Transition {
    std::string from;
    std::string to;
    int rate = 0;
};

using TransitionMap = std::map<std::string, std::vector<Transition>>;

// Cuts the text by position rather than at the bars, so a single missing or extra byte shifts
// every record behind it. Records are appended to out, which is not cleared: callers start with an
// empty vector.
Problems ParseTransitions(const std::string& name, std::string_view text, std::vector<Transition>& out) {
    Problems problems;
    if (text.size() % kTransitionRecordSize != 0)
        problems.push_back(name + ": " + std::to_string(text.size()) + " bytes, not whole 14-byte records");
    // An incomplete record at the end is left alone here; the size check above has already
    // reported it.
    for (size_t at = 0; at + kTransitionRecordSize <= text.size(); at += kTransitionRecordSize) {
        std::string_view record = text.substr(at, kTransitionRecordSize);
        std::string where = name + " record " + std::to_string(at / kTransitionRecordSize + 1) + " " +
                            Quoted(record.substr(0, 11));
        // Without the line end in its place the slice may be out of step, and its codes and rate
        // would only give misleading reports.
        if (record.substr(11) != "|\r\n") {
            problems.push_back(where + ": does not end with \"|\" CR LF");
            continue;
        }
        Transition transition{std::string(record.substr(0, 4)), std::string(record.substr(4, 4)), 0};
        std::string_view rate = record.substr(8, 3);
        // A record with a bad code or a loop to itself is reported but still kept, so the checks
        // on the whole table see it. Only a record without a usable rate is dropped.
        if (!IsChordCode(transition.from) || !IsChordCode(transition.to))
            problems.push_back(where + ": bad chord code");
        if (transition.from == transition.to)
            problems.push_back(where + ": goes to the chord it comes from");
        if (!IsDecimal(rate) || rate == "000") {
            problems.push_back(where + ": rate is not 001..999");
            continue;
        }
        transition.rate = std::stoi(std::string(rate));
        out.push_back(transition);
    }
    return problems;
}

// Judges the table as a whole: its size, repeated pairs, the weights its rates turn into, and
// whether a walk along the transitions can get stuck or leave chords out. The rates are taken as 1
// to 999, as ParseTransitions delivers them.
Problems CheckTransitions(const std::string& name, const std::vector<Transition>& transitions,
                          const std::vector<std::string>& finalChords) {
    Problems problems;
    if (transitions.size() > kMaxTransitions)
        problems.push_back(name + ": " + std::to_string(transitions.size()) + " records, more than " +
                           std::to_string(kMaxTransitions));
    int topRate = 0;
    TransitionMap byChord;
    std::set<std::pair<std::string, std::string>> pairs;
    for (const Transition& transition : transitions) {
        topRate = std::max(topRate, transition.rate);
        byChord[transition.from].push_back(transition);
        // insert reports false when the same from and to have been seen before, even if the rates
        // differ.
        if (!pairs.insert({transition.from, transition.to}).second)
            problems.push_back(name + " record " + Quoted(transition.from + transition.to) + ": given twice");
    }
    if (topRate < kLowestTopRate)
        problems.push_back(name + ": highest rate " + std::to_string(topRate) + " is below 8");
    // Scales rates to weights of 1 and up. A highest rate of 800 gives 100, so a rate of 400
    // weighs 1 + 4 = 5 and just counts as strong, while 399 weighs 4. The max keeps the divisions
    // below from dividing by zero.
    const int divisor = std::max(1, topRate / 8);
    for (const auto& [from, outgoing] : byChord) {
        if (outgoing.size() > kMaxTransitionsPerChord)
            problems.push_back(name + " chord " + from + ": " + std::to_string(outgoing.size()) +
                               " transitions, more than " + std::to_string(kMaxTransitionsPerChord));
        int strongest = 0;
        for (const Transition& transition : outgoing) {
            strongest = std::max(strongest, 1 + transition.rate / divisor);
            // A chord that can be entered but has no transitions of its own would leave the
            // composer nowhere to go.
            if (!byChord.count(transition.to))
                problems.push_back(name + " record " + Quoted(from + transition.to) + ": " + transition.to +
                                   " is not a from-chord");
        }
        if (strongest < kStrongWeight)
            problems.push_back(name + " chord " + from + ": no transition of about half the highest rate");
    }
    // A tune can start on any of these chords, so each needs a way out.
    for (const std::string& chord : finalChords) {
        if (!byChord.count(chord))
            problems.push_back(name + ": no transition out of the closing chord " + chord);
    }
    // Every chord of the table can turn up in a tune that starts on one of the closing chords.
    std::set<std::string> reached(finalChords.begin(), finalChords.end());
    std::vector<std::string> pending(finalChords.begin(), finalChords.end());
    // Follows the transitions from all closing chords at once. A chord is queued only when it is
    // first added to reached, so the loop ends although the table is full of cycles.
    while (!pending.empty()) {
        auto outgoing = byChord.find(pending.back());
        pending.pop_back();
        // A closing chord without transitions has been reported above and leads no further.
        if (outgoing == byChord.end())
            continue;
        for (const Transition& transition : outgoing->second) {
            if (reached.insert(transition.to).second)
                pending.push_back(transition.to);
        }
    }
    // A from-chord left out of reached is dead weight: its records could not be used in any tune
    // that starts on a closing chord.
    for (const auto& entry : byChord) {
        if (!reached.count(entry.first))
            problems.push_back(name + " chord " + entry.first + ": never reached from a closing chord");
    }
    return problems;
}

bool HasTransition(const std::vector<Transition>& transitions, std::string_view from, std::string_view to) {
    return std::any_of(transitions.begin(), transitions.end(),
                       [&](const Transition& t) { return t.from == from && t.to == to; });
}

// ---------------------------------------------------------------------------------------------
// RESOLUT, TIMECHT and RESTIME: a count field, then that many entries.

Problems ParseCounted(const std::string& name, std::string_view text, std::vector<std::string>& entries) {
    Problems problems;
    std::string tail;
    std::vector<std::string> fields = SplitFields(text, &tail);
    // Without a count there is no telling where the entries begin, so entries is left as the
    // caller passed it. An unterminated last field is not reported here, as CheckText does that.
    if (fields.empty() || !IsDecimal(fields.front())) {
        problems.push_back(name + ": first field is not a count");
        return problems;
    }
    entries.assign(fields.begin() + 1, fields.end());
    // The composer takes no more entries than are present, and a count that is too small hides the
    // rest, so a difference either way is a problem.
    if (std::stoul(fields.front()) != entries.size())
        problems.push_back(name + ": count " + fields.front() + " but " + std::to_string(entries.size()) +
                           " entries");
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].empty())
            problems.push_back(name + " entry " + std::to_string(i + 1) + ": empty");
    }
    return problems;
}

// A remainder of one to three characters is dropped silently, so callers have to check that the
// length is a multiple of 4.
std::vector<std::string> CadenceChords(const std::string& entry) {
    std::vector<std::string> chords;
    for (size_t at = 0; at + 4 <= entry.size(); at += 4)
        chords.push_back(entry.substr(at, 4));
    return chords;
}

// Every step of a cadence, and the step from its last chord to closingChord, must be a transition
// of the pattern table used with it. For DmPsGMPs closing on CMPS that means DmPs to GMPs and GMPs
// to CMPS.
Problems CheckCadences(const std::string& name, const std::vector<std::string>& cadences,
                       const std::vector<Transition>& transitions, const std::string& closingChord,
                       const std::set<size_t>& wantedCounts) {
    Problems problems;
    std::map<size_t, std::set<std::string>> openingsByCount;
    for (size_t i = 0; i < cadences.size(); ++i) {
        std::string where = name + " entry " + std::to_string(i + 1) + " " + Quoted(cadences[i]);
        std::vector<std::string> chords = CadenceChords(cadences[i]);
        if (cadences[i].size() % 4 != 0 || chords.empty() || chords.size() > kMaxCadenceChords) {
            problems.push_back(where + ": not 1 to 8 chord codes");
            continue;
        }
        if (!std::all_of(chords.begin(), chords.end(), IsChordCode)) {
            problems.push_back(where + ": bad chord code");
            continue;
        }
        // Recorded before the transitions are checked, so a cadence with a wrong step still counts
        // as an opening and does not cause a second, misleading report.
        openingsByCount[chords.size()].insert(chords.front());
        for (size_t k = 0; k + 1 < chords.size(); ++k) {
            if (!HasTransition(transitions, chords[k], chords[k + 1]))
                problems.push_back(where + ": " + chords[k] + " to " + chords[k + 1] + " is no transition");
        }
        if (!HasTransition(transitions, chords.back(), closingChord))
            problems.push_back(where + ": " + chords.back() + " does not lead into " + closingChord);
    }
    // Two openings per count, so that one differing from the chord before is always at hand.
    for (size_t count : wantedCounts) {
        // Looking up a count that no cadence has creates an empty set, which is reported like a
        // set with one opening.
        if (openingsByCount[count].size() < 2)
            problems.push_back(name + ": fewer than two cadences of " + std::to_string(count) +
                               " chords with different first chords");
    }
    return problems;
}

// Lengths are in ticks, 96 to the quarter note: a 4/4 bar is 4 x 96 = 384, a 3/4 bar 3 x 96 = 288
// and a 7/8 bar 7 x 48 = 336.
struct Meter {
    const char* name;
    int barTicks;
    std::set<int> lengths;
};

// A chord may last a quarter of a bar, half a bar, one bar or two. The other meters allow whole
// bars only.
const Meter kFourFour = {"4/4", 384, {96, 192, 384, 768}};
const Meter kThreeFour = {"3/4", 288, {288, 576}};
const Meter kSevenEight = {"7/8", 336, {336}};

// Each entry is one section, with three digits for the length of each chord: 384384 in 4/4 is two
// chords over two bars. When chordCounts is given, it collects the number of chords per section
// for CheckCadences; null means that nobody needs it.
Problems CheckTimeCharts(const std::string& name, const std::vector<std::string>& charts, const Meter& meter,
                         bool finalSection, std::set<size_t>* chordCounts) {
    Problems problems;
    size_t longSections = 0;
    for (size_t i = 0; i < charts.size(); ++i) {
        std::string where = name + " entry " + std::to_string(i + 1) + " " + Quoted(charts[i]);
        // An empty entry passes the test on the length, as 0 is a multiple of 3, but IsDecimal
        // refuses it.
        if (charts[i].size() % 3 != 0 || !IsDecimal(charts[i])) {
            problems.push_back(where + ": not a run of 3-digit lengths");
            continue;
        }
        int ticks = 0;
        size_t count = charts[i].size() / 3;
        for (size_t at = 0; at < charts[i].size(); at += 3) {
            int length = std::stoi(charts[i].substr(at, 3));
            ticks += length;
            if (!meter.lengths.count(length))
                problems.push_back(where + ": length " + std::to_string(length) + " is not a " + meter.name +
                                   " length");
        }
        // In 3/4 this allows multiples of 288 from 576 to 2304 ticks.
        if (ticks % meter.barTicks != 0 || ticks < kMinSectionBars * meter.barTicks ||
            ticks > kMaxSectionBars * meter.barTicks)
            problems.push_back(where + ": not 2 to 8 whole bars");
        if (ticks > kPlainSectionBars * meter.barTicks)
            ++longSections;
        // Only final sections are filled from a cadence, so ordinary ones may hold more chords.
        if (finalSection && count > kMaxCadenceChords)
            problems.push_back(where + ": more chords than a cadence holds");
        if (chordCounts)
            chordCounts->insert(count);
    }
    // Multiplying avoids the rounding of a division. Exactly a quarter passes: of 16 sections 4
    // may be long, but with 5 the test is 20 > 16.
    if (longSections * 4 > charts.size())
        problems.push_back(name + ": more than a quarter of the sections are longer than 4 bars");
    return problems;
}

// ---------------------------------------------------------------------------------------------
// NOTE: fields of a chord code and 12 weight digits for C..B.

constexpr int kBlueNotes[] = {3, 6, 10}; // E flat, G flat and B flat over the key of C
// A character, since it is compared with the digits as they stand in the text; '0' to '9' are in
// ascending order.
constexpr char kLeastBlueWeight = '6';

// The digit at index n is the weight of pitch class n. In CMPs908495493894 the chord tones 0, 4, 7
// and 10 all carry a 9, as the rule demands.
Problems CheckNoteWeights(const std::string& name, std::string_view text, bool blues) {
    Problems problems;
    std::string tail;
    std::set<std::string> codes;
    std::vector<std::string> fields = SplitFields(text, &tail);
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string& field = fields[i];
        std::string where = name + " entry " + std::to_string(i + 1) + " " + Quoted(field);
        std::string code = field.substr(0, 4);
        // substr(4) throws on a field shorter than four characters, so the size is tested first.
        std::string digits = field.size() > 4 ? field.substr(4) : "";
        // Fields that fail are skipped, because the checks below index up to digits[11] and need a
        // valid root.
        if (field.size() != kNoteFieldSize || !IsChordCode(code) || !IsDecimal(digits)) {
            problems.push_back(where + ": not a chord code and 12 weight digits");
            continue;
        }
        if (!codes.insert(code).second)
            problems.push_back(where + ": chord given twice");
        for (int pitchClass : ChordTonePitchClasses(code)) {
            if (digits[pitchClass] != '9')
                problems.push_back(where + ": chord tone " + std::to_string(pitchClass) +
                                   " does not weigh 9");
        }
        if (std::count_if(digits.begin(), digits.end(), [](char d) { return d >= '6'; }) < 2)
            problems.push_back(where + ": no usable note besides one strong one");
        // CMPs908795693894 passes with 7, 6 and 9 at indices 3, 6 and 10; with a 4 at index 3 it
        // would fail.
        if (blues) {
            for (int pitchClass : kBlueNotes) {
                if (digits[pitchClass] < kLeastBlueWeight)
                    problems.push_back(where + ": blue note " + std::to_string(pitchClass) + " is weak");
            }
        }
    }
    // Runs through all 96 combinations of root and quality. An empty file therefore reports 96
    // missing entries.
    for (const char* root = kRoots; *root; ++root) {
        for (const std::string& quality : kQualities) {
            if (!codes.count(*root + quality))
                problems.push_back(name + ": no entry for " + *root + quality);
        }
    }
    return problems;
}

// Adds one non-fatal failure per problem, so a single run lists the problems of all files.
void ExpectNoProblems(const Problems& problems) {
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
}

// Looks for one expected report and ignores the others, since a broken sample often breaks several
// rules at once.
bool Mentions(const Problems& problems, std::string_view fragment) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(fragment) != std::string::npos; });
}

// Files that belong together: the cadences in resolut are checked against the transitions in
// pattern. The order of finalChords matters, as cadences must lead into the first chord only,
// while the pattern must offer a way out of each.
struct HarmonySet {
    const char* pattern;
    const char* resolut;
    // The closing chords this table can be asked to start from; the first one is its own key's.
    std::vector<std::string> finalChords;
};

const HarmonySet kHarmonySets[] = {
    {"PATTERN.DB", "RESOLUT.DB", {"CMPS", "CMPs", "AmPs"}},
    {"PATTERN.DB2", "RESOLUT.DB2", {"AmPs", "CMPS", "CMPs"}},
    {"PATTERN.DBB", "RESOLUT.DBB", {"CMPs", "CMPS", "AmPs"}},
};

// finalSection marks the RESTIME charts, whose chord counts decide which cadences are needed.
struct ChartFile {
    const char* name;
    const Meter* meter;
    bool finalSection;
};

const ChartFile kChartFiles[] = {
    {"TIMECHT.DB", &kFourFour, false},   {"TIMECHT.DB2", &kFourFour, false},
    {"TIMECHT3.DB", &kThreeFour, false}, {"TIMECHT7.DB", &kSevenEight, false},
    {"RESTIME.DB", &kFourFour, true},    {"RESTIME.DB2", &kFourFour, true},
    {"RESTIME3.DB", &kThreeFour, true},  {"RESTIME7.DB", &kSevenEight, true},
};

// The names are opened as written, so their case must match the shipped files where the file
// system tells case apart. This list is separate from the tables above: a new file has to be added
// to both.
TEST(KnowledgeFilesLintTest, EveryFileFitsTheComposerBufferAndEndsItsFields) {
    const char* names[] = {"PATTERN.DB",  "PATTERN.DB2", "PATTERN.DBB", "RESOLUT.DB",
                           "RESOLUT.DB2", "RESOLUT.DBB", "TIMECHT.DB",  "TIMECHT.DB2",
                           "TIMECHT3.DB", "TIMECHT7.DB", "RESTIME.DB",  "RESTIME.DB2",
                           "RESTIME3.DB", "RESTIME7.DB", "NOTE.DB",     "note.dbb"};
    for (const char* name : names)
        ExpectNoProblems(CheckText(name, ReadKnowledgeFile(name)));
}

TEST(KnowledgeFilesLintTest, TransitionTablesAreEditorRecordsWithinTheComposerLimits) {
    for (const HarmonySet& set : kHarmonySets) {
        // A new vector for each set, because ParseTransitions appends.
        std::vector<Transition> transitions;
        ExpectNoProblems(ParseTransitions(set.pattern, ReadKnowledgeFile(set.pattern), transitions));
        ExpectNoProblems(CheckTransitions(set.pattern, transitions, set.finalChords));
    }
}

TEST(KnowledgeFilesLintTest, TimeChartsUseTheLengthsOfTheirMeter) {
    for (const ChartFile& file : kChartFiles) {
        std::vector<std::string> charts;
        ExpectNoProblems(ParseCounted(file.name, ReadKnowledgeFile(file.name), charts));
        ExpectNoProblems(CheckTimeCharts(file.name, charts, *file.meter, file.finalSection, nullptr));
    }
}

TEST(KnowledgeFilesLintTest, CadencesMatchEveryFinalSectionAndLeadHome) {
    // Styles mix freely, so any RESOLUT file may meet any RESTIME file.
    std::set<size_t> wantedCounts = {kFixedFinalChords};
    for (const ChartFile& file : kChartFiles) {
        std::vector<std::string> charts;
        // Problems in the charts are dropped here because the time chart test reports them. A file
        // whose count or entries are wrong adds no chord counts.
        if (file.finalSection && ParseCounted(file.name, ReadKnowledgeFile(file.name), charts).empty())
            CheckTimeCharts(file.name, charts, *file.meter, true, &wantedCounts);
    }
    for (const HarmonySet& set : kHarmonySets) {
        std::vector<Transition> transitions;
        // The result is ignored for the same reason: the transition test reports bad records. A
        // record lost in parsing can still show up below as a missing transition.
        ParseTransitions(set.pattern, ReadKnowledgeFile(set.pattern), transitions);
        std::vector<std::string> cadences;
        ExpectNoProblems(ParseCounted(set.resolut, ReadKnowledgeFile(set.resolut), cadences));
        ExpectNoProblems(
            CheckCadences(set.resolut, cadences, transitions, set.finalChords.front(), wantedCounts));
    }
}

TEST(KnowledgeFilesLintTest, NoteWeightsCoverEveryChordWithStrongChordTones) {
    ExpectNoProblems(CheckNoteWeights("NOTE.DB", ReadKnowledgeFile("NOTE.DB"), false));
    ExpectNoProblems(CheckNoteWeights("note.dbb", ReadKnowledgeFile("note.dbb"), true));
}

// Feeds each checker a small broken text, so that a rule which has stopped working is noticed even
// while the shipped files are in order.
TEST(KnowledgeFilesLintTest, RulesCatchBrokenTexts) {
    std::vector<Transition> transitions;
    // The first record lacks its CR and is 13 bytes long, so the 14-byte slice takes in the G of
    // the next one and does not end in CR LF.
    EXPECT_TRUE(Mentions(ParseTransitions("P", "CMPSGMPs800|\nGMPsCMPS800|\r\n", transitions), "CR LF"));

    // The divisor is 800 / 8 = 100, so the only way out of GMPs weighs 1 + 3 = 4, one below
    // kStrongWeight. DmPs is entered but has no record of its own.
    transitions = {{"CMPS", "GMPs", 800}, {"GMPs", "CMPS", 300}, {"CMPS", "DmPs", 100}};
    Problems problems = CheckTransitions("P", transitions, {"CMPS"});
    EXPECT_TRUE(Mentions(problems, "P record \"CMPSDmPs\": DmPs is not a from-chord"));
    EXPECT_TRUE(Mentions(problems, "P chord GMPs: no transition of about half"));

    std::vector<std::string> entries;
    EXPECT_TRUE(Mentions(ParseCounted("R", "3|\r\nGMPs|\r\nFMPd|\r\n", entries), "count 3 but 2 entries"));
    EXPECT_TRUE(Mentions(
        CheckCadences("R", {"DmPsGMPs", "GMPsAmPs"}, {{"DmPs", "GMPs", 8}, {"GMPs", "CMPS", 8}}, "CMPS", {2}),
        "R entry 2 \"GMPsAmPs\": GMPs to AmPs is no transition"));

    // 384 is a 4/4 length, and a single 288 is one bar where two are the least.
    problems = CheckTimeCharts("T", {"288384", "288"}, kThreeFour, false, nullptr);
    EXPECT_TRUE(Mentions(problems, "T entry 1 \"288384\": length 384 is not a 3/4 length"));
    EXPECT_TRUE(Mentions(problems, "T entry 2 \"288\": not 2 to 8 whole bars"));

    // Index 11 of the first entry holds an 8 although B belongs to CMPS. The second has all its
    // fields well formed but a 0 at index 3, the first of the blue notes.
    problems = CheckNoteWeights("N", "CMPS909099090908|CMPs909099090909|", true);
    EXPECT_TRUE(Mentions(problems, "N entry 1 \"CMPS909099090908\": chord tone 11 does not weigh 9"));
    EXPECT_TRUE(Mentions(problems, "N entry 2 \"CMPs909099090909\": blue note 3 is weak"));
    EXPECT_TRUE(Mentions(problems, "N: no entry for BMPd"));
    EXPECT_TRUE(Mentions(CheckText("N", "CMPS90909909090|CMPs"), "last field \"CMPs\" has no"));
}

} // namespace
} // namespace zep
