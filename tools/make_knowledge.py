#!/usr/bin/python3
"""Writes the composer's knowledge files into resources/knowledge/.

The harmony (transitions, cadences, time charts) is written out by hand below; only the
note weights are computed, from one chord scale per chord chosen to fit the key of C
major / A minor (or the C blues scale for note.dbb).

Run from anywhere: /usr/bin/python3 tools/make_knowledge.py
"""

import os
import sys

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "knowledge")

ROOTS = "CdDeEFgGaAbB"  # pitch classes 0..11; lower case is the flat of that letter
QUALITIES = ["MPs", "MPS", "mPs", "mPS", "mds", "mdS", "mPd", "MPd"]
CHORD_TONES = {  # semitones above the root
    "MPs": (0, 4, 7, 10),
    "MPS": (0, 4, 7, 11),
    "mPs": (0, 3, 7, 10),
    "mPS": (0, 3, 7, 11),
    "mds": (0, 3, 6, 10),
    "mdS": (0, 3, 6, 11),
    "mPd": (0, 3, 7),
    "MPd": (0, 4, 7),
}

# ---------------------------------------------------------------------------------------------
# Chord transitions: "from: to rate to rate ...". Rates run up to 800, so the composer's weight
# digit is 1 + rate / 100: 800 is 9, 400 is 5 (the least that "Very Simple" styles accept),
# 300 is 4 ("Simple"), 200 is 3 ("Normal"), below 100 is 1 (only "Complex" styles take those).
# Triads and the plain functional moves carry the high rates, seventh chords the middle ones,
# secondary dominants and borrowed chords the low ones.

# C major: diatonic triads and sevenths, secondary dominants (A7 B7 C7 D7 E7), the ii of V/vi
# (Bm7b5), passing half-diminished chords (C#m7b5, F#m7b5), chords borrowed from C minor
# (Fm Fm7 Dm7b5 Ab Eb Bb Bb7), the tritone substitute Db7 and the line cliche Dm DmM7 Dm7 and
# Am AmM7 Am7 D7.
PATTERN_DB = """
CMPS: FMPd 700 AmPd 600 FMPS 500 GMPd 500 AmPs 500 GMPs 400 DmPs 400 EmPs 300 CMPs 300
      EmPd 200 EMPs 150 AMPs 100 FmPd 100 aMPS 100 bMPs 100 dmds 080
CMPd: FMPd 800 GMPd 700 AmPd 700 GMPs 500 DmPd 400 EmPd 400 CMPs 300 FMPS 300 AmPs 300
      DmPs 300 EMPs 150 bMPd 150 FmPd 100 aMPS 100
CMPs: FMPd 800 FMPS 600 FMPs 500 GMPs 400 FmPd 200 DmPs 200 bMPs 100
FMPs: CMPs 700 CMPd 500 GMPs 400 gmds 200
DmPs: GMPs 800 GMPd 400 EmPs 300 FMPS 200 AmPs 150 dMPs 150 CMPd 150 EMPs 100
DmPd: GMPd 700 GMPs 600 CMPd 300 FMPd 300 EmPd 300 AmPd 300 DmPS 100 dMPs 100
DmPS: DmPs 700 Bmds 300 GMPs 200
EmPs: AmPs 800 AmPd 600 FMPS 500 FMPd 500 DmPs 400 AMPs 250 GMPd 200 eMPS 080
EmPd: AmPd 800 FMPd 700 AmPs 300 DmPd 300 CMPd 200 AMPs 150
FMPS: GMPs 700 GMPd 500 EmPs 500 CMPS 500 DmPs 300 AmPs 300 CMPd 300 FmPd 250 EmPd 200
      FmPs 150 gmds 150 bMPs 150
FMPd: GMPd 800 CMPd 700 GMPs 600 AmPd 400 CMPS 300 DmPd 300 EmPd 300 FmPd 250 EMPs 150
      bMPd 100
FmPd: CMPd 700 CMPS 500 GMPs 300 bMPs 300 Dmds 150 aMPS 100
FmPs: bMPs 700 CMPS 500 GMPs 300 CMPd 300
GMPs: CMPS 800 CMPd 800 AmPd 500 AmPs 400 CMPs 200 EmPs 200 FMPd 200 aMPS 150
GMPd: CMPd 800 CMPS 600 AmPd 500 FMPd 400 EmPd 300 AmPs 300 GMPs 300 FMPS 200 EMPs 100
AmPs: DmPs 800 FMPS 600 FMPd 500 DmPd 400 DMPs 300 GMPs 300 EmPs 300 CMPS 200 GMPd 200
      Bmds 150 BMPs 100 Dmds 100
AmPd: FMPd 800 DmPd 600 GMPd 400 EmPd 400 DmPs 400 CMPd 300 FMPS 300 GMPs 200 EMPs 200
      AmPS 150
AmPS: AmPs 800 gmds 300 DMPs 300 FMPS 200
Bmds: EMPs 800 CMPd 300 GMPs 200 EmPd 150
AMPs: DmPs 800 DmPd 700 DMPs 300
BMPs: EmPs 800 EmPd 700 EMPs 300 AmPs 150
DMPs: GMPs 800 GMPd 700 DmPs 150
EMPs: AmPs 800 AmPd 700 AMPs 300 FMPS 200 FMPd 200
gmds: GMPd 600 GMPs 500 BMPs 400 CMPd 300 EmPs 200 FMPS 100
dmds: DmPs 700 DmPd 600
aMPS: bMPs 600 bMPd 500 GMPs 400 CMPS 300 FmPd 200
bMPs: CMPS 800 CMPd 700 FMPd 300 aMPS 150 eMPS 100
bMPd: CMPd 700 FMPd 600 CMPS 400 aMPS 150
eMPS: DmPs 500 aMPS 400 FmPs 300 bMPs 300
Dmds: GMPs 800 GMPd 400
dMPs: CMPS 800 CMPd 700
"""

