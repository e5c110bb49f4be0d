"""Exact rotated ellipses drawn in place on 8-bit numpy images.

Images are writable 2-D ``uint8`` arrays indexed ``[y, x]`` with row 0 at the top; any view
of one, strided or reversed (``img[::2, ::-1]``), is drawn in place. Centres are pixels: a
float centre is rounded to the nearest pixel, ties to even. Semi-axes ``a`` and ``b`` are in
pixels, in either order, and ``angle`` is in radians, counter-clockwise as the image is seen.
Ellipses are clipped to the image, and every call checks all of its arguments before it draws
anything. Drawing releases the GIL, so threads drawing into separate arrays run in parallel.

``ovantra.bounds`` gives the box that holds every pixel an ellipse may write, and
``ovantra.dask.draw_array`` renders a list of ellipses as a lazy Dask array, tile by tile.
``ovantra.__version__`` is the version of the library compiled into the module.
"""

from __future__ import annotations

from collections.abc import Mapping
from typing import Any, NamedTuple

import numpy as np
import numpy.typing as npt

from ._ovantra import (
    Error,
    _draw_columns,
    bounds,
    fill,
    fill_outlined,
    fill_spans,
    outline,
    outline_xor,
)
from ._ovantra import __version__ as __version__

__all__ = [
    "Error",
    "bounds",
    "draw_list",
    "fill",
    "fill_outlined",
    "fill_spans",
    "outline",
    "outline_xor",
]

Error.__module__ = __name__

REQUIRED_COLUMNS = ("cx", "cy", "a", "b", "angle")
COLOUR_COLUMNS = ("fill", "outline", "xor")

Column = npt.NDArray[np.float64]


class _ListColumns(NamedTuple):
    """The columns of a list of ellipses, one float64 value per row; an absent colour is None."""

    cx: Column
    cy: Column
    a: Column
    b: Column
    angle: Column
    fill: Column | None
    outline: Column | None
    xor: Column | None


def _raw_columns(table: Any) -> dict[str, Any]:
    if isinstance(table, np.ndarray) and table.dtype.names is not None:
        if table.ndim != 1:
            raise Error(f"table: expected a 1-D structured array, got {table.ndim}-D")
        return {name: table[name] for name in table.dtype.names}
    if isinstance(table, Mapping):
        return dict(table)
    raise TypeError(
        "table: expected a numpy structured array or a dict of 1-D arrays, got "
        + type(table).__name__
    )


def _list_columns(table: Any) -> _ListColumns:
    """Check a list's table and return its columns as float64 arrays.

    Raises TypeError for a table that is neither a structured array nor a mapping, or for a
    column that does not hold numbers, and ovantra.Error for missing, unknown or unequal
    columns. The rows themselves are checked when they are drawn.
    """
    raw = _raw_columns(table)
    for name in raw:
        if name not in REQUIRED_COLUMNS + COLOUR_COLUMNS:
            raise Error(
                f"table: unknown column {name!r} (columns are "
                + " ".join(REQUIRED_COLUMNS + COLOUR_COLUMNS)
                + ")"
            )
    for name in REQUIRED_COLUMNS:
        if name not in raw:
            raise Error(f"table: missing column {name!r}")
    if not any(name in raw for name in COLOUR_COLUMNS):
        raise Error("table: no colour column (fill, outline or xor)")

    columns: dict[str, Column] = {}
    rows = -1
    for name, values in raw.items():
        column = np.asarray(values)
        if column.dtype.kind not in "iuf":
            raise TypeError(f"table: column {name!r} must hold numbers, got dtype {column.dtype}")
        if column.ndim != 1:
            raise Error(f"table: column {name!r} is not 1-D")
        if rows < 0:
            rows = len(column)
        elif len(column) != rows:
            raise Error(f"table: column {name!r} has {len(column)} rows, the others {rows}")
        columns[name] = column.astype(np.float64)
    return _ListColumns(
        columns["cx"],
        columns["cy"],
        columns["a"],
        columns["b"],
        columns["angle"],
        columns.get("fill"),
        columns.get("outline"),
        columns.get("xor"),
    )


def draw_list(image: npt.NDArray[np.uint8], table: Any) -> None:
    """Draw many ellipses in one call, exactly as ``ovantra-render draw`` draws a CSV list.

    image: writable 2-D numpy array of dtype uint8, drawn in place.
    table: a numpy structured array, or a dict of equal-length 1-D arrays, with the columns
        cx, cy, a, b, angle (radians), and any of fill, outline, xor: palette indices 0 ... 255,
        where a negative value means "not drawn" in that row. Every row draws at least one.

    Rows are drawn in order; within a row the fill comes first, then the outline (both in one
    trace when the row has both), then the XOR outline.

    Raises TypeError or ValueError for a bad image (as fill() does), TypeError for a table of
    the wrong type, and ovantra.Error for a bad table or row ("row 3: column 'fill': ..."),
    rows counted from 0. Every row is checked before anything is drawn.
    """
    _draw_columns(image, *_list_columns(table))
