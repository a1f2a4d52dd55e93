"""What the plot scripts share: matplotlib drawing without a display (imported before pyplot),
and a figure written as the SVG asked for with a PNG beside it."""

import matplotlib

matplotlib.use("Agg")


def save(figure, path):
    """Writes `figure` to `path`, and a PNG beside it when `path` is an SVG; answers the paths
    written."""
    figure.savefig(path)
    written = [path]
    if path.endswith(".svg"):
        png = path[:-4] + ".png"
        figure.savefig(png, dpi=100)
        written.append(png)
    return written
