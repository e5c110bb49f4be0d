"""draw_list's tables: DataFrames, mappings and structured arrays alike, the "not drawn" rule
of each dtype, the or column, and rows checked before anything is drawn."""

from __future__ import annotations

import types
from typing import Any

import numpy as np
import pytest
from conftest import ListTable, random_list

import ovantra

SHAPE = (60, 80)
GEOMETRY = ("cx", "cy", "a", "b", "angle")


def drawn(table: Any, dtype: Any = np.uint8, shape: tuple[int, ...] = SHAPE) -> Any:
    image = np.zeros(shape, dtype)
    ovantra.draw_list(image, table)
    return image


def as_pandas(table: ListTable) -> Any:
    pandas = pytest.importorskip("pandas")
    return pandas.DataFrame(table)


class Columns:
    """A mapping by duck typing only: keys() and [] but no Mapping base."""

    def __init__(self, table: ListTable) -> None:
        self.table = table

    def keys(self) -> Any:
        return self.table.keys()

    def __getitem__(self, name: str) -> Any:
        return self.table[name]


@pytest.mark.parametrize(
    "convert",
    [as_pandas, types.MappingProxyType, Columns, lambda t: {k: list(v) for k, v in t.items()}],
    ids=["DataFrame", "mapping proxy", "keys and getitem", "dict of lists"],
)
def test_every_kind_of_table_draws_the_same(convert: Any, mixed_list: ListTable) -> None:
    for dtype in (np.uint8, np.int16):
        table = dict(mixed_list)
        if dtype is np.int16:
            # Negative is a colour in signed images: NaN is the marker there.
            table = table | {k: np.where(table[k] < 0, np.nan, table[k]) for k in ("fill", "outline", "xor")}
        np.testing.assert_array_equal(drawn(convert(table), dtype, (191, 257)),
                                      drawn(table, dtype, (191, 257)))


def test_dataframe_with_nullable_columns_and_tuples() -> None:
    pandas = pytest.importorskip("pandas")
    frame = pandas.DataFrame({
        "cx": [20.0, 50.0, 70.0], "cy": [20.0, 30.0, 50.0], "a": [10.0, 12.0, 8.0],
        "b": [5.0, 6.0, 4.0], "angle": [0.0, 1.0, 2.0],
        "fill": pandas.array([2**32 - 1, None, 7], dtype="UInt32"),
        "outline": pandas.array([None, 2**31 + 3, None], dtype="Int64"),
    })
    image = drawn(frame, np.uint32)
    expected = np.zeros(SHAPE, np.uint32)
    ovantra.fill(expected, 20, 20, 10, 5, 0, 2**32 - 1)
    ovantra.outline(expected, 50, 30, 12, 6, 1, 2**31 + 3)
    ovantra.fill(expected, 70, 50, 8, 4, 2, 7)
    np.testing.assert_array_equal(image, expected)
    # A column of tuples gives one value per channel.
    rgb = frame.assign(fill=[(1, 2, 3), None, (7, 8, 9)], outline=[-1, 5, -1])
    image3 = drawn(rgb, np.uint8, SHAPE + (3,))
    expected3 = np.zeros(SHAPE + (3,), np.uint8)
    ovantra.fill(expected3, 20, 20, 10, 5, 0, (1, 2, 3))
    ovantra.outline(expected3, 50, 30, 12, 6, 1, 5)
    ovantra.fill(expected3, 70, 50, 8, 4, 2, (7, 8, 9))
    np.testing.assert_array_equal(image3, expected3)


