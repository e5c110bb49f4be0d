"""Shape checks for a drawn ellipse, independent of how it was drawn.

An ellipse passes ("is sound") when
- its outline is one 8-connected set of pixels,
- every outline pixel is within 1 px of the true curve,
- every row of its fill is one run, and the fill agrees with the outline: each filled row lies
  between that row's outermost outline pixels, and fill and outline together leave one run per
  row,
- no fill pixel is more than 1 px outside the curve, and no pixel more than 1 px inside it is
  left unfilled (no hole deeper than 1 px).

Pixels are given as arrays of (y, x) in image coordinates, row 0 at the top; the ellipse is
centred on pixel (cx, cy), with semi-axes a, b and its a-axis turned by angle radians
counter-clockwise as seen.
"""

from __future__ import annotations

from dataclasses import dataclass

import numpy as np
import numpy.typing as npt

Pixels = npt.NDArray[np.int64]  # shape (n, 2): y, x
Floats = npt.NDArray[np.float64]

# Distances are compared with this much slack for the rounding of the distance itself.
TOLERANCE = 1.0 + 1e-9


@dataclass(frozen=True)
class Ellipse:
    cx: float
    cy: float
    a: float
    b: float
    angle: float


def ellipse_frame(e: Ellipse, ys: Floats, xs: Floats) -> tuple[Floats, Floats]:
    """Pixel centres in the ellipse's own frame: u along the a-axis, v along the b-axis."""
    dx = xs - e.cx
    dy = e.cy - ys  # y grows downward in the image, upward in the frame
    c, s = np.cos(e.angle), np.sin(e.angle)
    return dx * c + dy * s, -dx * s + dy * c


def signed_distance(e: Ellipse, ys: Floats, xs: Floats) -> Floats:
    """Euclidean distance of each pixel centre to the curve, negative inside."""
    u, v = ellipse_frame(e, ys, xs)
    a, b = e.a, e.b
    if b > a:
        a, b, u, v = b, a, v, -u
    u, v = np.abs(u), np.abs(v)
    inside = (u / a) ** 2 + (v / b) ** 2 < 1.0
    # The closest point (a^2 u / (t + a^2), b^2 v / (t + b^2)) for the root t > -b^2 of
    # (a u / (t + a^2))^2 + (b v / (t + b^2))^2 = 1, which decreases in t: bisection.
    low = np.full(u.shape, -b * b)
    high = np.maximum(a * u, b * v) + a * a + 1.0
    with np.errstate(divide="ignore", invalid="ignore"):
        for _ in range(100):
            t = 0.5 * (low + high)
            f = (a * u / (t + a * a)) ** 2 + (b * v / (t + b * b)) ** 2 - 1.0
            beyond = f > 0
            low = np.where(beyond, t, low)
            high = np.where(beyond, high, t)
        t = 0.5 * (low + high)
        px = a * a * u / (t + a * a)
        py = np.where(v > 0, b * b * v / (t + b * b), 0.0)
        distance = np.hypot(u - px, v - py)
        # On the major axis inside the curve the root lies below -b^2: there the closest
        # points are off the axis, at x = a^2 u / (a^2 - b^2), until the axis' tip region.
        x_axis = np.minimum(a * a * u / (a * a - b * b), a) if a > b else np.full(u.shape, a)
        y_axis = b * np.sqrt(np.clip(1.0 - (x_axis / a) ** 2, 0.0, None))
        axis_distance = np.hypot(x_axis - u, y_axis)
    distance = np.where((v == 0) & inside, axis_distance, distance)
    return np.where(inside, -distance, distance)


def one_8_connected(pixels: Pixels) -> bool:
    if len(pixels) == 0:
        return False
    y0, x0 = pixels.min(axis=0)
    h, w = pixels.max(axis=0) - (y0, x0) + 1
    grid = np.zeros((h + 2, w + 2), dtype=bool)
    grid[pixels[:, 0] - y0 + 1, pixels[:, 1] - x0 + 1] = True
    seen = np.zeros_like(grid)
    start = (int(pixels[0, 0] - y0 + 1), int(pixels[0, 1] - x0 + 1))
    seen[start] = True
    stack = [start]
    while stack:
        y, x = stack.pop()
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                n = (y + dy, x + dx)
                if grid[n] and not seen[n]:
                    seen[n] = True
                    stack.append(n)
    return int(seen.sum()) == int(grid.sum())


