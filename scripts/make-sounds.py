#!/usr/bin/env python3
"""Writes engine-like clips for every sound type into a sound folder: an idle loop, a start
clip and a stop clip each (<type>idle.wav, <type>start.wav, <type>stop.wav; the "sport" type's
are named sportcar...), and the f15078 start and stop clips that vehicles of any other type
play around the bat's idle loop. They stand in for recordings, so that the demo and the
example configuration have a full folder; the same arguments always write the same bytes.

    scripts/make-sounds.py [FOLDER]        (default: Kettlecoach)

Only the standard library: 16-bit mono PCM at 22 050 Hz through the wave module.
"""
import array
import math
import os
import random
import sys
import wave

RATE = 22050
TABLE = 2048  # samples of one cycle of a waveform

# kind, idle frequency (Hz, whole: the one-second loop then joins without a click),
# brightness (how strong each harmonic is against the one below), noise, cylinder unevenness.
ENGINES = {
    "truck": ("piston", 32, 0.72, 0.30, 0.35),
    "bigtruck": ("piston", 24, 0.78, 0.35, 0.40),
    "bat": ("piston", 44, 0.70, 0.25, 0.30),
    "camaro": ("piston", 38, 0.75, 0.25, 0.45),
    "electric": ("electric", 220, 0.35, 0.04, 0.0),
    "hellcat": ("piston", 42, 0.80, 0.30, 0.50),
    "heli": ("rotor", 90, 0.60, 0.45, 0.0),
    "chopperbike": ("piston", 28, 0.70, 0.30, 0.60),
    "moped": ("piston", 70, 0.55, 0.20, 0.15),
    "mustang": ("piston", 40, 0.76, 0.28, 0.45),
    "oldtruck": ("piston", 26, 0.68, 0.40, 0.50),
    "lambo": ("piston", 56, 0.82, 0.22, 0.20),
    "lancer": ("piston", 50, 0.70, 0.22, 0.15),
    "plane": ("propeller", 36, 0.74, 0.30, 0.25),
    "jet": ("turbine", 400, 0.40, 0.60, 0.0),
    "speedboat": ("piston", 34, 0.72, 0.35, 0.30),
    "sportcar": ("piston", 52, 0.78, 0.22, 0.25),
    "vintage": ("piston", 30, 0.66, 0.35, 0.55),
    "xwing": ("turbine", 300, 0.55, 0.50, 0.0),
    "jetski": ("piston", 48, 0.62, 0.40, 0.20),
    "dirtbike": ("piston", 60, 0.64, 0.25, 0.30),
    "f15078": ("turbine", 350, 0.45, 0.65, 0.0),
}

# Each sound type and the name its clips carry.
SOUND_TYPES = {name: name for name in ENGINES if name not in ("sportcar", "f15078")}
SOUND_TYPES["sport"] = "sportcar"


def wavetable(brightness, kind):
    """One cycle: a fundamental and its harmonics, odd ones stronger for pistons."""
    harmonics = 12 if kind != "electric" else 4
    table = []
    for i in range(TABLE):
        phase = 2.0 * math.pi * i / TABLE
        value = 0.0
        for k in range(1, harmonics + 1):
            weight = brightness ** (k - 1)
            if kind in ("piston", "propeller") and k % 2 == 0:
                weight *= 0.6
            value += weight * math.sin(k * phase + 0.3 * k * k)
        table.append(value)
    peak = max(abs(v) for v in table)
    return [v / peak for v in table]


def noise(count, seed, smoothing):
    """Low-passed noise that wraps onto itself: filtered twice round, the second lap kept."""
    rng = random.Random(seed)
    white = [rng.uniform(-1.0, 1.0) for _ in range(count)]
    state = 0.0
    out = [0.0] * count
    for lap in range(2):
        for i, w in enumerate(white):
            state += smoothing * (w - state)
            if lap == 1:
                out[i] = state
    peak = max(abs(v) for v in out) or 1.0
    return [v / peak for v in out]