@pytest.mark.parametrize(
    "dtype, marker, drawn_as",
    [
        # Unsigned and bool: negative means not drawn, as for uint8 always; so does missing.
        (np.uint16, -1, None), (np.uint16, -5.0, None), (np.bool_, -1, None),
        (np.uint8, np.nan, None), (np.uint64, None, None),
        # Signed and float: NaN and missing mean not drawn; a negative value is a colour.
        (np.int32, np.nan, None), (np.int32, None, None), (np.int32, -1, -1),
        (np.float32, np.nan, None), (np.float64, -2.5, -2.5), (np.float64, None, None),
    ],
)
def test_what_is_not_drawn(dtype: Any, marker: Any, drawn_as: Any) -> None:
    table = {"cx": [20.0, 50.0], "cy": [20.0, 30.0], "a": [10.0, 12.0], "b": [5.0, 6.0],
             "angle": [0.0, 1.0], "fill": [marker, 1], "outline": [1, marker]}
    image = drawn(table, dtype)
    expected = np.zeros(SHAPE, dtype)
    if drawn_as is not None:
        ovantra.fill(expected, 20, 20, 10, 5, 0, drawn_as)
    ovantra.outline(expected, 20, 20, 10, 5, 0, 1)
    ovantra.fill(expected, 50, 30, 12, 6, 1, 1)
    if drawn_as is not None:
        ovantra.outline(expected, 50, 30, 12, 6, 1, drawn_as)
    np.testing.assert_array_equal(image, expected)


def test_masked_entries_are_not_drawn() -> None:
    fill: Any = np.ma.masked_array([5, -7, 9], mask=[False, True, False], dtype=np.int64)  # type: ignore[no-untyped-call]
    table = {"cx": [10.0, 40.0, 70.0], "cy": [30.0] * 3, "a": [8.0] * 3, "b": [4.0] * 3,
             "angle": [0.0] * 3, "fill": fill, "outline": [-1, 3, -1]}
    image = drawn(table, np.int8)
    # int8 draws -1 as a colour: the masked row draws only its outline.
    expected = np.zeros(SHAPE, np.int8)
    ovantra.fill(expected, 10, 30, 8, 4, 0, 5)
    ovantra.outline(expected, 10, 30, 8, 4, 0, -1)
    ovantra.outline(expected, 40, 30, 8, 4, 0, 3)
    ovantra.fill(expected, 70, 30, 8, 4, 0, 9)
    ovantra.outline(expected, 70, 30, 8, 4, 0, -1)
    np.testing.assert_array_equal(image, expected)


def test_or_column_ors_into_the_filled_ellipse_after_fill_and_outline() -> None:
    table = random_list(seed=45, count=80, width=80, height=60)
    rng = np.random.default_rng(45)
    table["or"] = np.where(rng.random(80) < 0.5, -1, 1 << rng.integers(8, 32, 80))
    table["fill"] = np.where(table["fill"] < 0, -1, table["fill"] + 2**20)
    image = drawn(table, np.uint32)
    expected = np.zeros(SHAPE, np.uint32)
    for i in range(80):
        cx, cy, a, b, angle = (float(table[k][i]) for k in GEOMETRY)
        args = (cx, cy, a, b, angle)
        fill, outline, xor, flags = (int(table[k][i]) for k in ("fill", "outline", "xor", "or"))
        if fill >= 0:
            ovantra.fill(expected, *args, fill)
        if outline >= 0:
            ovantra.outline(expected, *args, outline)
        if flags >= 0:
            ovantra.fill(expected, *args, flags, op="or")
        if xor >= 0:
            ovantra.outline_xor(expected, *args, xor)
    np.testing.assert_array_equal(image, expected)


