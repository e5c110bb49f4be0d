"""Ovantra's Python module against scikit-image and OpenCV: time per ellipse and shape checks.

Run by hand, after installing the module (see the README):

    build/python-venv/bin/python bench/python/bench_peers.py [--quick]

Times are medians of 5 repetitions (time.perf_counter), each drawing the same ellipses into a
cleared image, for two sets: the demo's sizes (a 40 ... 89, b 3 ... a - 3, on 400 x 400) and
a = 1000 (b 10 ... 1000, on 2100 x 2100). Then a label image: 3,000 filled ellipses, each
with its own label 1 ... 3000, on a 2048 x 2048 uint16 image (a and b 4 ... 40, any angle,
centres anywhere on it), drawn by one draw_list call, by a loop of ovantra.fill, by a loop of
cv2.ellipse and by skimage.draw.ellipse. The shape checks (shape_checks.py) run on 400 ellipses
with a from 2 to 3000, half of them thin (b^2 / a below 0.05).
"""

from __future__ import annotations

import argparse
import math
import statistics
import time
from dataclasses import dataclass
from typing import Callable

import cv2
import numpy as np
import numpy.typing as npt
import skimage
import skimage.draw
from shape_checks import Ellipse, check, signed_distance

import ovantra

Image = npt.NDArray[np.uint8]
Draw = Callable[[Image, Ellipse, int], None]


# Each peer's own conventions, mapped from ours (a-axis turned counter-clockwise as seen, y
# down). Which mapping is right is measured below, not assumed: the one that puts the pixels
# nearest the true curve.
def skimage_fill(sign: int, swap: bool) -> Draw:
    def draw(image: Image, e: Ellipse, colour: int) -> None:
        r_radius, c_radius, turn = (e.a, e.b, math.pi / 2) if swap else (e.b, e.a, 0.0)
        rr, cc = skimage.draw.ellipse(
            e.cy, e.cx, r_radius, c_radius, shape=image.shape, rotation=sign * e.angle + turn
        )
        image[rr, cc] = colour

    return draw


def skimage_outline(sign: int, swap: bool) -> Draw:
    def draw(image: Image, e: Ellipse, colour: int) -> None:
        r_radius, c_radius, turn = (e.a, e.b, math.pi / 2) if swap else (e.b, e.a, 0.0)
        rr, cc = skimage.draw.ellipse_perimeter(
            int(e.cy), int(e.cx), int(r_radius), int(c_radius),
            orientation=sign * e.angle + turn, shape=image.shape,
        )
        image[rr, cc] = colour

    return draw


def cv2_draw(sign: int, thickness: int) -> Draw:
    def draw(image: Image, e: Ellipse, colour: int) -> None:
        cv2.ellipse(image, (int(e.cx), int(e.cy)), (int(e.a), int(e.b)),
                    sign * math.degrees(e.angle), 0, 360, colour, thickness, cv2.LINE_8)

    return draw


def ovantra_fill(image: Image, e: Ellipse, colour: int) -> None:
    ovantra.fill(image, e.cx, e.cy, e.a, e.b, e.angle, colour)


def ovantra_outline(image: Image, e: Ellipse, colour: int) -> None:
    ovantra.outline(image, e.cx, e.cy, e.a, e.b, e.angle, colour)


def distance_score(draw: Draw) -> float:
    """Mean distance of the drawn pixels' centres beyond the true curve (a fill) or from it
    (an outline); small for the right mapping of conventions."""
    total = 0.0
    for angle in (0.35, 1.1, 2.4):
        e = Ellipse(150, 150, 120, 40, angle)
        image = np.zeros((301, 301), np.uint8)
        draw(image, e, 1)
        ys, xs = np.nonzero(image)
        d = signed_distance(e, ys * 1.0, xs * 1.0)
        total += float(np.mean(np.maximum(d, 0) + np.maximum(-d - 1, 0) * (len(ys) < 3000)))
    return total


def best(candidates: dict[str, Draw]) -> tuple[str, Draw]:
    name = min(candidates, key=lambda n: distance_score(candidates[n]))
    return name, candidates[name]