class Voice:
    """An engine whose frequency and loudness may change from sample to sample."""

    def __init__(self, name):
        self.kind, self.idle, brightness, self.noise_level, self.uneven = ENGINES[name]
        self.table = wavetable(brightness, self.kind)
        self.noise = noise(RATE, sum(map(ord, name)), 0.25 if self.kind == "turbine" else 0.08)
        self.phase = 0.0
        self.slow = 0.0  # the firing cycle's half (uneven cylinders) or a rotor's blade rate

    def sample(self, i, frequency, loudness):
        self.phase = (self.phase + frequency / RATE) % 1.0
        tone = self.table[int(self.phase * TABLE)]
        rough = self.noise[i % RATE]
        if self.kind == "piston" or self.kind == "propeller":
            self.slow = (self.slow + frequency / 2.0 / RATE) % 1.0
            pulse = 0.5 + 0.5 * math.cos(2.0 * math.pi * self.phase)
            lump = 1.0 - self.uneven * (0.5 + 0.5 * math.cos(2.0 * math.pi * self.slow))
            value = lump * (tone + self.noise_level * rough * pulse)
        elif self.kind == "rotor":
            # Blade slap: the turbine's tone under a thump five times a second at idle.
            self.slow = (self.slow + frequency / 18.0 / RATE) % 1.0
            slap = math.exp(-8.0 * self.slow)
            value = 0.35 * tone + (0.4 + self.noise_level * 2.0 * slap) * rough * (0.3 + slap)
        elif self.kind == "turbine":
            value = 0.45 * tone + self.noise_level * rough
        else:  # electric: a clean whine with a little hiss
            value = tone + self.noise_level * rough
        return loudness * value


def write(path, samples):
    data = array.array("h", (int(max(-1.0, min(1.0, s)) * 32000) for s in samples))
    if sys.byteorder != "little":
        data.byteswap()
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data.tobytes())


def idle_loop(name):
    voice = Voice(name)
    # One second of whole cycles: the loop's end meets its start.
    return [voice.sample(i, voice.idle, 0.6) for i in range(RATE)]


def start_clip(name):
    voice = Voice(name)
    count = int(1.4 * RATE)
    out = []
    for i in range(count):
        t = i / RATE
        if voice.kind in ("piston", "propeller"):
            if t < 0.55:
                # The starter: a slow chug, seven turns a second, that gathers pace.
                crank = 0.5 + 0.5 * math.sin(2.0 * math.pi * (7.0 + 6.0 * t) * t)
                value = voice.sample(i, voice.idle * 0.35, 0.35 * crank)
            else:
                # It catches, flares past its idle and settles.
                u = t - 0.55
                frequency = voice.idle * (1.0 + 0.6 * u * math.exp(-u / 0.18) / 0.18 * 0.5)
                value = voice.sample(i, frequency, min(0.6, 0.35 + u))
        else:
            # Spooling up: pitch and loudness rise together.
            u = min(t / 1.2, 1.0)
            value = voice.sample(i, voice.idle * (0.2 + 0.8 * u * u), 0.6 * math.sqrt(u))
        fade_in = min(1.0, t / 0.02)
        out.append(value * fade_in)
    return out


def stop_clip(name):
    voice = Voice(name)
    count = int(1.0 * RATE)
    out = []
    for i in range(count):
        t = i / RATE
        frequency = voice.idle * (0.25 + 0.75 * math.exp(-t / 0.3))
        loudness = 0.6 * math.exp(-t / 0.35)
        value = voice.sample(i, frequency, loudness)
        if voice.kind in ("piston", "propeller") and 0.7 < t < 0.78:
            # The last shudder as it stops.
            value += 0.25 * math.sin(2.0 * math.pi * 45.0 * t) * (0.78 - t) / 0.08
        fade_out = min(1.0, (count - i) / (0.02 * RATE))
        out.append(value * fade_out)
    return out


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "Kettlecoach"
    os.makedirs(folder, exist_ok=True)
    written = 0
    for sound_type, clip in sorted(SOUND_TYPES.items()):
        write(os.path.join(folder, clip + "idle.wav"), idle_loop(clip))
        write(os.path.join(folder, clip + "start.wav"), start_clip(clip))
        write(os.path.join(folder, clip + "stop.wav"), stop_clip(clip))
        written += 3
    # Any other sound type: the bat's idle loop (written above) between these.
    write(os.path.join(folder, "f15078start.wav"), start_clip("f15078"))
    write(os.path.join(folder, "f15078stop.wav"), stop_clip("f15078"))
    written += 2
    print(f"make-sounds: wrote {written} clips for {len(SOUND_TYPES)} sound types into {folder}")


if __name__ == "__main__":
    main()