# A minor: natural minor with the harmonic-minor dominant (E, E7), the Dorian IV7 (D7), the
# Andalusian descent Am G F E, the circle Dm7 G7 Cmaj7 Fmaj7 Bm7b5 E7, the Neapolitan Bb, the
# secondary dominants A7 (to Dm), B7 (to Em/E7), C7 (to F), G7 (to C) and the line cliches
# Am AmM7 Am7 Am6(F#m7b5) and Dm DmM7 Dm7.
PATTERN_DB2 = """
AmPs: DmPs 700 FMPS 600 DmPd 500 FMPd 500 EmPs 400 EMPs 400 GMPd 400 CMPS 400 Bmds 300
      DMPs 300 CMPd 300 GMPs 200 gmds 150 AMPs 100 bMPd 080
AmPd: FMPd 700 GMPd 700 DmPd 700 EMPd 500 EMPs 500 CMPd 500 AmPS 300 EmPs 300 FMPS 300
      Bmds 200 DMPs 200 AMPs 100 bMPd 100
AmPS: AmPs 800 gmds 400 DMPs 300 FMPS 200
gmds: FMPS 600 BMPs 400 EMPs 400 FMPd 300
Bmds: EMPs 800 EMPd 500 EmPs 200 CMPS 100
CMPS: FMPS 600 DmPs 500 FMPd 400 AmPs 400 EmPs 300 GMPd 300 Bmds 200 EMPs 200 CMPs 200
CMPd: FMPd 700 GMPd 600 AmPd 500 DmPd 400 FMPS 300 DmPs 300 EMPd 300 EmPs 200 EMPs 200
      CMPs 150
CMPs: FMPS 800 FMPd 700 DmPs 150
DmPs: EMPs 700 GMPs 600 EmPs 400 AmPs 400 Bmds 300 EMPd 300 GMPd 300 FMPS 200 CMPS 200
      bMPd 100
DmPd: EMPd 700 EMPs 600 AmPd 500 GMPd 500 FMPd 300 CMPd 300 Bmds 200 EmPs 200 DmPS 150
      bMPd 100
DmPS: DmPs 700 Bmds 300 EMPs 200 GMPs 200
DMPs: AmPs 500 GMPd 500 AmPd 400 GMPs 300 FMPS 200 EMPs 150
EmPs: AmPs 700 AmPd 500 FMPS 500 FMPd 400 DmPs 300 CMPS 300 AMPs 200 GMPd 200 EMPs 150
EMPs: AmPd 800 AmPs 800 FMPS 400 FMPd 400 AmPS 200 AMPs 200 DmPs 100
EMPd: AmPd 800 AmPs 500 FMPd 400 EMPs 300 DmPd 200
FMPS: EMPs 700 Bmds 400 GMPd 400 DmPs 400 GMPs 300 EmPs 300 CMPS 300 AmPs 300 bMPd 100
FMPd: GMPd 800 EMPd 600 EMPs 500 CMPd 500 AmPd 400 DmPd 400 Bmds 200 EmPs 200 bMPd 100
GMPs: CMPS 800 CMPd 600 AmPs 400 AmPd 300 EmPs 200 FMPd 200
GMPd: AmPd 800 CMPd 600 FMPd 500 AmPs 500 EmPs 300 CMPS 300 GMPs 200 EMPd 200 DmPd 200
AMPs: DmPs 800 DmPd 700 DMPs 300
BMPs: EmPs 700 EMPs 500 EMPd 300
bMPd: EMPs 800 EMPd 600 AmPd 200
"""