@pytest.mark.parametrize(
    "dtype, column, value, error, message",
    [
        (np.uint16, "fill", 70000, ovantra.Error, "row 1: column 'fill': 70000 is not a uint16 value"),
        (np.uint16, "fill", 2.5, ovantra.Error, "row 1: column 'fill': 2.5 is not a uint16 value"),
        (np.int8, "outline", -129, ovantra.Error, "row 1: column 'outline': -129 is not a int8 value"),
        (np.uint64, "fill", 2.0**64, ovantra.Error, "row 1: column 'fill': 18446744073709551616 is not a uint64"),
        (np.bool_, "fill", 2, ovantra.Error, "row 1: column 'fill': 2 is not a bool value"),
        (np.float32, "or", 1, ovantra.Error, "column 'or' works on the bits of integer and bool images"),
        (np.float64, "xor", 1, ovantra.Error, "column 'xor' works on the bits"),
        (np.float32, "fill", 1e300, ovantra.Error, "row 1: column 'fill': 1e\\+300 is not a float32 value"),
        (np.int32, "fill", np.nan, ovantra.Error, "row 1: draws nothing"),
    ],
)
def test_bad_colours_in_a_list_draw_nothing(dtype: Any, column: str, value: Any,
                                             error: type[Exception], message: str) -> None:
    table: dict[str, Any] = {"cx": [20.0, 50.0, 70.0], "cy": [20.0, 30.0, 50.0], "a": [10.0, 12.0, 8.0],
                             "b": [5.0, 6.0, 4.0], "angle": [0.0, 1.0, 2.0], "fill": [1.0, 1.0, 1.0]}
    table[column] = [1.0, value, 1.0] if column == "fill" else [-1.0, value, -1.0]
    if column != "fill":
        table["fill"] = [1.0, np.nan if dtype == np.int32 else -1.0, 1.0]
    image = np.zeros(SHAPE, dtype)
    with pytest.raises(error, match=message):
        ovantra.draw_list(image, table)
    assert not image.any()


def test_a_channel_column_must_match_the_channels() -> None:
    table = {k: np.array([20.0]) for k in GEOMETRY} | {"fill": np.array([[1, 2]])}
    with pytest.raises(ovantra.Error, match="one value per row, or one per channel of the image \\(3\\)"):
        ovantra.draw_list(np.zeros(SHAPE + (3,), np.uint8), table)
    table["fill"] = np.ma.masked_array([[1, 2, 3]], mask=[[False, True, False]])  # type: ignore[no-untyped-call]
    with pytest.raises(ovantra.Error, match="row 0: column 'fill': some channels have a value, others none"):
        ovantra.draw_list(np.zeros(SHAPE + (3,), np.uint8), table)


def test_rows_outside_the_image_are_culled_but_checked() -> None:
    # Far outside, and huge ellipses whose centre is far but whose curve crosses the image: only
    # the first are left out.
    far: dict[str, list[float]] = {"cx": [-5000.0, 30 - 2.0**20, 2.0**31 - 1, 40.0], "cy": [20.0, 25.0, 20.0, 30.0],
           "a": [100.0, 2.0**20, 2.0**20, 10.0], "b": [50.0, 2.0**20, 2.0**20, 5.0],
           "angle": [0.3, 0.0, 0.0, 0.5], "outline": [9, 9, 9, 9]}
    image = drawn(far)
    expected = np.zeros(SHAPE, np.uint8)
    ovantra.outline(expected, 30 - 2**20, 25, 2**20, 2**20, 0.0, 9)
    ovantra.outline(expected, 40, 30, 10, 5, 0.5, 9)
    np.testing.assert_array_equal(image, expected)
    assert image[:, 30].all()
    # A bad row far outside is still refused.
    far["b"][0] = 0.1
    with pytest.raises(ovantra.Error, match="row 0: b is 0.1"):
        ovantra.draw_list(np.zeros(SHAPE, np.uint8), far)


@pytest.mark.parametrize("angle", [0.0, 0.7, 1e200, -1.59e200])
def test_the_cull_box_holds_the_bounds(angle: float) -> None:
    # draw_list leaves out a row when max(a, b) + 2 around its centre misses the image; the
    # library's bounds, which hold every pixel drawn, must lie within that.
    rng = np.random.default_rng(46)
    for _ in range(300):
        a, b = np.exp(rng.uniform(np.log(0.5), np.log(2.0**20), 2))
        x0, y0, x1, y1 = ovantra.bounds(0, 0, a, b, angle)
        reach = int(np.ceil(max(a, b))) + 2
        assert -reach <= min(x0, y0) and max(x1, y1) <= reach, (a, b)


def test_list_on_an_empty_image_checks_every_row() -> None:
    table = random_list(seed=47, count=20, width=10, height=10)
    table["a"][13] = np.inf
    with pytest.raises(ovantra.Error, match="row 13: a is inf"):
        ovantra.draw_list(np.zeros((0, 10), np.uint16), table)
