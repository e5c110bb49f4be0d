"""Area and centroid of filled masks: the trace, the centre rule and skimage.draw.ellipse.

Run by hand, after installing the module (see the README):

    build/python-venv/bin/python bench/python/centre_rule_statistics.py

For a = 5, 30 and 300 (b uniform in 0.3 a ... a, any angle, a centre with a random fraction
in both coordinates), draws each ellipse alone and prints, per rule, the mean of the mask's area
over pi a b and the mean distance of the mask's centroid from the given centre, in pixels. The
trace rounds the centre to a pixel; the centre rule and scikit-image take it as given.
"""

from __future__ import annotations

import math
from typing import Callable

import numpy as np
import numpy.typing as npt
import skimage.draw

import ovantra

Mask = npt.NDArray[np.bool_]
Rule = Callable[[Mask, float, float, float, float, float], None]


def trace(mask: Mask, cx: float, cy: float, a: float, b: float, angle: float) -> None:
    ovantra.fill(mask, cx, cy, a, b, angle, True)


def centres(mask: Mask, cx: float, cy: float, a: float, b: float, angle: float) -> None:
    ovantra.fill(mask, cx, cy, a, b, angle, True, rule="centres")


def skimage_fill(mask: Mask, cx: float, cy: float, a: float, b: float, angle: float) -> None:
    rr, cc = skimage.draw.ellipse(cy, cx, b, a, shape=mask.shape, rotation=angle)
    mask[rr, cc] = True


RULES: dict[str, Rule] = {"trace": trace, "centres": centres, "skimage": skimage_fill}


def measure(a: float, count: int, seed: int) -> dict[str, tuple[float, float]]:
    rng = np.random.default_rng(seed)
    side = int(2 * a) + 12
    found: dict[str, list[tuple[float, float]]] = {name: [] for name in RULES}
    for _ in range(count):
        b = a * rng.uniform(0.3, 1)
        angle = rng.uniform(0, math.pi)
        cx, cy = side / 2 + rng.uniform(-0.5, 0.5, 2)
        for name, draw in RULES.items():
            mask = np.zeros((side, side), bool)
            draw(mask, float(cx), float(cy), a, b, angle)
            ys, xs = np.nonzero(mask)
            error = math.hypot(xs.mean() - cx, ys.mean() - cy)
            found[name].append((len(xs) / (math.pi * a * b), error))
    return {name: (float(np.mean([v[0] for v in values])), float(np.mean([v[1] for v in values])))
            for name, values in found.items()}


def main() -> None:
    print(f"{'a':>5} {'ellipses':>8}  " + "  ".join(f"{name + ': area/pi ab, centroid px':>34}" for name in RULES))
    for a, count in [(5.0, 500), (30.0, 200), (300.0, 30)]:
        results = measure(a, count, seed=int(a))
        cells = "  ".join(f"{area:>25.4f} {error:8.3f}" for area, error in results.values())
        print(f"{a:>5g} {count:>8}  {cells}")


if __name__ == "__main__":
    main()
