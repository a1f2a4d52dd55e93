#!/usr/bin/env python3
"""Writes the WAV fuzzer's seeds into tests/fuzz/corpus/wav: every format the reader accepts
and a few files it must refuse, each small. Run again after changing the list."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "wav")


def chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body


def riff(form, *chunks):
    body = form + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def fmt(tag, channels, rate, bits, extra=None):
    align = channels * bits // 8
    body = struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits)
    if extra is not None:
        body += struct.pack("<H", len(extra)) + extra
    return chunk(b"fmt ", body)


def samples(count, width):
    return bytes((i * 37) & 0xFF for i in range(count * width))


SEEDS = {
    "pcm16-mono.wav": riff(b"WAVE", fmt(1, 1, 8000, 16), chunk(b"data", samples(32, 2))),
    "pcm8-stereo.wav": riff(b"WAVE", fmt(1, 2, 22050, 8), chunk(b"data", samples(32, 2))),
    "float32.wav": riff(b"WAVE", fmt(3, 1, 44100, 32, b""), chunk(b"data", samples(16, 4))),
    "extensible.wav": riff(
        b"WAVE",
        fmt(0xFFFE, 2, 44100, 16,
            struct.pack("<HI", 16, 3) + bytes.fromhex("0100000000001000800000aa00389b71")),
        chunk(b"data", samples(16, 4))),
    "data-before-fmt.wav": riff(b"WAVE", chunk(b"data", samples(16, 2)), fmt(1, 1, 8000, 16)),
    "list-chunk.wav": riff(b"WAVE", fmt(1, 1, 8000, 16), chunk(b"LIST", b"INFOISFT\x04\0\0\0ab\0\0"),
                           chunk(b"data", samples(8, 2))),
    # Must be refused or end cleanly:
    "odd-chunk.wav": riff(b"WAVE", fmt(1, 1, 8000, 16), chunk(b"junk", b"abc"),
                          chunk(b"data", samples(8, 2))),
    "avi.riff": riff(b"AVI ", chunk(b"LIST", b"hdrl")),
    "no-data.wav": riff(b"WAVE", fmt(1, 1, 8000, 16)),
    "lying-data-size.wav": riff(b"WAVE", fmt(1, 1, 8000, 16))
    + b"data" + struct.pack("<I", 0x7FFFFFF0) + samples(4, 2),
    "huge-riff-size.wav": b"RIFF" + struct.pack("<I", 0xFFFFFFF0) + b"WAVE"
    + fmt(1, 1, 8000, 16),
    "big-fmt.wav": riff(b"WAVE", chunk(b"fmt ", bytes(200)), chunk(b"data", samples(4, 2))),
    "truncated.wav": riff(b"WAVE", fmt(1, 1, 8000, 16), chunk(b"data", samples(32, 2)))[:40],
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as out:
            out.write(data)
    print(f"make-wav-seeds: wrote {len(SEEDS)} seeds to {OUT}")
