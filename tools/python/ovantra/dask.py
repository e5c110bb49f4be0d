"""Lists of ellipses rendered as lazy Dask arrays, one tile at a time.

Each tile draws only the ellipses whose ``ovantra.bounds`` box meets it, in list order and
clipped exactly, so the array equals one ``ovantra.draw_list`` on the whole image, bit for bit,
under either rule, while no machine ever holds more than a tile of pixels (and its share of the
list).
"""

from __future__ import annotations

from typing import Any

import numpy as np
import numpy.typing as npt
from dask.array.core import Array, normalize_chunks
from dask.base import tokenize
from dask.highlevelgraph import HighLevelGraph

from ._drawing import Rule
from ._list import checked_threads
from ._ovantra import Error, _check_colour, _check_columns, _draw_columns
from ._table import ColourColumn, list_columns

__all__ = ["draw_array"]

# A tile's share of the list: the ellipses' rows (cx, cy, a, b, angle, width) as the table gives
# them, width NaN where the row has none, and the same rows of each colour column. The tile
# draws them as the whole image has them, from its own origin in it.
Geometry = npt.NDArray[np.float64]


def _draw_tile(
    rows: Geometry,
    colours: dict[str, list[Any]],
    shape: tuple[int, int],
    background: Any,
    dtype: np.dtype[Any],
    rule: Rule = "trace",
    origin: tuple[int, int] = (0, 0),
    threads: int = 1,
) -> Any:
    tile = np.full(shape, background, dtype=dtype)
    if rows.shape[1]:
        cx, cy, a, b, angle, width = rows
        pairs = {name: (pair[0], pair[1]) for name, pair in colours.items()}
        _draw_columns(tile, cx, cy, a, b, angle, pairs, rule, width, threads, origin[0], origin[1])
    return tile


def _rows_of(colour: ColourColumn, taken: npt.NDArray[np.int64]) -> list[Any]:
    values, missing = colour
    return [values[taken], None if missing is None else missing[taken]]


def _chunk_starts(sizes: tuple[int, ...]) -> npt.NDArray[np.int64]:
    return np.concatenate((np.zeros(1, dtype=np.int64), np.cumsum(sizes, dtype=np.int64)))


def _tiles_met(
    low: npt.NDArray[np.int64], high: npt.NDArray[np.int64], starts: npt.NDArray[np.int64]
) -> tuple[npt.NDArray[np.int64], npt.NDArray[np.int64]]:
    """First and last tile index along one axis that the spans low ... high meet."""
    last = len(starts) - 2
    first_tile = np.clip(np.searchsorted(starts, low, side="right") - 1, 0, last)
    last_tile = np.clip(np.searchsorted(starts, high, side="right") - 1, 0, last)
    return first_tile.astype(np.int64), last_tile.astype(np.int64)


