"""draw_list: many ellipses from a table, in one call. Annotations are evaluated, as in
_drawing, for ``help()`` and ``inspect.signature``."""

from typing import Any

import numpy as np

from . import _ovantra
from ._drawing import Rule
from ._ovantra import Error
from ._table import list_columns


def checked_threads(threads: Any, function: str) -> int:
    """threads as the library's DrawList takes it: an int, 0 (every core) ... 2**32 - 1.

    Raises TypeError for what is not an int (a bool or a float included) and ovantra.Error for
    a negative or too large one, naming function."""
    if isinstance(threads, (bool, np.bool_)) or not isinstance(threads, (int, np.integer)):
        raise TypeError(f"{function}: threads: expected an int, got {type(threads).__name__}")
    if not 0 <= threads <= 2**32 - 1:
        raise Error(f"{function}: threads is {threads}; it must be 0 (every core) ... 4294967295")
    return int(threads)


def draw_list(
    image: np.ndarray,  # type: ignore[type-arg]
    table: Any,
    *,
    rule: Rule = "trace",
    threads: int = 0,
) -> None:
    """Draw many ellipses in one call, exactly as ``ovantra-render draw`` draws a CSV list.

    image: as for fill(): a writable H x W or H x W x C array of any dtype fill() takes.
    table: a pandas DataFrame, a dict (or any mapping) of equal-length columns, or a numpy
        structured array, with the columns cx, cy, a, b, angle (radians) and any of
        fill, outline, xor, or: the colours. A colour column holds one value per row, drawn
        into every channel, or (as a 2-D array, or tuples in a DataFrame) one per channel.
        Its values must be values of the image's dtype, as for fill(); a float column may give
        whole numbers for an integer image. xor and or need an integer or bool image. An
        optional width column gives, under rule="centres", the width (> 0) of the ring that the
        row's outline and xor outline become; missing (NaN, None) or 0 is the fill's boundary.
        Under the trace a width column may only hold missing values or 0.
    rule: "trace" (the default; centres rounded to pixels, as the command line draws) or
        "centres" (centres unrounded, the pixels whose centres lie in each ellipse, a and b
        >= 0), as for fill().
    threads: how many threads draw (0, the default: one per core), the calling one among them.
        The image is cut into bands of rows that the threads share; the pixels are the same,
        bit for bit, for any number, XOR and OR included.

    A colour is not drawn in a row where it is missing: NaN, None, a masked entry or pandas' NA,
    whatever the image's dtype. In unsigned and bool images a negative value is not drawn either
    (they hold none), as always for uint8; in signed and float images it is a colour. Every row
    draws at least one colour.

    Rows are drawn in order; within a row the fill comes first, then the outline (both in one
    trace when the row has both), then the or colour, OR-ed into the filled ellipse's pixels, then
    the XOR outline.

    Raises TypeError or ValueError for a bad image (as fill() does), TypeError for a table of
    the wrong type or a column that does not hold numbers, and ovantra.Error for a bad table or
    row ("row 3: column 'fill': 300 is not a palette index ..."), rows counted from 0; TypeError
    for threads that is not an int and ovantra.Error for a negative one. Every row is checked
    before anything is drawn, and rows that lie wholly outside the image cost only that check.
    The GIL is released while drawing.
    """
    count = checked_threads(threads, "draw_list")
    columns = list_columns(table)
    _ovantra._draw_columns(image, *columns[:5], columns.colours, rule, columns.width, count)