# Blues in C: I7 IV7 V7 with the quick change, V7-IV7-I7, IV7-#IVdim-I, the ii-V into IV
# (Gm7 C7), minor iv (Fm7), the backdoor Bb7, and the turnarounds I-VI7-ii-V, iii-VI7-ii-V,
# I-bVI7-V7, chromatic Eb7 D7 Db7 and the tritone substitute Db7. Cmaj7 and Am7 are there for
# styles that end the blues on them.
PATTERN_DBB = """
CMPs: FMPs 800 GMPs 400 GmPs 300 AMPs 300 EmPs 200 DMPs 150 bMPs 150 aMPs 150 eMPs 100
FMPs: CMPs 800 gmds 400 GMPs 300 FmPs 200 bMPs 200 DmPs 100
GMPs: CMPs 800 FMPs 700 dMPs 200
gmds: CMPs 700 GMPs 400
GmPs: CMPs 800
AMPs: DmPs 700 DMPs 500
DmPs: GMPs 800 dMPs 200
DMPs: GMPs 800 dMPs 300 DmPs 200
EmPs: AMPs 800 eMPs 200
eMPs: DMPs 600 DmPs 400 aMPs 200
aMPs: GMPs 800 CMPs 200
dMPs: CMPs 800
bMPs: CMPs 600 FMPs 500
FmPs: CMPs 700 bMPs 400
CMPS: FMPs 600 CMPs 500 DmPs 300 AmPs 300 GMPs 300
AmPs: DmPs 700 DMPs 500 FMPs 300
"""

# ---------------------------------------------------------------------------------------------
# Cadences: the chords of the final section, which the closing chord then follows. Each one
# ends on a chord that leads home (V, V7, IV, iv, bVII, bVI-bVII, subV), and every chord pair
# inside is a move of the matching transition table.

