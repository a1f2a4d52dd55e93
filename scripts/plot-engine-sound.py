#!/usr/bin/env python3
"""Draws the idle loop's volume and frequency ratio as the plug-in set them, from addon-sim's
steps (addon-sim --audio-plot STEPS.json), with matplotlib, as an SVG picture and a PNG
beside it: each looping voice a step line, its highest frequency ratio dashed.

    scripts/plot-engine-sound.py STEPS.json OUT.svg
"""

import json
import sys

# plot_output picks matplotlib's backend, so it comes before pyplot.
from plot_output import save
import matplotlib.pyplot as plt


def steps_until(points, end):
    """The steps as (seconds, value) lists, the last value held until `end`."""
    seconds = [p[0] for p in points] + [end]
    values = [p[1] for p in points] + [points[-1][1]]
    return seconds, values


def draw(steps):
    figure, (volume, ratio) = plt.subplots(2, 1, figsize=(10, 6.2), sharex=True)
    figure.suptitle("The idle loop's volume and frequency ratio, as the plug-in set them")
    for number, voice in enumerate(steps["voices"], start=1):
        end = voice["ended"] if voice["ended"] is not None else steps["to"]
        label = f"idle voice {number}, made at {voice['made']:.2f} s"
        (line,) = volume.step(*steps_until(voice["volume"], end), where="post", label=label)
        ratio.step(*steps_until(voice["frequencyRatio"], end), where="post",
                   color=line.get_color())
        ratio.hlines(voice["maxFrequencyRatio"], voice["made"], steps["to"],
                     colors=line.get_color(), linestyles="dashed", alpha=0.5,
                     label=f"idle voice {number}'s highest ratio")
    if not steps["voices"]:
        volume.text(0.5, 0.5, "no idle loop played in this session", ha="center",
                    transform=volume.transAxes)
    volume.set(ylabel="volume (gain)", xlim=(steps["from"], steps["to"]))
    volume.set_ylim(bottom=0)
    ratio.set(ylabel="frequency ratio (pitch)", xlabel="seconds into the session")
    for axes in (volume, ratio):
        axes.grid(True, color="#e4e4e4")
        if steps["voices"]:
            axes.legend(loc="best", fontsize="small")
    figure.tight_layout()
    return figure


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as source:
        steps = json.load(source)
    figure = draw(steps)
    written = save(figure, argv[2])
    print("plot-engine-sound: wrote " + " and ".join(written))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
