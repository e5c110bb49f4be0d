"""The centre rule's fill against skimage.draw.ellipse at a = 30: time per ellipse, same pixels.

Run by hand, after installing the module (see the README):

    build/python-venv/bin/python bench/python/centre_rule_speed.py [--count N] [--runs R]

Draws N ellipses (a = 30, b 5 ... 30, any angle, float centres anywhere on a 512 x 512 uint16
image, each with its own label) with a loop of ovantra.fill(..., rule="centres"), with one
ovantra.draw_list(..., rule="centres") and with skimage.draw.ellipse(cy, cx, b, a, shape,
rotation=angle) followed by image[rr, cc] = label. Reports the median of R runs (at least 5)
and the ratio. Before timing, each ellipse's pixels are compared alone: they must be the same,
but where Q is within 1e-9 of 1 (scikit-image takes the open ellipse, we the closed one).
"""

from __future__ import annotations

import argparse
import statistics
import time
from typing import Callable

import numpy as np
import numpy.typing as npt
import skimage.draw

import ovantra

SHAPE = (512, 512)
Table = dict[str, npt.NDArray[np.float64]]


def ellipses(count: int) -> Table:
    rng = np.random.default_rng(30)
    return {
        "cx": rng.uniform(0, SHAPE[1], count), "cy": rng.uniform(0, SHAPE[0], count),
        "a": np.full(count, 30.0), "b": rng.uniform(5, 30, count),
        "angle": rng.uniform(0, np.pi, count), "fill": np.arange(1, count + 1, dtype=np.float64),
    }


def q_of(pixels: npt.NDArray[np.int64], cx: float, cy: float, a: float, b: float, angle: float) -> npt.NDArray[np.float64]:
    dy, dx = pixels[:, 0] - cy, pixels[:, 1] - cx
    u = dx * np.cos(angle) - dy * np.sin(angle)
    v = dx * np.sin(angle) + dy * np.cos(angle)
    return np.asarray((u / a) ** 2 + (v / b) ** 2)


def same_pixels(table: Table) -> int:
    """Checks every ellipse alone; returns how many pixels differ (all at near-ties)."""
    differing = 0
    for cx, cy, a, b, angle in zip(*(table[k] for k in ("cx", "cy", "a", "b", "angle"))):
        ours = np.zeros(SHAPE, bool)
        ovantra.fill(ours, cx, cy, a, b, angle, True, rule="centres")
        theirs = np.zeros(SHAPE, bool)
        rr, cc = skimage.draw.ellipse(cy, cx, b, a, shape=SHAPE, rotation=angle)
        theirs[rr, cc] = True
        where = np.argwhere(ours != theirs)
        assert (np.abs(q_of(where, cx, cy, a, b, angle) - 1) < 1e-9).all(), (cx, cy, a, b, angle)
        differing += len(where)
    return differing


def median_time(draw: Callable[[npt.NDArray[np.uint16]], None], runs: int) -> tuple[float, npt.NDArray[np.uint16]]:
    times = []
    image = np.zeros(SHAPE, np.uint16)
    for _ in range(runs):
        image[...] = 0
        start = time.perf_counter()
        draw(image)
        times.append(time.perf_counter() - start)
    return statistics.median(times), image


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=2000)
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    runs = max(args.runs, 5)
    table = ellipses(args.count)
    rows = list(zip(*(table[k] for k in ("cx", "cy", "a", "b", "angle", "fill"))))
    print(f"same pixels: {same_pixels(table)} differ, all within 1e-9 of the curve")

    def ours(image: npt.NDArray[np.uint16]) -> None:
        for cx, cy, a, b, angle, label in rows:
            ovantra.fill(image, cx, cy, a, b, angle, int(label), rule="centres")

    def listed(image: npt.NDArray[np.uint16]) -> None:
        ovantra.draw_list(image, table, rule="centres")

    def theirs(image: npt.NDArray[np.uint16]) -> None:
        for cx, cy, a, b, angle, label in rows:
            rr, cc = skimage.draw.ellipse(cy, cx, b, a, shape=SHAPE, rotation=angle)
            image[rr, cc] = int(label)

    results = {name: median_time(draw, runs) for name, draw in
               [("ovantra.fill loop", ours), ("ovantra.draw_list", listed), ("skimage", theirs)]}
    np.testing.assert_array_equal(results["ovantra.fill loop"][1], results["ovantra.draw_list"][1])
    skimage_time = results["skimage"][0]
    print(f"{args.count} ellipses at a = 30, median of {runs} runs:")
    for name, (seconds, _) in results.items():
        print(f"  {name:20} {seconds * 1e3:8.2f} ms  {seconds / args.count * 1e6:7.2f} us/ellipse"
              f"  skimage / this: {skimage_time / seconds:6.1f}")


if __name__ == "__main__":
    main()
