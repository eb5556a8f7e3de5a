#!/usr/bin/python3
"""Reads every .mid file of a folder with mido and prints what each holds; exits 77 without mido."""
import pathlib
import sys

try:
    import mido
except ImportError:
    print("mido is not installed: skipped")
    sys.exit(77)

folder = pathlib.Path(sys.argv[1])
files = sorted(folder.glob("*.mid"))
if not files:
    print("no MIDI files in", folder)
    sys.exit(1)
for path in files:
    song = mido.MidiFile(path)
    notes = [m for track in song.tracks for m in track if m.type == "note_on" and m.velocity > 0]
    drums = [m for m in notes if m.channel == 9]
    bends = [m for track in song.tracks for m in track if m.type == "pitchwheel"]
    tempos = [m.tempo for track in song.tracks for m in track if m.type == "set_tempo"]
    channels = sorted({m.channel for m in notes})
    print(f"{path.name}: {len(song.tracks)} tracks, {song.ticks_per_beat} tpq, {len(notes)} notes "
          f"({len(drums)} drums) on {channels}, {len(bends)} bends, tempos {tempos}, {song.length:.2f} s")
    if not notes or song.type != 1 or any(c > 15 for c in channels):
        print("  not the song expected")
        sys.exit(1)