def draw_array(
    table: Any,
    shape: tuple[int, int],
    chunks: Any,
    background: Any = 0,
    dtype: Any = np.uint8,
    *,
    rule: Rule = "trace",
    threads: int = 1,
) -> Array:
    """Render a list of ellipses as a lazy 2-D ``dask.array.Array`` of the given shape and dtype.

    table: as for ``ovantra.draw_list``; every row is checked now, against dtype, so a bad row
        raises ``ovantra.Error`` here rather than when the array is computed.
    shape: (height, width) of the image.
    chunks: tile sizes, in any form ``dask.array`` accepts (``2048``, ``(1000, 1000)``, ...).
    background: the value of the pixels no ellipse draws, a value of dtype (as a colour is).
    dtype: any dtype that ``ovantra.fill`` draws into; ``np.uint32`` makes label images of up
        to 2**32 - 1 labels.
    rule: "trace" or "centres", as for ``ovantra.draw_list`` (a width column gives rings under
        "centres").
    threads: the threads that draw each tile, through the library's list engine as
        ``ovantra.draw_list`` draws; 1 by default, since the scheduler already draws tiles in
        parallel; 0 takes one per core.

    Raises TypeError or ovantra.Error for a bad table, shape, dtype, background or threads.
    """
    columns = list_columns(table)
    threads = checked_threads(threads, "draw_array")
    if len(shape) != 2 or any(not isinstance(side, (int, np.integer)) for side in shape):
        raise TypeError(f"shape: expected (height, width) as two integers, got {shape!r}")
    if any(side < 0 for side in shape) or any(side > 2**31 - 1 for side in shape):
        raise Error(f"shape: each side must be 0 ... 2**31 - 1, got {tuple(shape)}")
    try:
        pixel = np.dtype(dtype)
    except TypeError as error:
        raise TypeError(f"dtype: {dtype!r} is not a numpy dtype") from error
    if pixel.kind not in "biuf" or pixel.itemsize > 8 or pixel.kind + str(pixel.itemsize) == "f2":
        raise TypeError(
            f"dtype: {pixel} is not drawn; expected bool, int8 ... int64, uint8 ... uint64, "
            "float32 or float64"
        )
    # Every check of the image's type, the background's and the rows' colours, as drawing
    # makes them: on an empty image of the dtype, where no row is drawn.
    _check_colour(np.empty((0, 0), pixel), background, "background")
    _draw_columns(np.empty((0, 0), pixel), *columns[:5], columns.colours, rule, columns.width, threads)
    height, width = int(shape[0]), int(shape[1])
    normalised = normalize_chunks(chunks, (height, width), dtype=pixel)

    # ovantra.bounds of each row (a ring's by its outer ellipse), from the library.
    boxes = _check_columns(*columns[:5], rule, columns.width)
    count = len(boxes)
    packed = np.empty((6, count), dtype=np.float64)
    packed[0], packed[1], packed[2] = columns.cx, columns.cy, columns.a
    packed[3], packed[4] = columns.b, columns.angle
    packed[5] = np.nan if columns.width is None else columns.width

    y_starts = _chunk_starts(normalised[0])
    x_starts = _chunk_starts(normalised[1])
    tiles_across = len(normalised[1])

    # Which tiles each ellipse's box meets: a rectangle of tile indices per ellipse, listed
    # ellipse by ellipse and then grouped by tile with a stable sort, so that every tile keeps
    # the list's order.
    x0, y0, x1, y1 = boxes.T
    visible = np.flatnonzero((x1 >= 0) & (x0 < width) & (y1 >= 0) & (y0 < height))
    if height == 0 or width == 0:
        visible = visible[:0]
    first_row, last_row = _tiles_met(y0[visible], y1[visible], y_starts)
    first_col, last_col = _tiles_met(x0[visible], x1[visible], x_starts)
    across = last_col - first_col + 1
    met = (last_row - first_row + 1) * across
    owner = np.repeat(np.arange(len(visible)), met)
    step = np.arange(len(owner)) - np.repeat(np.cumsum(met) - met, met)
    tile_row = first_row[owner] + step // across[owner]
    tile_col = first_col[owner] + step % across[owner]
    tile_id = tile_row * tiles_across + tile_col
    order = np.argsort(tile_id, kind="stable")
    ellipse_of = visible[owner[order]]
    bounds = np.searchsorted(tile_id[order], np.arange(len(y_starts) * tiles_across))

    name = "ovantra-draw-" + tokenize(
        packed, columns.colours, (height, width), normalised, background, pixel.str, rule
    )
    graph: dict[Any, Any] = {}
    for i, tile_height in enumerate(normalised[0]):
        for j, tile_width in enumerate(normalised[1]):
            tile = i * tiles_across + j
            taken = ellipse_of[bounds[tile] : bounds[tile + 1]]
            rows = packed[:, taken]
            colours = {key: _rows_of(colour, taken) for key, colour in columns.colours.items()}
            origin = (int(x_starts[j]), int(y_starts[i]))
            graph[(name, i, j)] = (
                _draw_tile, rows, colours, (tile_height, tile_width), background, pixel, rule,
                origin, threads,
            )
    layer = HighLevelGraph.from_collections(name, graph, dependencies=[])
    return Array(layer, name, normalised, dtype=pixel)