RESOLUT_DB = """
GMPs
GMPd
FMPS
FmPd
bMPs
dMPs
DmPsGMPs
DmPsGMPs
FMPdGMPs
FMPSFmPd
FmPsbMPs
DmPsdMPs
AmPdGMPd
aMPSbMPd
DMPsGMPs
AmPsDmPsGMPs
FMPdGMPdGMPs
EmPsFMPSGMPs
CMPdFMPdGMPd
GMPsaMPSbMPs
AmPsDMPsGMPs
FMPSFmPsbMPs
DmPsEmPsFMPS
AmPsDmdsGMPs
CMPSAmPsDmPsGMPs
EmPsAmPsDmPsGMPs
AmPdFMPdDmPdGMPd
DmPsGMPsAmPsGMPs
CMPSAMPsDmPsGMPs
FMPSEmPsDmPsGMPs
FMPdFmPdCMPdGMPs
EmPsAMPsDMPsGMPs
CMPSEmPsAmPsDmPsGMPs
DmPsGMPsAmPsFMPdGMPs
FMPSEmPsAmPsDmPsGMPs
CMPdAmPdFMPdGMPdGMPs
AmPsDmPsGMPsaMPSbMPs
FMPdGMPdEmPdAmPdDmPdGMPd
EmPsAmPsDmPsGMPsCMPsFMPd
FMPSGMPsEmPsAmPsDmPsGMPs
FMPdGMPdAmPdEmPdFMPdDmPdGMPd
AmPsDmPsGMPsCMPSFMPSDmPsGMPs
CMPSAmPsDmPsGMPsEmPsAmPsDmPsGMPs
FMPdGMPdEmPdAmPdDmPdGMPdCMPdGMPs
EmPsAMPsDmPsGMPsCMPSFMPSFmPdbMPs
"""

RESOLUT_DB2 = """
EMPs
EMPs
EMPd
EmPs
GMPd
DmPs
BmdsEMPs
DmPsEMPs
FMPSEMPs
FMPdGMPd
DmPdEMPd
bMPdEMPs
FMPSBmdsEMPs
DmPsBmdsEMPs
GMPdFMPdEMPs
CMPSDmPsEMPs
FMPdbMPdEMPs
AmPdGMPdFMPdEMPs
AmPdGMPdFMPdEMPs
FMPSDmPsBmdsEMPs
CMPSFMPSBmdsEMPs
AmPSAmPsgmdsEMPs
EMPsFMPSDmPsEMPs
DmPsGMPsCMPSFMPSEMPs
FMPdGMPdAmPdDmPdEMPd
AmPsDmPsGMPsCMPSEMPs
DmPsGMPsCMPSFMPSBmdsEMPs
AmPdGMPdFMPdEMPsFMPSEMPs
AmPsDmPsGMPsCMPSFMPSBmdsEMPs
AmPdDmPdGMPdCMPdFMPdBmdsEMPs
AmPdGMPdFMPdEMPsAmPdGMPdFMPdEMPs
CMPSGMPdAmPdEmPsFMPSCMPSDmPsEMPs
"""

RESOLUT_DBB = """
GMPs
FMPs
dMPs
GMPsFMPs
DmPsGMPs
FMPsGMPs
aMPsGMPs
FmPsbMPs
AMPsDmPsGMPs
FMPsgmdsGMPs
GMPsFMPsGMPs
DMPsGMPsdMPs
CMPsAMPsDmPsGMPs
EmPsAMPsDmPsGMPs
CMPseMPsDMPsdMPs
GMPsFMPsCMPsGMPs
FMPsgmdsCMPsGMPs
GMPsFMPsCMPsaMPsGMPs
FMPsCMPsAMPsDMPsGMPs
FMPsFmPsCMPsAMPsDmPsGMPs
GMPsFMPsCMPseMPsDMPsdMPs
FMPsgmdsCMPsAMPsDmPsGMPsdMPs
GMPsFMPsCMPsEmPsAMPsDmPsGMPs
FMPsgmdsCMPsAMPsDmPsGMPsCMPsGMPs
FMPsFmPsCMPsEmPsAMPsDMPsGMPsdMPs
GMPsFMPsCMPsAMPsDmPsGMPsCMPsGMPs
CMPsFMPsCMPsEmPsAMPsDMPsGMPsdMPs
"""

# ---------------------------------------------------------------------------------------------
# Time charts: chord lengths in ticks (96 a beat). A section is 2 to 4 bars, now and then 8.
# Repeated lines make the common shapes likelier (the composer draws a line at random).

TIMECHT_DB = """
384384384384
384384384384
384384384384
384384
384384
768768
384384768
768384384
192192384
384192192
192192192192
384384384
384384192192
384192192384192192
192192384192192384
384384384192192
768384192192
384768384
384384384192096096
192096096384
192192192192192192192192
384384384384384384384384
768768768768
384384384384768768
"""