def peers() -> dict[str, tuple[Draw, Draw]]:
    """(fill, outline) per library, each with the conventions that match the curve."""
    fill_name, fill = best({f"sign {s}, swap {w}": skimage_fill(s, w) for s in (1, -1) for w in (False, True)})
    line_name, line = best({f"sign {s}, swap {w}": skimage_outline(s, w) for s in (1, -1) for w in (False, True)})
    cv_name, _ = best({f"sign {s}": cv2_draw(s, 1) for s in (1, -1)})
    cv_sign = 1 if cv_name == "sign 1" else -1
    print(f"conventions: skimage.draw.ellipse {fill_name}; ellipse_perimeter {line_name}; "
          f"cv2.ellipse angle {cv_name} x degrees")
    return {
        "ovantra": (ovantra_fill, ovantra_outline),
        f"scikit-image {skimage.__version__}": (fill, line),
        f"OpenCV {cv2.__version__}": (cv2_draw(cv_sign, -1), cv2_draw(cv_sign, 1)),
    }


@dataclass
class Workload:
    name: str
    side: int
    ellipses: list[Ellipse]


def demo_sizes(count: int) -> Workload:
    rng = np.random.default_rng(1)
    out = []
    for _ in range(count):
        a = int(rng.integers(40, 90))
        out.append(Ellipse(int(rng.integers(100, 300)), int(rng.integers(100, 300)), a,
                           int(rng.integers(3, a - 2)), math.radians(int(rng.integers(0, 180)))))
    return Workload("demo sizes (a 40 ... 89), 400 x 400", 400, out)


def large(count: int) -> Workload:
    rng = np.random.default_rng(2)
    out = [Ellipse(1050, 1050, 1000, int(rng.integers(10, 1001)), float(rng.uniform(0, math.pi)))
           for _ in range(count)]
    return Workload("a = 1000, 2100 x 2100", 2100, out)


def draw_list_table(work: Workload) -> dict[str, npt.NDArray[np.float64]]:
    """The workload as one list: fill and outline per row."""
    n = len(work.ellipses)
    colours = np.arange(n) % 254 + 1.0
    return {
        "cx": np.array([e.cx for e in work.ellipses], float),
        "cy": np.array([e.cy for e in work.ellipses], float),
        "a": np.array([e.a for e in work.ellipses], float),
        "b": np.array([e.b for e in work.ellipses], float),
        "angle": np.array([e.angle for e in work.ellipses], float),
        "fill": colours,
        "outline": 255 - colours,
    }


def time_per_ellipse(runs: dict[str, Callable[[Image], None]], work: Workload,
                     repetitions: int = 5) -> dict[str, float]:
    """Median seconds per ellipse of each run. The runs take turns within every repetition, so
    that the load of a shared machine falls on all of them alike."""
    image = np.zeros((work.side, work.side), np.uint8)
    times: dict[str, list[float]] = {name: [] for name in runs}
    for _ in range(repetitions):
        for name, run in runs.items():
            image[...] = 0
            start = time.perf_counter()
            run(image)
            times[name].append(time.perf_counter() - start)
    return {name: statistics.median(t) / len(work.ellipses) for name, t in times.items()}


def each(draw: Draw, work: Workload) -> Callable[[Image], None]:
    def run(image: Image) -> None:
        for i, e in enumerate(work.ellipses):
            draw(image, e, 1 + i % 254)

    return run


def check_set(count: int) -> list[Ellipse]:
    """a from 2 to 3000 (log-uniform), half of them thin; integer axes, which every peer takes."""
    rng = np.random.default_rng(3)
    out = []
    for i in range(count):
        a = int(round(math.exp(rng.uniform(math.log(2), math.log(3000)))))
        if i % 2:
            b = int(rng.integers(1, max(1, int(math.sqrt(0.05 * a))) + 1))
        else:
            b = int(rng.integers(max(1, int(math.sqrt(0.05 * a)) + 1), a + 1))
        b = min(b, a)
        centre = a + 4
        out.append(Ellipse(centre, centre, a, b, float(rng.uniform(0, math.pi))))
    return out


def sound_count(fill: Draw, outline: Draw, ellipses: list[Ellipse]) -> tuple[int, dict[str, int]]:
    sound = 0
    failures: dict[str, int] = {}
    for e in ellipses:
        side = 2 * int(e.a) + 9
        drawn_outline = np.zeros((side, side), np.uint8)
        drawn_fill = np.zeros((side, side), np.uint8)
        outline(drawn_outline, e, 1)
        fill(drawn_fill, e, 1)
        verdict = check(e, drawn_outline > 0, drawn_fill > 0)
        sound += verdict.sound
        for failure in verdict.failures():
            failures[failure] = failures.get(failure, 0) + 1
    return sound, failures