def _rows(pixels: Pixels) -> dict[int, npt.NDArray[np.int64]]:
    order = np.lexsort((pixels[:, 1], pixels[:, 0]))
    ys, xs = pixels[order, 0], pixels[order, 1]
    cuts = np.flatnonzero(np.diff(ys)) + 1
    return {int(r[0]): c for r, c in zip(np.split(ys, cuts), np.split(xs, cuts)) if len(r)}


def _one_run(xs: npt.NDArray[np.int64]) -> bool:
    xs = np.unique(xs)
    return bool(xs[-1] - xs[0] + 1 == len(xs))


@dataclass
class Verdict:
    outline_connected: bool
    outline_near_curve: bool
    fill_rows_one_run: bool
    fill_agrees_with_outline: bool
    fill_within_curve: bool
    no_deep_hole: bool

    @property
    def sound(self) -> bool:
        return all(vars(self).values())

    def failures(self) -> list[str]:
        return [name for name, ok in vars(self).items() if not ok]


def _chord_middles(e: Ellipse, ys: npt.NDArray[np.int64]) -> Floats:
    """x of the middle of each row's chord through the curve (rows that miss it: nan)."""
    # Points of the row y in the frame: u = dx c + dy s, v = -dx s + dy c with dy fixed;
    # (u/a)^2 + (v/b)^2 = 1 is a quadratic in dx whose roots' mean is the middle.
    c, s = np.cos(e.angle), np.sin(e.angle)
    dy = e.cy - ys.astype(np.float64)
    qa = (c / e.a) ** 2 + (s / e.b) ** 2
    qb = 2 * dy * (c * s / e.a**2 - s * c / e.b**2)
    qc = (dy * s / e.a) ** 2 + (dy * c / e.b) ** 2 - 1
    middle = -qb / (2 * qa)
    return np.where(qb * qb - 4 * qa * qc >= 0, e.cx + middle, np.nan)


def check(e: Ellipse, outline: Pixels, fill: Pixels) -> Verdict:
    """The shape checks for one ellipse drawn as an outline and, separately, as a fill.

    The fill is checked row by row through its ends: inside a convex shape, the pixels within
    1 px of the curve, and those more than 1 px inside it, form one interval per row.
    """
    near = bool(len(outline)) and bool(
        np.all(np.abs(signed_distance(e, outline[:, 0] * 1.0, outline[:, 1] * 1.0)) <= TOLERANCE)
    )
    fill_rows = _rows(fill) if len(fill) else {}
    outline_rows = _rows(outline) if len(outline) else {}
    one_run = bool(fill_rows) and all(_one_run(xs) for xs in fill_rows.values())

    agrees = bool(fill_rows)
    for y, xs in fill_rows.items():
        ring = outline_rows.get(y)
        if ring is None or xs.min() < ring.min() or xs.max() > ring.max():
            agrees = False
            break
    if agrees:
        for y in set(fill_rows) | set(outline_rows):
            both = np.concatenate(
                [fill_rows.get(y, np.empty(0, np.int64)), outline_rows.get(y, np.empty(0, np.int64))]
            )
            if not _one_run(both):
                agrees = False
                break

    ys = np.array(sorted(fill_rows), dtype=np.int64)
    lefts = np.array([fill_rows[y].min() for y in ys], dtype=np.int64)
    rights = np.array([fill_rows[y].max() for y in ys], dtype=np.int64)
    ends_y = np.concatenate([ys, ys]) * 1.0
    within = bool(len(ys)) and bool(
        np.all(signed_distance(e, ends_y, np.concatenate([lefts, rights]) * 1.0) <= TOLERANCE)
    )

    # A hole deeper than 1 px: a deep pixel just beside a row's run, or a deep chord middle
    # that no run covers (in a row with a run elsewhere, or with none at all).
    beside = signed_distance(e, ends_y, np.concatenate([lefts - 1, rights + 1]) * 1.0)
    reach = int(np.ceil(max(e.a, e.b))) + 2
    all_rows = np.arange(round(e.cy) - reach, round(e.cy) + reach + 1, dtype=np.int64)
    middles = np.rint(_chord_middles(e, all_rows))
    chord = ~np.isnan(middles)
    rows, middles = all_rows[chord], middles[chord]
    deep_middle = signed_distance(e, rows * 1.0, middles) < -TOLERANCE
    covered = np.zeros(len(rows), dtype=bool)
    for i, (y, x) in enumerate(zip(rows, middles)):
        run = fill_rows.get(int(y))
        covered[i] = run is not None and run.min() <= x <= run.max()
    no_hole = bool(np.all(beside >= -TOLERANCE)) and bool(np.all(covered | ~deep_middle))

    return Verdict(one_8_connected(outline), near, one_run, agrees, within, no_hole)
