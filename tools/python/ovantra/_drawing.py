"""The functions that draw or measure one ellipse. Their annotations are evaluated, so that
``help()`` and ``inspect.signature`` show ``image: numpy.ndarray`` rather than a string."""

from collections.abc import Sequence
from typing import Literal, Optional, SupportsFloat, Union

import numpy as np
import numpy.typing as npt

from . import _ovantra

# Python's numbers and numpy's scalars alike (the module refuses arrays, which also convert).
Real = SupportsFloat
# One number for every channel, or one per channel of an H x W x C image.
Colour = Union[SupportsFloat, Sequence[SupportsFloat]]
Op = Literal["set", "or", "xor"]
Rule = Literal["trace", "centres"]

_ELLIPSE = """cx, cy: centre (column, row). Under the trace, a pixel: floats are rounded to nearest,
        ties to even. Under the centre rule, any finite point, unrounded, whose pixels within
        max(a, b) (plus width/2 for a ring) lie in the int32 range; pixel (x, y)'s centre is the
        point (x, y).
    a, b: semi-axes in pixels, finite, in either order: 0.5 <= a, b <= 2**20 under the trace,
        0 <= a, b <= 2**20 under the centre rule (a semi-axis of 0 draws nothing).
    angle: radians, turning the a-axis counter-clockwise as seen; finite.
    rule: "trace" (the default): the traced curve, an outline within a pixel of it and a fill
        that reaches it, every ellipse whole. "centres": exactly the pixels whose centres lie
        in the closed ellipse (area-true, sub-pixel; a thin ellipse may be broken or empty)."""

_WIDTH = """width: None (the default), or under rule="centres" only, a finite width > 0: the outline
        becomes the ring of pixels whose centres lie in the ellipse of semi-axes
        (a + width/2, b + width/2) and not in the one of (a - width/2, b - width/2), a ring
        between two ellipses rather than a curve at a constant distance. Its outer semi-axes
        must be at most 2**20."""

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
    (a ValueError) for a value out of range, an unknown rule or a width under the trace, naming
    the argument. Nothing is drawn then. The GIL is released while drawing."""


def _doc(head: str, colours: str, op: bool = True, width: bool = True) -> str:
    arguments = [_IMAGE, _ELLIPSE, colours] + ([_OP] if op else []) + ([_WIDTH] if width else [])
    return "\n\n    ".join([head, "\n    ".join(arguments), _RAISES])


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
    rule: Rule = "trace",
) -> None:
    _ovantra._fill(image, cx, cy, a, b, angle, colour, None, op, rule, None)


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
    rule: Rule = "trace",
    width: Optional[Real] = None,
) -> None:
    _ovantra._outline(image, cx, cy, a, b, angle, colour, None, op, rule, width)


def outline_xor(
    image: np.ndarray,  # type: ignore[type-arg]
    cx: Real,
    cy: Real,
    a: Real,
    b: Real,
    angle: Real,
    colour: Colour,
    *,
    rule: Rule = "trace",
    width: Optional[Real] = None,
) -> None:
    _ovantra._outline_xor(image, cx, cy, a, b, angle, colour, None, "xor", rule, width)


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
    rule: Rule = "trace",
    width: Optional[Real] = None,
) -> None:
    _ovantra._fill_outlined(image, cx, cy, a, b, angle, fill, outline, op, rule, width)


def fill_spans(
    cx: Real, cy: Real, a: Real, b: Real, angle: Real, *, rule: Rule = "trace"
) -> npt.NDArray[np.int32]:
    return _ovantra._fill_spans(cx, cy, a, b, angle, rule)


def bounds(
    cx: Real, cy: Real, a: Real, b: Real, angle: Real, *, rule: Rule = "trace"
) -> tuple[int, int, int, int]:
    return _ovantra._bounds(cx, cy, a, b, angle, rule)


fill.__doc__ = _doc("Fill the ellipse with colour.", "colour: " + _COLOUR, width=False)
outline.__doc__ = _doc(
    """Draw the ellipse's outline with colour.

    Under the trace, one 8-connected curve. Under the centre rule, the fill's boundary: every
    pixel of fill() with a horizontal or vertical neighbour outside it; or, given a width, a
    ring.""",
    "colour: " + _COLOUR,
)
outline_xor.__doc__ = _doc(
    """XOR the outline's pixels with colour; drawing it twice restores the image.

    A pixel that the outline passes twice (its top and bottom pixels, the tips of thin
    ellipses) is flipped twice and keeps its value; under the centre rule each pixel of the
    outline or ring is flipped once. Integer and bool images only.""",
    "colour: " + _COLOUR,
    op=False,
)
fill_outlined.__doc__ = _doc(
    """Fill the ellipse, then draw its outline: the pixels of fill() then outline() (with width,
    the ring), from one set-up.""",
    "fill, outline: each " + _COLOUR + " op applies to both.",
)
fill_spans.__doc__ = """The pixels fill() sets, unclipped, as rows of a filled ellipse.

    cx, cy, a, b, angle, rule: as for fill().

    Returns an int32 array of shape (n, 3): one row (y, x0, x1) per image row, top row first,
    covering pixels x0 ... x1 inclusive; (0, 3) under the centre rule when no pixel centre lies
    in the ellipse. Raises TypeError for an argument that is not a number
    and ovantra.Error for one out of range."""
bounds.__doc__ = """The smallest box that holds every pixel any function here may write for the ellipse.

    cx, cy, a, b, angle, rule: as for fill().

    Returns (x0, y0, x1, y1): columns x0 ... x1 and rows y0 ... y1, inclusive, in image
    coordinates, unclipped (they may lie outside any image, and beyond the int32 range). Drawing
    the ellipse leaves every pixel outside the box untouched, so an image or tile that does not
    meet it need not be drawn at all. Under the centre rule each side holds a filled pixel, and
    an ellipse that holds no pixel centre gives the empty box (0, 0, -1, -1); a ring of width w
    lies in bounds(cx, cy, a + w/2, b + w/2, angle, rule="centres"). Raises TypeError for an argument that is not a number and
    ovantra.Error for one out of range."""
