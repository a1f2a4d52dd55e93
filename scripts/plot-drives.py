#!/usr/bin/env python3
"""Draws the drives of a session from its world log (addon-sim --world FILE): for each
vehicle named on the command line, its path seen from above, and its speed and height over
time, in one SVG picture (and a PNG beside it when rsvg-convert is installed).

    scripts/plot-drives.py WORLD.jsonl OUT.svg car plane heli ...

The names are given to the game vehicles of the log in the order they first appear (the
hidden base vehicle under each add-on vehicle is one); "-" skips a vehicle. A path ends
where its vehicle was deleted. Explosions of the session are marked on the top view.
"""

import json
import math
import shutil
import subprocess
import sys

COLOURS = ["#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b", "#e377c2",
           "#17becf", "#7f7f7f"]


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


class Panel:
    """A framed plotting area mapping data coordinates onto the picture."""

    def __init__(self, left, top, width, height, xs, ys, equal=False):
        self.left, self.top, self.width, self.height = left, top, width, height
        x0, x1 = min(xs), max(xs)
        y0, y1 = min(ys), max(ys)
        if x1 - x0 < 1e-6:
            x0, x1 = x0 - 1, x1 + 1
        if y1 - y0 < 1e-6:
            y0, y1 = y0 - 1, y1 + 1
        if equal:
            # One metre is as long across as it is up, so turns keep their shape.
            span = max(x1 - x0, (y1 - y0) * width / height)
            cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
            x0, x1 = cx - span / 2, cx + span / 2
            yspan = span * height / width
            y0, y1 = cy - yspan / 2, cy + yspan / 2
        pad_x, pad_y = (x1 - x0) * 0.05, (y1 - y0) * 0.05
        self.x0, self.x1, self.y0, self.y1 = x0 - pad_x, x1 + pad_x, y0 - pad_y, y1 + pad_y

    def point(self, x, y):
        px = self.left + (x - self.x0) / (self.x1 - self.x0) * self.width
        py = self.top + self.height - (y - self.y0) / (self.y1 - self.y0) * self.height
        return px, py

    def frame(self, title, xlabel, ylabel):
        parts = [
            f'<rect x="{self.left}" y="{self.top}" width="{self.width}" height="{self.height}" '
            'fill="white" stroke="#444"/>',
            f'<text x="{self.left + self.width / 2}" y="{self.top - 10}" text-anchor="middle" '
            f'font-size="15" font-weight="bold">{title}</text>',
            f'<text x="{self.left + self.width / 2}" y="{self.top + self.height + 34}" '
            f'text-anchor="middle" font-size="12">{xlabel}</text>',
            f'<text x="{self.left - 42}" y="{self.top + self.height / 2}" font-size="12" '
            f'text-anchor="middle" transform="rotate(-90 {self.left - 42} '
            f'{self.top + self.height / 2})">{ylabel}</text>',
        ]
        for i in range(5):
            fx = self.x0 + (self.x1 - self.x0) * i / 4
            fy = self.y0 + (self.y1 - self.y0) * i / 4
            px, _ = self.point(fx, self.y0)
            _, py = self.point(self.x0, fy)
            parts.append(f'<text x="{px:.1f}" y="{self.top + self.height + 16}" '
                         f'text-anchor="middle" font-size="10">{fx:.0f}</text>')
            parts.append(f'<text x="{self.left - 6}" y="{py + 3:.1f}" text-anchor="end" '
                         f'font-size="10">{fy:.0f}</text>')
            parts.append(f'<line x1="{self.left}" y1="{py:.1f}" x2="{self.left + self.width}" '
                         f'y2="{py:.1f}" stroke="#eee"/>')
        return parts

    def line(self, points, colour):
        if not points:
            return []
        text = " ".join(f"{px:.1f},{py:.1f}" for px, py in (self.point(x, y) for x, y in points))
        return [f'<polyline points="{text}" fill="none" stroke="{colour}" stroke-width="2"/>']


def thin(track, most=600):
    """Every n-th sample, so a long session stays a small picture; the last one is kept."""
    step = max(1, len(track) // most)
    sampled = track[::step]
    if sampled[-1] is not track[-1]:
        sampled.append(track[-1])
    return sampled


def draw(tracks, explosions, labels):
    width, height = 1500, 560
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           'font-family="sans-serif">', f'<rect width="{width}" height="{height}" fill="#fafafa"/>']
    named = [label for label in labels if label in tracks]
    everything = [sample for label in named for sample in tracks[label]]
    if not everything:
        out.append('<text x="20" y="40">no vehicle in the log</text></svg>')
        return "\n".join(out)
    blasts = [(x, y) for x, y, _ in explosions]
    top = Panel(70, 50, 440, 440, [s[1] for s in everything] + [b[0] for b in blasts],
                [s[2] for s in everything] + [b[1] for b in blasts], equal=True)
    speed = Panel(590, 50, 400, 440, [s[0] for s in everything], [0] + [s[4] for s in everything])
    rise = Panel(1070, 50, 400, 440, [s[0] for s in everything],
                 [0] + [s[3] for s in everything])
    out += top.frame("Paths seen from above", "x (m)", "y (m)")
    out += speed.frame("Speed over time", "time (s)", "speed (m/s)")
    out += rise.frame("Height over time", "time (s)", "z (m)")
    for i, label in enumerate(named):
        colour = COLOURS[i % len(COLOURS)]
        track = thin(tracks[label])
        out += top.line([(s[1], s[2]) for s in track], colour)
        sx, sy = top.point(track[0][1], track[0][2])
        out.append(f'<circle cx="{sx:.1f}" cy="{sy:.1f}" r="4" fill="{colour}"/>')
        out += speed.line([(s[0], s[4]) for s in track], colour)
        out += rise.line([(s[0], s[3]) for s in track], colour)
        out.append(f'<rect x="{70 + i * 120}" y="{height - 30}" width="14" height="14" '
                   f'fill="{colour}"/>')
        out.append(f'<text x="{90 + i * 120}" y="{height - 18}" font-size="13">{label}</text>')
    for x, y in blasts:
        px, py = top.point(x, y)
        out.append(f'<circle cx="{px:.1f}" cy="{py:.1f}" r="3" fill="none" stroke="#e6550d"/>')
    if blasts:
        out.append(f'<text x="{70 + len(named) * 120}" y="{height - 18}" font-size="13" '
                   'fill="#e6550d">o explosion</text>')
    out.append("</svg>")
    return "\n".join(out)


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    log, svg, labels = argv[1], argv[2], argv[3:]
    tracks, explosions = read_log(log, labels)
    with open(svg, "w", encoding="utf-8") as out:
        out.write(draw(tracks, explosions, labels))
    written = [svg]
    if shutil.which("rsvg-convert") and svg.endswith(".svg"):
        png = svg[:-4] + ".png"
        subprocess.run(["rsvg-convert", "-o", png, svg], check=True)
        written.append(png)
    for label in labels:
        if label != "-" and label not in tracks:
            print(f"plot-drives: no vehicle for {label} in {log}", file=sys.stderr)
    print("plot-drives: wrote " + " and ".join(written))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