# Minor songs lean on longer chords.
TIMECHT_DB2 = """
384384384384
384384384384
384384384384
768768
768768
384384
768384384
384384768
768
192192384
384192192
384384384
384384192192
384192192384384
384384384192192
768384192192
384192192768
192192192192384384
384384384384384384384384
768768768768
768768384384384384
"""

TIMECHT3_DB = """
288288288288
288288288288
288288288288
576576
576576
576576
576288288
288288576
288288
576288
288576288
288288288
288288288288576576
576288288576288288
288288288288288288288288
576576576576
"""

TIMECHT7_DB = """
336336336336
336336336336
336336336336
336336
336336
336336336
336336336
336336336336336336
336336336336336336336336
"""

# Final sections (before the closing chord of two bars): between one chord and eight.
RESTIME_DB = """
384384384384
384384384384
384384
768768
384384768
768384384
384192192
192192384
384384192192
192192192192
768384192192
768
384384384192192
192192384384384
384192192192192384
384384384384768768
384384384384384384768
384384384384384384384384
"""

RESTIME_DB2 = """
384384384384
384384384384
768768
768768
384384
768384384
384384768
384192192
384384192192
768384192192
768
384384384192192
768384384192192
384192192384192192
768768384384384384
384384384384384384768
384384384384384384384384
"""

RESTIME3_DB = """
288288288288
288288288288
288288288288
576576
576576
576288288
288288576
288576288
288288
576
288288288288576576
288288288288288288288288
"""

RESTIME7_DB = """
336336336336
336336336336
336336336336
336336
336336
336336336
336336336
336336336336336336
336336336336336336336336
"""

# ---------------------------------------------------------------------------------------------
# Note weights. For each chord the scale with the most notes in common with the key is taken
# among those that fit its quality (ties go to the first listed), then every pitch class is
# weighed: 9 chord tone, 8 available tension, 7 altered or coloured tension, 5 avoid note
# (a scale tone a semitone above a chord tone), 4 chromatic approach from below to a chord
# tone, 3 from above, 1 any other outside note, 0 the minor ninth over the root.

IONIAN = (0, 2, 4, 5, 7, 9, 11)
DORIAN = (0, 2, 3, 5, 7, 9, 10)
PHRYGIAN = (0, 1, 3, 5, 7, 8, 10)
LYDIAN = (0, 2, 4, 6, 7, 9, 11)
MIXOLYDIAN = (0, 2, 4, 5, 7, 9, 10)
AEOLIAN = (0, 2, 3, 5, 7, 8, 10)
LOCRIAN = (0, 1, 3, 5, 6, 8, 10)
LYDIAN_DOMINANT = (0, 2, 4, 6, 7, 9, 10)
MIXOLYDIAN_FLAT13 = (0, 2, 4, 5, 7, 8, 10)
PHRYGIAN_DOMINANT = (0, 1, 4, 5, 7, 8, 10)
HALF_WHOLE = (0, 1, 3, 4, 6, 7, 9, 10)
WHOLE_HALF = (0, 2, 3, 5, 6, 8, 9, 11)
MELODIC_MINOR = (0, 2, 3, 5, 7, 9, 11)
HARMONIC_MINOR = (0, 2, 3, 5, 7, 8, 11)
LOCRIAN_NATURAL2 = (0, 2, 3, 5, 6, 8, 10)

SCALES = {
    "MPs": (MIXOLYDIAN, LYDIAN_DOMINANT, MIXOLYDIAN_FLAT13, PHRYGIAN_DOMINANT, HALF_WHOLE),
    "MPS": (IONIAN, LYDIAN),
    "mPs": (DORIAN, AEOLIAN, PHRYGIAN),
    "mPS": (MELODIC_MINOR, HARMONIC_MINOR),
    "mds": (LOCRIAN, LOCRIAN_NATURAL2),
    "mdS": (WHOLE_HALF,),
    "mPd": (DORIAN, AEOLIAN, PHRYGIAN, MELODIC_MINOR),
    "MPd": (IONIAN, MIXOLYDIAN, LYDIAN, MIXOLYDIAN_FLAT13, PHRYGIAN_DOMINANT),
}

