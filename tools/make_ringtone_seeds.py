#!/usr/bin/env python3
"""Writes the fuzz seeds of the chunk layouts the ringtone readers take: empty chunks, repeated
tracks, tracks and their parts in other orders, every score-track format and voice count. They are
made from the files the program wrote in fuzz/corpus/ringtone_input and from the WAVE seeds, and
written as "layout_*" files under fuzz/corpus/<harness>/. Run from the repository's top folder."""

import pathlib
import struct

CORPUS = pathlib.Path("fuzz/corpus")


def base(name):
    return (CORPUS / "ringtone_input" / name).read_bytes()


def write(harness, name, data):
    folder = CORPUS / harness
    folder.mkdir(parents=True, exist_ok=True)
    (folder / ("layout_" + name)).write_bytes(data)


def chunks(data, size_bytes=4):
    """(tag, body) of each chunk: a 4-byte tag and a big-endian size of size_bytes bytes."""
    out, at = [], 0
    head = 4 + size_bytes
    while at + head <= len(data):
        size = int.from_bytes(data[at + 4:at + head], "big")
        out.append((data[at:at + 4], data[at + head:at + head + size]))
        at += head + size
    return out


def joined(parts, size_bytes=4):
    return b"".join(tag + len(body).to_bytes(size_bytes, "big") + body for tag, body in parts)


# SMAF: "MMMD", its size, the chunks and a CRC-16 over everything before it.


def smaf_crc(data):
    crc = 0xFFFF
    for byte in data:
        crc ^= byte << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021 if crc & 0x8000 else crc << 1) & 0xFFFF
    return (~crc & 0xFFFF).to_bytes(2, "big")


def smaf_chunks(data):
    return chunks(data[8:-2])


def smaf_file(parts):
    body = joined(parts)
    head = b"MMMD" + struct.pack(">I", len(body) + 2) + body
    return head + smaf_crc(head)


def track_parts(body, header_size):
    return body[:header_size], chunks(body[header_size:])


def track(tag, header, parts):
    return (tag, header + joined(parts))


def smaf_layouts(name, file, header_size):
    """The layouts of a file's score tracks ("MTR" and a number byte)."""
    parts = smaf_chunks(file)
    assert smaf_file(parts) == file
    info = [c for c in parts if not c[0].startswith(b"MTR")]
    tracks = [c for c in parts if c[0].startswith(b"MTR")]
    first_tag, first_body = tracks[0]
    header, inner = track_parts(first_body, header_size)
    layouts = {
        "empty_track_first": info + [(first_tag, b"")] + tracks,
        "empty_tracks_only": info + [(b"MTR\x00", b""), (first_tag, b"")],
        "repeated_track": info + [tracks[0]] + tracks,
        "tracks_reversed": info + tracks[::-1],
        "tracks_before_contents_info": tracks + info,
        "empty_unknown_chunks": info + [(b"ATR\x00", b""), (b"Zzzz", b"")] + tracks,
        "track_parts_reversed": info + [track(first_tag, header, inner[::-1])] + tracks[1:],
        "track_parts_repeated": info + [track(first_tag, header, inner + inner)] + tracks[1:],
        "track_parts_empty": info + [track(first_tag, header, [(tag, b"") for tag, _ in inner])] + tracks,
        "track_header_only": info + [(first_tag, header)] + tracks,
        "track_cut_in_header": info + [(first_tag, header[:3])] + tracks,
    }
    # Each format byte: 0 the four-channel tracks, 1 the compressed ones, 2 the 16-channel ones.
    for form in range(3):
        layouts["track_format_%d_first" % form] = info + [(first_tag, bytes([form]) + first_body[1:])] + tracks
    # The score track numbers of the other types.
    for number in (0, 1, 4, 5, 6):
        layouts["track_number_%d" % number] = info + [(b"MTR" + bytes([number]), first_body)] + tracks[1:]
    for layout, chosen in layouts.items():
        yield "%s_%s" % (name, layout), smaf_file(chosen)


# A 16-channel sequence of controllers: the pitch-bend range (101, 100, 6), the channel-mode
# controllers, an unknown one (91) and a non-registered parameter, around one note.
CONTROLLERS = bytes.fromhex(
    "00B06500 00B06400 00B0060C 00B07900 00B00602 00B07B00 00B07E01 00B07F00 00B05B28 00B06301"
    "00B00640 00B10701 00B10A40 00903C6414 28FF00 00FF2F00")


