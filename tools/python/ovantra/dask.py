"""Lists of ellipses rendered as lazy Dask arrays, one tile at a time.

Each tile draws only the ellipses whose ``ovantra.bounds`` box meets it, in list order and
clipped exactly, so the array equals one ``ovantra.draw_list`` on the whole image, bit for bit,
while no machine ever holds more than a tile of pixels (and its share of the list).
"""

from __future__ import annotations

from typing import Any

import numpy as np
import numpy.typing as npt
from dask.array.core import Array, normalize_chunks
from dask.base import tokenize
from dask.highlevelgraph import HighLevelGraph

from . import Error, _list_columns
from ._ovantra import _check_columns, _draw_columns

__all__ = ["draw_array"]

# Rows of the packed list a tile receives: the ellipse, then the three colours (negative: not
# drawn). Centres are already rounded and moved into the tile's coordinates.
_FIELDS = ("cx", "cy", "a", "b", "angle", "fill", "outline", "xor")


def _draw_tile(rows: npt.NDArray[np.float64], shape: tuple[int, int], background: int) -> Any:
    tile = np.full(shape, background, dtype=np.uint8)
    if rows.shape[1]:
        _draw_columns(tile, *rows)
    return tile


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


def draw_array(table: Any, shape: tuple[int, int], chunks: Any, background: int = 0) -> Array:
    """Render a list of ellipses as a lazy uint8 ``dask.array.Array`` of the given shape.

    table: as for ``ovantra.draw_list``; every row is checked now, so a bad row raises
        ``ovantra.Error`` here rather than when the array is computed.
    shape: (height, width) of the image.
    chunks: tile sizes, in any form ``dask.array`` accepts (``2048``, ``(1000, 1000)``, ...).
    background: the palette index of the pixels no ellipse draws, 0 ... 255.

    Raises TypeError or ovantra.Error for a bad table, shape or background.
    """
    columns = _list_columns(table)
    if len(shape) != 2 or any(not isinstance(side, (int, np.integer)) for side in shape):
        raise TypeError(f"shape: expected (height, width) as two integers, got {shape!r}")
    if any(side < 0 for side in shape) or any(side > 2**31 - 1 for side in shape):
        raise Error(f"shape: each side must be 0 ... 2**31 - 1, got {tuple(shape)}")
    if not isinstance(background, (int, np.integer)) or isinstance(background, bool):
        raise TypeError(f"background: expected an integer, got {type(background).__name__}")
    if not 0 <= background <= 255:
        raise Error(f"background: {background} is not a palette index (0 ... 255)")
    height, width = int(shape[0]), int(shape[1])
    normalised = normalize_chunks(chunks, (height, width), dtype=np.uint8)

    # cx, cy, x0, y0, x1, y1 per row: the rounded centre and ovantra.bounds, from the library.
    placed = _check_columns(*columns)
    count = len(placed)
    packed = np.empty((len(_FIELDS), count), dtype=np.float64)
    packed[0:2] = placed[:, 0:2].T
    packed[2], packed[3], packed[4] = columns.a, columns.b, columns.angle
    for row, colour in zip((5, 6, 7), (columns.fill, columns.outline, columns.xor)):
        packed[row] = -1.0 if colour is None else colour

    y_starts = _chunk_starts(normalised[0])
    x_starts = _chunk_starts(normalised[1])
    tiles_across = len(normalised[1])

    # Which tiles each ellipse's box meets: a rectangle of tile indices per ellipse, listed
    # ellipse by ellipse and then grouped by tile with a stable sort, so that every tile keeps
    # the list's order.
    x0, y0, x1, y1 = placed[:, 2], placed[:, 3], placed[:, 4], placed[:, 5]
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

    name = "ovantra-draw-" + tokenize(packed, (height, width), normalised, background)
    graph: dict[Any, Any] = {}
    for i, tile_height in enumerate(normalised[0]):
        for j, tile_width in enumerate(normalised[1]):
            tile = i * tiles_across + j
            rows = packed[:, ellipse_of[bounds[tile] : bounds[tile + 1]]]
            rows[0] -= x_starts[j]
            rows[1] -= y_starts[i]
            graph[(name, i, j)] = (_draw_tile, rows, (tile_height, tile_width), int(background))
    layer = HighLevelGraph.from_collections(name, graph, dependencies=[])
    return Array(layer, name, normalised, dtype=np.uint8)
