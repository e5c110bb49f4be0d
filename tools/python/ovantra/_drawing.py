"""The functions that draw or measure one ellipse. Their annotations are evaluated, so that
``help()`` and ``inspect.signature`` show ``image: numpy.ndarray`` rather than a string."""

from collections.abc import Sequence
from typing import Literal, SupportsFloat, Union

import numpy as np
import numpy.typing as npt

from . import _ovantra

# Python's numbers and numpy's scalars alike (the module refuses arrays, which also convert).
Real = SupportsFloat
# One number for every channel, or one per channel of an H x W x C image.
Colour = Union[SupportsFloat, Sequence[SupportsFloat]]
Op = Literal["set", "or", "xor"]

_ELLIPSE = """cx, cy: centre pixel (column, row); floats are rounded to nearest, ties to even.
    a, b: semi-axes in pixels, finite, 0.5 <= a, b <= 2**20, in either order.
    angle: radians, turning the a-axis counter-clockwise as seen; finite."""

_IMAGE = """image: writable numpy array drawn in place, H x W or H x W x C (C = 1 ... 4), of dtype
        bool, int8 ... int64, uint8 ... uint64, float32 or float64; any view (strided,
        reversed, transposed, one channel of a colour image)."""

_COLOUR = """a number, drawn into every channel, or one number per channel. It must be
        a value of the image's dtype: integers (or bools) in its range for an integer image, 0 or 1
        for a bool image, any number for a float image."""

_OP = """op: "set" (the default) writes the colour; "or" sets its bits and "xor" flips them, in
        integer and bool images only."""

_RAISES = """Raises TypeError for an image, number or colour of the wrong type (a float colour for an
    integer image), ValueError for an unusable image (read-only, wrong shape), and ovantra.Error
    (a ValueError) for a value out of range, naming the argument. Nothing is drawn then. The GIL
    is released while drawing."""


def _doc(head: str, colours: str, op: bool = True) -> str:
    return "\n\n    ".join(
        [head, _IMAGE + "\n    " + _ELLIPSE + "\n    " + colours + ("\n    " + _OP if op else ""), _RAISES]
    )


def fill(
    image: np.ndarray,  # type: ignore[type-arg]
    cx: Real,
    cy: Real,
    a: Real,
    b: Real,
    angle: Real,
    colour: Colour,
    *,
    op: Op = "set",
) -> None:
    _ovantra._fill(image, cx, cy, a, b, angle, colour, None, op)


def outline(
    image: np.ndarray,  # type: ignore[type-arg]
    cx: Real,
    cy: Real,
    a: Real,
    b: Real,
    angle: Real,
    colour: Colour,
    *,
    op: Op = "set",
) -> None:
    _ovantra._outline(image, cx, cy, a, b, angle, colour, None, op)


def outline_xor(
    image: np.ndarray,  # type: ignore[type-arg]
    cx: Real,
    cy: Real,
    a: Real,
    b: Real,
    angle: Real,
    colour: Colour,
) -> None:
    _ovantra._outline_xor(image, cx, cy, a, b, angle, colour, None, "xor")


def fill_outlined(
    image: np.ndarray,  # type: ignore[type-arg]
    cx: Real,
    cy: Real,
    a: Real,
    b: Real,
    angle: Real,
    fill: Colour,
    outline: Colour,
    *,
    op: Op = "set",
) -> None:
    _ovantra._fill_outlined(image, cx, cy, a, b, angle, fill, outline, op)


def fill_spans(cx: Real, cy: Real, a: Real, b: Real, angle: Real) -> npt.NDArray[np.int32]:
    return _ovantra._fill_spans(cx, cy, a, b, angle)


def bounds(cx: Real, cy: Real, a: Real, b: Real, angle: Real) -> tuple[int, int, int, int]:
    return _ovantra._bounds(cx, cy, a, b, angle)


fill.__doc__ = _doc("Fill the ellipse with colour.", "colour: " + _COLOUR)
outline.__doc__ = _doc(
    "Draw the ellipse's outline, one 8-connected curve, with colour.", "colour: " + _COLOUR
)
outline_xor.__doc__ = _doc(
    """XOR the outline's pixels with colour; drawing it twice restores the image.

    A pixel that the outline passes twice (its top and bottom pixels, the tips of thin
    ellipses) is flipped twice and keeps its value. Integer and bool images only.""",
    "colour: " + _COLOUR,
    op=False,
)
fill_outlined.__doc__ = _doc(
    "Fill the ellipse, then draw its outline: the pixels of fill() then outline(), in one trace.",
    "fill, outline: each " + _COLOUR + " op applies to both.",
)
fill_spans.__doc__ = """The pixels fill() sets, unclipped, as rows of a filled ellipse.

    cx, cy, a, b, angle: as for fill().

    Returns an int32 array of shape (n, 3): one row (y, x0, x1) per image row, top row first,
    covering pixels x0 ... x1 inclusive. Raises TypeError for an argument that is not a number
    and ovantra.Error for one out of range."""
bounds.__doc__ = """The smallest box that holds every pixel any function here may write for the ellipse.

    cx, cy, a, b, angle: as for fill().

    Returns (x0, y0, x1, y1): columns x0 ... x1 and rows y0 ... y1, inclusive, in image
    coordinates, unclipped (they may lie outside any image, and beyond the int32 range). Drawing
    the ellipse leaves every pixel outside the box untouched, so an image or tile that does not
    meet it need not be drawn at all. Raises TypeError for an argument that is not a number and
    ovantra.Error for one out of range."""