def single_track_layouts():
    file = base("smaf40.mmf")
    yield from smaf_layouts("forty_voice", file, 20)
    parts = smaf_chunks(file)
    info = [c for c in parts if c[0] == b"CNTI"]
    optional = [c for c in parts if c[0] == b"OPDA"]
    single = [c for c in parts if c[0].startswith(b"MTR")][0]
    four = [c for c in smaf_chunks(base("smaf4.mmf")) if c[0].startswith(b"MTR")][0]
    header, inner = track_parts(single[1], 20)
    controllers = [(tag, CONTROLLERS if tag == b"Mtsq" else body) for tag, body in inner]
    extra = {
        # The damaged file of an empty first track and a cut 16-channel one, the reader's old abort.
        "empty_then_cut_sixteen_channel":
            b"MMMD\x80\x00\x00\x2bMTR\x05\x00\x00\x00\x00MTR\x06\x00\x00\x02\x58\x02\x3b\x12",
        "four_channel_track_first": smaf_file(info + optional + [four, single]),
        "optional_data_after_track": smaf_file(info + [single] + optional),
        "no_optional_data": smaf_file(info + [single]),
        "empty_optional_data": smaf_file(info + [(b"OPDA", b"")] + [single]),
        "empty_contents_info": smaf_file([(b"CNTI", b"")] + optional + [single]),
        "controllers": smaf_file(info + optional + [track(single[0], header, controllers)]),
    }
    yield from extra.items()


# MFi and PMD: "melo" or "cmid", the size, the info length (+3), major, minor, the track count byte,
# the info chunks (4-byte tag, 2-byte size), then "trac" chunks of 4-byte sizes.


def mfi_split(file):
    info_length = struct.unpack(">H", file[8:10])[0]
    info_end = 13 + info_length - 3
    return file[:13], chunks(file[13:info_end], 2), chunks(file[info_end:])


def mfi_file(head, info, tracks):
    info_bytes = joined(info, 2)
    rest = head[10:13] + info_bytes + joined(tracks)
    return head[:4] + struct.pack(">I", len(rest) + 2) + struct.pack(">H", len(info_bytes) + 3) + rest


def mfi_layouts(name, file):
    head, info, tracks = mfi_split(file)
    assert mfi_file(head, info, tracks) == file
    layouts = {
        "empty_track_first": (info, [(b"trac", b"")] + tracks),
        "repeated_track": (info, [tracks[0]] + tracks),
        "tracks_reversed": (info, tracks[::-1]),
        "one_track_less": (info, tracks[:-1] if len(tracks) > 1 else []),
        "empty_foreign_chunk_between": (info, tracks[:1] + [(b"adat", b"")] + tracks[1:]),
        "info_reversed": (info[::-1], tracks),
        "info_repeated": (info + info, tracks),
        "info_chunks_empty": ([(tag, b"") for tag, _ in info], tracks),
        "no_info": ([], tracks),
    }
    for layout, (chosen_info, chosen_tracks) in layouts.items():
        yield "%s_%s" % (name, layout), mfi_file(head, chosen_info, chosen_tracks)
    # The track count byte of the other models: 1 the 4-voice and 4 the 16-voice layouts.
    for count in (0, 1, 4, 5):
        yield "%s_track_count_%d" % (name, count), head[:12] + bytes([count]) + file[13:]


# MFM: "mfmp", the size, four version bytes, the info length, the info chunks, then "trac" chunks.


def mfm_layouts():
    file = base("song.mfm")
    info_length = struct.unpack(">H", file[12:14])[0]
    head, info, tracks = file[:12], chunks(file[14:14 + info_length], 2), chunks(file[14 + info_length:])

    def mfm_file(chosen_info, chosen_tracks):
        info_bytes = joined(chosen_info, 2)
        rest = file[8:12] + struct.pack(">H", len(info_bytes)) + info_bytes + joined(chosen_tracks)
        return head[:4] + struct.pack(">I", len(rest)) + rest

    assert mfm_file(info, tracks) == file
    layouts = {
        "empty_track_first": (info, [(b"trac", b"")] + tracks),
        "repeated_track": (info, [tracks[0]] + tracks),
        "tracks_reversed": (info, tracks[::-1]),
        "one_track": (info, tracks[:1]),
        "five_tracks": (info, tracks + tracks[:1]),
        "empty_foreign_chunk_between": (info, tracks[:1] + [(b"adat", b"")] + tracks[1:]),
        "info_reversed": (info[::-1], tracks),
        "info_chunks_empty": ([(tag, b"") for tag, _ in info], tracks),
        "no_info": ([], tracks),
    }
    for layout, (chosen_info, chosen_tracks) in layouts.items():
        yield "mfm_" + layout, mfm_file(chosen_info, chosen_tracks)


