#!/usr/bin/env python3
"""Draws the drives of a session from its world log (addon-sim --world FILE): for each
vehicle named on the command line, its path seen from above, and its speed and height over
time, with matplotlib, as one SVG picture and a PNG beside it.

    scripts/plot-drives.py WORLD.jsonl OUT.svg car plane heli ...

The names are given to the game vehicles of the log in the order they first appear (the
hidden base vehicle under each add-on vehicle is one); "-" skips a vehicle. A path ends
where its vehicle was deleted. Explosions of the session are marked on the top view.
"""

import json
import math
import sys

# plot_output picks matplotlib's backend, so it comes before pyplot.
from plot_output import save
import matplotlib.pyplot as plt


def read_log(path, labels):
    """{label: [(seconds, x, y, z, speed)]} and [(x, y, kind)] from the world log."""
    order = []
    tracks = {}
    explosions = []
    with open(path, encoding="utf-8") as log:
        for text in log:
            line = json.loads(text)
            seconds = line["tick"] / 1000.0
            for entity in line["entities"]:
                if entity["kind"] != "vehicle":
                    continue
                handle = entity["handle"]
                if handle not in order:
                    order.append(handle)
                index = order.index(handle)
                if index >= len(labels) or labels[index] == "-":
                    continue
                x, y, z = entity["position"]
                speed = math.sqrt(sum(v * v for v in entity["velocity"]))
                tracks.setdefault(labels[index], []).append((seconds, x, y, z, speed))
            for explosion in line.get("explosions", []):
                x, y, _ = explosion["at"]
                explosions.append((x, y, explosion["kind"]))
    return tracks, explosions


def draw(tracks, explosions, labels):
    figure, (top, speed, rise) = plt.subplots(
        1, 3, figsize=(15, 5.6), gridspec_kw={"width_ratios": [1.1, 1, 1]})
    named = [label for label in labels if label in tracks]
    if not named:
        figure.text(0.5, 0.5, "no vehicle in the log", ha="center")
        return figure
    start = min(tracks[label][0][0] for label in named)
    for label in named:
        track = tracks[label]
        seconds = [s[0] - start for s in track]
        (line,) = top.plot([s[1] for s in track], [s[2] for s in track], label=label, lw=1.8)
        top.plot(track[0][1], track[0][2], "o", color=line.get_color(), ms=5)
        speed.plot(seconds, [s[4] for s in track], color=line.get_color(), lw=1.5)
        rise.plot(seconds, [s[3] for s in track], color=line.get_color(), lw=1.5)
    if explosions:
        top.plot([e[0] for e in explosions], [e[1] for e in explosions], "o", mfc="none",
                 mec="#e6550d", ms=6, label="explosion")
    # One metre is as long across as it is up, so turns keep their shape.
    top.set_aspect("equal", adjustable="datalim")
    top.set(title="Paths seen from above (dot: start)", xlabel="x (m)", ylabel="y (m)")
    speed.set(title="Speed over time", xlabel="time (s)", ylabel="speed (m/s)")
    rise.set(title="Height over time", xlabel="time (s)", ylabel="z (m)")
    speed.set_ylim(bottom=0)
    for axes in (top, speed, rise):
        axes.grid(True, color="#e4e4e4")
    figure.legend(loc="lower center", ncol=len(named) + 1, frameon=False)
    figure.tight_layout(rect=(0, 0.07, 1, 1))
    return figure


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    log, svg, labels = argv[1], argv[2], argv[3:]
    tracks, explosions = read_log(log, labels)
    figure = draw(tracks, explosions, labels)
    written = save(figure, svg)
    for label in labels:
        if label != "-" and label not in tracks:
            print(f"plot-drives: no vehicle for {label} in {log}", file=sys.stderr)
    print("plot-drives: wrote " + " and ".join(written))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
