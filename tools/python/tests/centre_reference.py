"""The centre rule's predicate in plain numpy, written from its definition alone: pixel (x, y)
is filled when Q(x - cx, y - cy) <= 1 for the rotated ellipse."""

from __future__ import annotations

import numpy as np
import numpy.typing as npt

Mask = npt.NDArray[np.bool_]

# Float64 evaluation is good to some 1e-15 of Q; pixels closer than this to the curve are not
# judged.
NEAR = 1e-9


def centre_q(shape: tuple[int, int], cx: float, cy: float, a: float, b: float, angle: float) -> npt.NDArray[np.float64]:
    """Q at every pixel centre of an image of shape (height, width); a, b > 0."""
    dy, dx = np.mgrid[0 : shape[0], 0 : shape[1]].astype(np.float64)
    dx -= cx
    dy -= cy
    # The a-axis along (cos, -sin) on screen, y down: counter-clockwise as seen.
    u = dx * np.cos(angle) - dy * np.sin(angle)
    v = dx * np.sin(angle) + dy * np.cos(angle)
    return np.asarray((u / a) ** 2 + (v / b) ** 2)


def centre_fill(shape: tuple[int, int], cx: float, cy: float, a: float, b: float, angle: float) -> tuple[Mask, Mask]:
    """The filled pixels, and the pixels too near the curve for float64 to judge."""
    if a <= 0 or b <= 0:
        empty = np.zeros(shape, bool)
        return empty, empty
    q = centre_q(shape, cx, cy, a, b, angle)
    return q <= 1, np.abs(q - 1) < NEAR


def aligned_fill(shape: tuple[int, int], cx: float, cy: float, a: float, b: float) -> Mask:
    """The exact fill at angle 0 for inputs that are multiples of 1/8 (semi-axes > 0, below
    about 2000), in int64: (8dx)^2 (8b)^2 + (8dy)^2 (8a)^2 <= (8a)^2 (8b)^2, ties inside."""
    scaled = [round(8 * value) for value in (cx, cy, a, b)]
    assert all(8 * value == s for value, s in zip((cx, cy, a, b), scaled)), "not multiples of 1/8"
    x8, y8, a8, b8 = scaled
    ys, xs = np.mgrid[0 : shape[0], 0 : shape[1]].astype(np.int64)
    dx, dy = xs * 8 - x8, ys * 8 - y8
    return np.asarray(dx * dx * b8 * b8 + dy * dy * a8 * a8 <= a8 * a8 * b8 * b8, dtype=bool)


def boundary(fill: Mask) -> Mask:
    """Filled pixels with a horizontal or vertical neighbour outside the fill (the plane beyond
    the array counts as outside: callers give a margin)."""
    padded = np.pad(fill, 1)
    inner = padded[:-2, 1:-1] & padded[2:, 1:-1] & padded[1:-1, :-2] & padded[1:-1, 2:]
    return np.asarray(fill & ~inner)
