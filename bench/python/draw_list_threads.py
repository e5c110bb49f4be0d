"""draw_list on one thread and on several: time of a large list, and the same pixels.

Run by hand, after installing the module (see the README):

    build/python-venv/bin/python bench/python/draw_list_threads.py [--count N] [--runs R]

Draws N ellipses (the demo's sizes: a 40 ... 89, b 3 ... a, any angle, fill and outline) on a
4096 x 4096 uint8 image with ovantra.draw_list(..., threads=T) for T = 1, 2 and 0 (every core),
under each rule, and prints the median of R runs and the speed-up over one thread. Every
drawing is checked against the one-thread drawing.
"""

from __future__ import annotations

import argparse
import os
import statistics
import time

import numpy as np
import numpy.typing as npt

import ovantra

SHAPE = (4096, 4096)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=200_000)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    rng = np.random.default_rng(7)
    a = rng.uniform(40, 89, args.count)
    table = {
        "cx": rng.uniform(0, SHAPE[1], args.count), "cy": rng.uniform(0, SHAPE[0], args.count),
        "a": a, "b": rng.uniform(3, a), "angle": rng.uniform(0, np.pi, args.count),
        "fill": rng.integers(0, 256, args.count), "outline": rng.integers(0, 256, args.count),
    }
    print(f"{args.count} ellipses on {SHAPE[1]} x {SHAPE[0]}, median of {args.runs} runs, "
          f"{os.cpu_count()} cores")
    for rule in ("trace", "centres"):
        reference: npt.NDArray[np.uint8] | None = None
        one = 0.0
        for threads in (1, 2, 0):
            image = np.zeros(SHAPE, np.uint8)
            times = []
            for _ in range(args.runs):
                start = time.perf_counter()
                ovantra.draw_list(image, table, rule=rule, threads=threads)  # type: ignore[arg-type]
                times.append(time.perf_counter() - start)
            if reference is None:
                reference = image
            assert np.array_equal(image, reference)
            median = statistics.median(times)
            one = one or median
            print(f"  {rule:8} threads={threads}: {median * 1e3:8.1f} ms  {one / median:5.2f}x")


if __name__ == "__main__":
    main()
