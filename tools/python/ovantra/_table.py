"""Tables of ellipses (draw_list's and ovantra.dask's), turned into the columns the module
draws: whole columns converted at once, so that checking a row costs the module a few
comparisons."""

from __future__ import annotations

from collections.abc import Mapping
from typing import Any, NamedTuple, Optional

import numpy as np
import numpy.typing as npt

from ._ovantra import Error

REQUIRED_COLUMNS = ("cx", "cy", "a", "b", "angle")
COLOUR_COLUMNS = ("fill", "outline", "xor", "or")
# The ring width of a row's outlines under the centre rule; missing (NaN, None): the fill's
# boundary.
WIDTH_COLUMN = "width"

Column = npt.NDArray[np.float64]
# A colour column as the module takes it: int64, uint64 or float64 values, (rows,) or
# (rows, channels), and a mask of the missing ones, or None where none is.
ColourColumn = tuple[npt.NDArray[Any], Optional[npt.NDArray[np.bool_]]]


class ListColumns(NamedTuple):
    """The columns of a list of ellipses: the geometry as float64, one value per row, the
    colour columns that the table has, and its ring widths (NaN where missing), if it has them."""

    cx: Column
    cy: Column
    a: Column
    b: Column
    angle: Column
    colours: dict[str, ColourColumn]
    width: Optional[Column] = None


def _raw_columns(table: Any) -> dict[str, Any]:
    if isinstance(table, np.ndarray) and table.dtype.names is not None:
        if table.ndim != 1:
            raise Error(f"table: expected a 1-D structured array, got {table.ndim}-D")
        return {name: table[name] for name in table.dtype.names}
    # Mappings, and what reads like one: a pandas DataFrame's keys() are its column names.
    if isinstance(table, Mapping) or (hasattr(table, "keys") and hasattr(table, "__getitem__")):
        if isinstance(table, np.ndarray):
            raise TypeError("table: expected a structured array, got one of dtype " + str(table.dtype))
        return {name: table[name] for name in table.keys()}
    raise TypeError(
        "table: expected a numpy structured array or a dict (any mapping) of columns, or a "
        "pandas DataFrame, got " + type(table).__name__
    )


def _is_missing(value: Any) -> bool:
    # pandas' NA is compared by name, so that pandas need not be imported.
    return value is None or type(value).__name__ in ("NAType", "NaTType")


def _values_and_missing(name: str, values: Any) -> tuple[npt.NDArray[Any], npt.NDArray[np.bool_] | None]:
    """The column as a numpy array of numbers, and where it has no value."""
    mask: npt.NDArray[np.bool_] | None = None
    dtype = getattr(values, "dtype", None)
    if isinstance(values, np.ma.MaskedArray):
        mask = np.ma.getmaskarray(values)  # type: ignore[no-untyped-call]
        data = np.ma.getdata(values)  # type: ignore[no-untyped-call]
    elif dtype is not None and not isinstance(dtype, np.dtype) and hasattr(values, "isna"):
        # A pandas column of a nullable type (Int64, UInt32, Float64, boolean): its own values,
        # exact, where it has them.
        mask = np.asarray(values.isna(), dtype=bool)
        numpy_dtype = getattr(dtype, "numpy_dtype", None)
        data = values.to_numpy(dtype=numpy_dtype, na_value=0) if numpy_dtype is not None else np.asarray(values)
    else:
        data = np.asarray(values)
    if data.dtype == object and data.ndim == 1:
        # A list with None in it, or a DataFrame column of tuples (one value per channel).
        absent = np.fromiter((_is_missing(v) for v in data), dtype=bool, count=len(data))
        present = [v for v, gone in zip(data, absent) if not gone]
        filler = np.zeros_like(np.asarray(present[0])) if present else 0
        try:
            data = np.asarray([filler if gone else v for v, gone in zip(data, absent)])
        except ValueError:
            pass  # ragged: refused below as not numbers
        mask = absent if data.ndim == 1 else np.repeat(absent[:, None], data.shape[-1], axis=1)
    if data.dtype.kind not in "biuf":
        raise TypeError(f"table: column {name!r} must hold numbers, got dtype {data.dtype}")
    if mask is not None and not mask.any():
        mask = None
    return data, mask


def _geometry(name: str, values: Any) -> Column:
    data, mask = _values_and_missing(name, values)
    if data.ndim != 1:
        raise Error(f"table: column {name!r} is not 1-D")
    column = np.ascontiguousarray(data, dtype=np.float64)
    if mask is not None:
        column = column.copy()
        column[mask] = np.nan
    return column


def _colour(name: str, values: Any) -> ColourColumn:
    data, mask = _values_and_missing(name, values)
    if data.ndim not in (1, 2):
        raise Error(f"table: column {name!r} must be 1-D, or 2-D with one value per channel")
    kind = data.dtype.kind
    target = np.uint64 if kind == "u" else np.float64 if kind == "f" else np.int64
    column = np.ascontiguousarray(data, dtype=target)
    missing = None if mask is None else np.ascontiguousarray(np.broadcast_to(mask, column.shape))
    return column, missing


def list_columns(table: Any) -> ListColumns:
    """Check a list's table and return its columns.

    Raises TypeError for a table that is neither a structured array nor a mapping nor a
    DataFrame, or for a column that does not hold numbers, and ovantra.Error for missing,
    unknown or unequal columns. The rows themselves are checked by the module.
    """
    raw = _raw_columns(table)
    for name in raw:
        if name not in REQUIRED_COLUMNS + COLOUR_COLUMNS + (WIDTH_COLUMN,):
            raise Error(
                f"table: unknown column {name!r} (columns are "
                + " ".join(REQUIRED_COLUMNS + COLOUR_COLUMNS + (WIDTH_COLUMN,))
                + ")"
            )
    for name in REQUIRED_COLUMNS:
        if name not in raw:
            raise Error(f"table: missing column {name!r}")
    if not any(name in raw for name in COLOUR_COLUMNS):
        raise Error("table: no colour column (fill, outline, xor or or)")

    geometry = {name: _geometry(name, raw[name]) for name in REQUIRED_COLUMNS}
    colours = {name: _colour(name, raw[name]) for name in COLOUR_COLUMNS if name in raw}
    width = _geometry(WIDTH_COLUMN, raw[WIDTH_COLUMN]) if WIDTH_COLUMN in raw else None
    rows = len(geometry["cx"])
    lengths = [(name, len(column)) for name, column in geometry.items()]
    if width is not None:
        lengths.append((WIDTH_COLUMN, len(width)))
    lengths += [(name, len(values)) for name, (values, _) in colours.items()]
    for name, length in lengths:
        if length != rows:
            raise Error(f"table: column {name!r} has {length} rows, the others {rows}")
    return ListColumns(**geometry, colours=colours, width=width)