C_MAJOR = {0, 2, 4, 5, 7, 9, 11}
C_BLUES = {0, 2, 3, 4, 5, 7, 9, 10}  # major and minor third, flat seventh
# note.dbb lifts the blue third, fifth and seventh of C to at least these weights on every
# chord, and the minor third over each dominant seventh to 6.
BLUE_NOTES = {3: 7, 6: 6, 10: 7}


def chord_scale(root, quality, key):
    best = None
    for scale in SCALES[quality]:
        notes = {(root + step) % 12 for step in scale}
        common = len(notes & key)
        if best is None or common > best[0]:
            best = (common, scale)
    return best[1]


def interval_weights(quality, scale):
    tones = set(CHORD_TONES[quality])
    dominant = quality == "MPs"
    weights = []
    for step in range(12):
        if step in tones:
            weights.append(9)
        elif step in scale:
            if (step - 1) % 12 in tones and not (dominant and step in (1, 8)):
                weights.append(5)  # avoid note
            elif dominant and step in (1, 3, 6, 8):
                weights.append(7)  # altered tension
            elif step == 9 and quality == "mPs":
                weights.append(7)  # Dorian sixth, a tritone above the minor third
            else:
                weights.append(8)
        elif step == 1:
            weights.append(0)
        elif (step + 1) % 12 in tones:
            weights.append(4)
        elif (step - 1) % 12 in tones:
            weights.append(3)
        else:
            weights.append(1)
    return weights


def note_entry(root, quality, blues):
    scale = chord_scale(root, quality, C_BLUES if blues else C_MAJOR)
    by_step = interval_weights(quality, scale)
    digits = [by_step[(pc - root) % 12] for pc in range(12)]
    if blues:
        for pc, weight in BLUE_NOTES.items():
            digits[pc] = max(digits[pc], weight)
        if quality == "MPs":
            sharp_nine = (root + 3) % 12
            digits[sharp_nine] = max(digits[sharp_nine], 6)
    return ROOTS[root] + quality + "".join(str(d) for d in digits)


# ---------------------------------------------------------------------------------------------


def parse_transitions(text):
    records = []
    for block in text.replace("\n      ", " ").strip().splitlines():
        source, targets = block.split(":")
        items = targets.split()
        for i in range(0, len(items), 2):
            records.append((source.strip(), items[i], items[i + 1]))
    return records


def lines(text):
    return [line for line in text.split() if line]


def write(name, body_lines):
    data = "".join(line + "|\r\n" for line in body_lines).encode("ascii")
    with open(os.path.join(OUT_DIR, name), "wb") as out:
        out.write(data)
    print(f"{name}: {len(data)} bytes")


def counted(entries):
    return [str(len(entries))] + entries


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    for name, table in (("PATTERN.DB", PATTERN_DB), ("PATTERN.DB2", PATTERN_DB2),
                        ("PATTERN.DBB", PATTERN_DBB)):
        write(name, [f + t + r for f, t, r in parse_transitions(table)])
    for name, table in (("RESOLUT.DB", RESOLUT_DB), ("RESOLUT.DB2", RESOLUT_DB2),
                        ("RESOLUT.DBB", RESOLUT_DBB), ("TIMECHT.DB", TIMECHT_DB),
                        ("TIMECHT.DB2", TIMECHT_DB2), ("TIMECHT3.DB", TIMECHT3_DB),
                        ("TIMECHT7.DB", TIMECHT7_DB), ("RESTIME.DB", RESTIME_DB),
                        ("RESTIME.DB2", RESTIME_DB2), ("RESTIME3.DB", RESTIME3_DB),
                        ("RESTIME7.DB", RESTIME7_DB)):
        write(name, counted(lines(table)))
    for name, blues in (("NOTE.DB", False), ("note.dbb", True)):
        write(name, [note_entry(r, q, blues) for r in range(12) for q in QUALITIES])
    return 0


if __name__ == "__main__":
    sys.exit(main())