# WAVE: "RIFF", the size, "WAVE", then chunks of 4-byte little-endian sizes padded to even sizes.


def riff_chunks(file):
    out, at = [], 12
    while at + 8 <= len(file):
        size = struct.unpack("<I", file[at + 4:at + 8])[0]
        out.append((file[at:at + 4], file[at + 8:at + 8 + size]))
        at += 8 + size + (size & 1)
    return out


def riff_file(parts):
    body = b"".join(tag + struct.pack("<I", len(data)) + data + (b"\0" if len(data) & 1 else b"")
                    for tag, data in parts)
    return b"RIFF" + struct.pack("<I", len(body) + 4) + b"WAVE" + body


def wave_layouts():
    for name in ("mono_8k_family1", "stereo_16k"):
        parts = riff_chunks((CORPUS / "wave_ringtone" / name).read_bytes())
        fmt = [c for c in parts if c[0] == b"fmt "]
        data = [c for c in parts if c[0] == b"data"]
        layouts = {
            "data_before_fmt": data + fmt,
            "empty_chunks_first": [(b"LIST", b""), (b"fact", b"")] + fmt + data,
            "odd_chunk_between": fmt + [(b"junk", b"\x01\x02\x03")] + data,
            "empty_data_first": fmt + [(b"data", b"")] + data,
            "repeated_fmt": fmt + [(b"fmt ", fmt[0][1][:2] + b"\x09" + fmt[0][1][3:])] + data,
            "repeated_data": fmt + data + data,
            "empty_fmt": [(b"fmt ", b"")] + data,
            "fmt_cut_short": [(b"fmt ", fmt[0][1][:10])] + data,
        }
        for layout, chosen in layouts.items():
            yield "%s_%s" % (name, layout), riff_file(chosen)


# MA1: no chunks; the first two bytes give the length of the header and the note pairs after it.


def ma1_layouts():
    file = (CORPUS / "ma1" / "rests_chords_four_channels").read_bytes()
    header = 84
    yield "header_only", struct.pack(">H", header) + file[2:header]
    yield "length_odd", struct.pack(">H", len(file) - 1) + file[2:]
    yield "length_zero", b"\0\0" + file[2:]
    yield "length_one_past_header", struct.pack(">H", header + 1) + file[2:]


def main():
    smaf_bases = [("four_channel", base("smaf4.mmf"), 6), ("sixteen_channel", base("smaf16.mmf"), 6)]
    for label, file, header in smaf_bases:
        for name, data in smaf_layouts(label, file, header):
            write("smaf", name, data)
    single = list(single_track_layouts())
    for name, data in single:
        write("smaf_single", name, data)
    # The loader of the previews picks the class of a 40-voice file too.
    for name, data in single[-7:]:
        write("smaf", name, data)
    mfi_bases = [("four_voice", "mfi4.mld"), ("sixteen_voice", "mfi16.mld"), ("thirty_two_voice", "mfi32.mld"),
                 ("pmd", "au.pmd")]
    for label, file in mfi_bases:
        for name, data in mfi_layouts(label, base(file)):
            write("mfi", name, data)
    for name, data in mfm_layouts():
        write("mfm", name, data)
    for name, data in ma1_layouts():
        write("ma1", name, data)
    for name, data in wave_layouts():
        write("wave_ringtone", name, data)
    # Convert's input takes a few of each kind under every extension.
    picked = ("empty_track_first", "repeated_track", "tracks_reversed", "track_format_2_first",
              "empty_then_cut_sixteen_channel", "four_channel_track_first", "controllers")
    for harness in ("smaf", "smaf_single", "mfi", "mfm"):
        for path in sorted((CORPUS / harness).glob("layout_*")):
            if any(path.name.endswith(p) for p in picked):
                write("ringtone_input", path.name[len("layout_"):], path.read_bytes())


if __name__ == "__main__":
    main()