def label_table(count: int, side: int) -> dict[str, npt.NDArray[np.float64]]:
    rng = np.random.default_rng(4)
    return {
        "cx": rng.integers(0, side, count).astype(float),
        "cy": rng.integers(0, side, count).astype(float),
        "a": rng.integers(4, 41, count).astype(float),
        "b": rng.integers(4, 41, count).astype(float),
        "angle": rng.uniform(0, math.pi, count),
        "fill": np.arange(1, count + 1, dtype=float),
    }


def label_runs(table: dict[str, npt.NDArray[np.float64]]) -> dict[str, Callable[[npt.NDArray[np.uint16]], None]]:
    rows = list(zip(*(table[k].tolist() for k in ("cx", "cy", "a", "b", "angle", "fill"))))

    def cv2_loop(image: npt.NDArray[np.uint16]) -> None:
        # cv2.ellipse's angle turns clockwise as seen, in degrees; its axes are whole pixels.
        for cx, cy, a, b, angle, label in rows:
            cv2.ellipse(image, (int(cx), int(cy)), (int(a), int(b)), -math.degrees(angle), 0, 360,
                        int(label), -1, cv2.LINE_8)

    def skimage_loop(image: npt.NDArray[np.uint16]) -> None:
        for cx, cy, a, b, angle, label in rows:
            rr, cc = skimage.draw.ellipse(cy, cx, b, a, shape=image.shape, rotation=angle)
            image[rr, cc] = label

    def fill_loop(image: npt.NDArray[np.uint16]) -> None:
        for cx, cy, a, b, angle, label in rows:
            ovantra.fill(image, cx, cy, a, b, angle, int(label))

    return {
        "ovantra draw_list": lambda image: ovantra.draw_list(image, table),
        "ovantra fill loop": fill_loop,
        f"cv2.ellipse loop ({cv2.__version__})": cv2_loop,
        f"skimage.draw.ellipse ({skimage.__version__})": skimage_loop,
    }


def label_image(count: int, side: int, repetitions: int = 5) -> None:
    table = label_table(count, side)
    runs = label_runs(table)
    image = np.zeros((side, side), np.uint16)
    times: dict[str, list[float]] = {name: [] for name in runs}
    for _ in range(repetitions):
        for name, run in runs.items():
            image[...] = 0
            start = time.perf_counter()
            run(image)
            times[name].append(time.perf_counter() - start)
    medians = {name: statistics.median(t) for name, t in times.items()}
    cv2_time = next(t for name, t in medians.items() if name.startswith("cv2"))
    print(f"\nlabel image: {count} filled ellipses, labels 1 ... {count}, {side} x {side} uint16 "
          f"(median of {repetitions}):")
    for name, seconds in medians.items():
        print(f"  {name:34s} {seconds * 1e3:8.2f} ms  {seconds / count * 1e6:6.2f} µs per ellipse"
              f"  cv2 loop / this: {cv2_time / seconds:5.2f}")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--quick", action="store_true", help="fewer ellipses, for a smoke run")
    parser.add_argument("--times-only", action="store_true", help="skip the shape checks")
    parser.add_argument("--labels-only", action="store_true", help="only the uint16 label image")
    args = parser.parse_args()
    label_image(300 if args.quick else 3000, 2048)
    if args.labels_only:
        return
    libraries = peers()
    workloads = [demo_sizes(200 if args.quick else 2000), large(5 if args.quick else 40)]

    print("\ntime per ellipse, µs (median of 5): fill · outline")
    for work in workloads:
        print(f"  {work.name}")
        runs: dict[str, Callable[[Image], None]] = {}
        for name, (fill, outline) in libraries.items():
            runs[name + " fill"] = each(fill, work)
            runs[name + " outline"] = each(outline, work)
        table = draw_list_table(work)
        runs["draw_list"] = lambda image: ovantra.draw_list(image, table)
        seconds = time_per_ellipse(runs, work)
        for name in libraries:
            f, o = seconds[name + " fill"] * 1e6, seconds[name + " outline"] * 1e6
            print(f"    {name:22s} {f:10.2f} · {o:8.2f}")
        both = seconds["draw_list"] * 1e6
        print(f"    {'ovantra draw_list':22s} {both:10.2f} (fill and outline per row, one call)")
    if args.times_only:
        return

    ellipses = check_set(40 if args.quick else 400)
    print(f"\nshape checks, sound of {len(ellipses)} (a 2 ... 3000, half thin):")
    for name, (fill, outline) in libraries.items():
        start = time.perf_counter()
        sound, failures = sound_count(fill, outline, ellipses)
        print(f"  {name:22s} {sound:4d} / {len(ellipses)}   failures: {failures}"
              f"   ({time.perf_counter() - start:.0f} s)")


if __name__ == "__main__":
    main()
