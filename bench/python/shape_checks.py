"""Shape checks for a drawn ellipse, independent of how it was drawn.

An ellipse passes ("is sound") when
- its outline is one 8-connected set of pixels,
- every outline pixel is within 1 px of the true curve,
- every row of its fill is one run, and the fill agrees with the outline: each filled row lies
  between that row's outermost outline pixels, and fill and outline together leave one run per
  row,
- no fill pixel is more than 1 px outside the curve, and no pixel more than 1 px inside it is
  left unfilled (no hole deeper than 1 px).

Drawings are boolean canvases indexed [y, x], row 0 at the top, that hold the whole ellipse;
the ellipse is centred on pixel (cx, cy), with semi-axes a, b and its a-axis turned by angle
radians counter-clockwise as seen.

The reference for these checks is the C++ test support in testing/shapes (true_ellipse.h,
pixel_set.h, row_fit.h), which the raster's and the library's tests and the fuzz targets share.
This module checks the same properties on numpy canvases, so that it can judge what the Python
module and other libraries draw, which the C++ checks cannot reach without a test-only binding
in the shipped module. Its distance is computed another way (a bisection on the normal's
parameter over whole arrays), which makes it a second opinion on the C++ oracle as well. A
change to a property belongs in both.
"""

from __future__ import annotations

from dataclasses import dataclass

import numpy as np
import numpy.typing as npt
from scipy import ndimage

Canvas = npt.NDArray[np.bool_]  # indexed [y, x], True where drawn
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


def one_8_connected(outline: Canvas) -> bool:
    labels, count = ndimage.label(outline, structure=np.ones((3, 3), dtype=bool))
    return int(count) == 1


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


@dataclass
class RowRuns:
    """Per row that has pixels: its first and last column, and whether it is one run."""

    rows: npt.NDArray[np.int64]
    first: npt.NDArray[np.int64]
    last: npt.NDArray[np.int64]
    one_run: npt.NDArray[np.bool_]


def row_runs(canvas: Canvas) -> RowRuns:
    rows = np.flatnonzero(canvas.any(axis=1))
    part = canvas[rows]
    first = np.argmax(part, axis=1)
    last = canvas.shape[1] - 1 - np.argmax(part[:, ::-1], axis=1)
    count = part.sum(axis=1)
    return RowRuns(rows, first, last, count == last - first + 1)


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


def check(e: Ellipse, outline: Canvas, fill: Canvas) -> Verdict:
    """The shape checks for one ellipse drawn twice, as an outline and as a fill, each on its
    own boolean canvas (indexed [y, x]) that holds the whole ellipse.

    The fill is checked row by row through its ends: inside a convex shape, the pixels within
    1 px of the curve, and those more than 1 px inside it, form one interval per row.
    """
    ys, xs = np.nonzero(outline)
    near = bool(len(ys)) and bool(
        np.all(np.abs(signed_distance(e, ys * 1.0, xs * 1.0)) <= TOLERANCE)
    )
    connected = bool(len(ys)) and one_8_connected(outline)

    runs = row_runs(fill)
    ring = row_runs(outline)
    both = row_runs(fill | outline)
    one_run = bool(len(runs.rows)) and bool(runs.one_run.all())

    # Each filled row lies between its row's outermost outline pixels, and the two together
    # leave one run in every row.
    at = np.searchsorted(ring.rows, runs.rows)
    has_ring = (at < len(ring.rows)) & (ring.rows[np.minimum(at, len(ring.rows) - 1)] == runs.rows)
    agrees = bool(len(runs.rows)) and bool(has_ring.all())
    if agrees:
        agrees = bool(
            np.all(ring.first[at] <= runs.first)
            and np.all(runs.last <= ring.last[at])
            and both.one_run.all()
        )

    ends_y = np.concatenate([runs.rows, runs.rows]) * 1.0
    ends = np.concatenate([runs.first, runs.last]) * 1.0
    within = bool(len(runs.rows)) and bool(np.all(signed_distance(e, ends_y, ends) <= TOLERANCE))

    # A hole deeper than 1 px: a deep pixel just beside a row's run, or a deep chord middle
    # that the fill leaves empty.
    beside = signed_distance(e, ends_y, np.concatenate([runs.first - 1, runs.last + 1]) * 1.0)
    all_rows = np.arange(fill.shape[0], dtype=np.int64)
    middles = np.rint(_chord_middles(e, all_rows))
    chord = ~np.isnan(middles)
    rows, middles = all_rows[chord], middles[chord]
    deep = signed_distance(e, rows * 1.0, middles) < -TOLERANCE
    inside = (middles >= 0) & (middles < fill.shape[1])
    filled = np.zeros(len(rows), dtype=bool)
    filled[inside] = fill[rows[inside], middles[inside].astype(np.int64)]
    no_hole = bool(np.all(beside >= -TOLERANCE)) and bool(np.all(filled | ~deep))

    return Verdict(connected, near, one_run, agrees, within, no_hole)
