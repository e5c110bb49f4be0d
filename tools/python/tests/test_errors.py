"""Every refusal: its exception type, a message naming the problem, and nothing drawn."""

from __future__ import annotations

from typing import Any, Callable

import numpy as np
import pytest

import ovantra

GOOD = (20.0, 15.0, 8.0, 5.0, 0.3)


def draw_each(image: Any, args: tuple[float, ...]) -> list[Callable[[], None]]:
    cx, cy, a, b, angle = args
    return [
        lambda: ovantra.fill(image, cx, cy, a, b, angle, 7),
        lambda: ovantra.outline(image, cx, cy, a, b, angle, 7),
        lambda: ovantra.outline_xor(image, cx, cy, a, b, angle, 7),
        lambda: ovantra.fill_outlined(image, cx, cy, a, b, angle, 7, 9),
        lambda: ovantra.draw_list(image, {k: [v] for k, v in zip(("cx", "cy", "a", "b", "angle"), args)} | {"fill": [7]}),
    ]


def read_only() -> Any:
    image = np.zeros((30, 40), np.uint8)
    image.flags.writeable = False
    return image


@pytest.mark.parametrize(
    "image, error, message",
    [
        ([[0, 0], [0, 0]], TypeError, "numpy.ndarray"),
        (np.zeros((30, 40), np.complex128), TypeError, "dtype complex128 is not drawn"),
        (np.zeros((30, 40), np.object_), TypeError, "dtype object is not drawn"),
        (np.zeros(40, np.uint8), ValueError, "2-D array .* got 1-D"),
        (np.zeros((30, 40, 3, 1), np.uint8), ValueError, "2-D array .* got 4-D"),
        (read_only(), ValueError, "read-only"),
        (np.broadcast_to(np.zeros(40, np.uint8), (30, 40)), ValueError, "read-only"),
    ],
)
def test_bad_images(image: Any, error: type[Exception], message: str) -> None:
    for draw in draw_each(image, GOOD):
        with pytest.raises(error, match=message):
            draw()
    if isinstance(image, np.ndarray):
        assert not image.any()


@pytest.mark.parametrize(
    "args, message",
    [
        ((float("nan"), 15.0, 8.0, 5.0, 0.3), "cx"),
        ((20.0, float("inf"), 8.0, 5.0, 0.3), "cy"),
        ((2.0**31, 15.0, 8.0, 5.0, 0.3), "cx.*int32"),
        ((20.0, -(2.0**31) - 1, 8.0, 5.0, 0.3), "cy.*int32"),
        ((20.0, 15.0, 0.0, 5.0, 0.3), r"\ba\b"),
        ((20.0, 15.0, -8.0, 5.0, 0.3), r"\ba\b"),
        ((20.0, 15.0, float("nan"), 5.0, 0.3), r"\ba\b"),
        ((20.0, 15.0, 2.0**20 * 1.5, 5.0, 0.3), r"\ba\b"),
        ((20.0, 15.0, 8.0, 0.01, 0.3), r"\bb\b"),
        ((20.0, 15.0, 8.0, float("inf"), 0.3), r"\bb\b"),
        ((20.0, 15.0, 8.0, 5.0, float("nan")), "angle"),
    ],
)
def test_bad_ellipses(args: tuple[float, ...], message: str) -> None:
    image = np.zeros((30, 40), np.uint8)
    for draw in draw_each(image, args):
        with pytest.raises(ovantra.Error, match=message):
            draw()
    assert not image.any()
    with pytest.raises(ovantra.Error, match=message):
        ovantra.bounds(*args)
    if "c" not in message:
        with pytest.raises(ovantra.Error, match=message):
            ovantra.fill_spans(*args)


@pytest.mark.parametrize("colour", [-1, 256, 10**6])
def test_bad_colours(colour: int) -> None:
    image = np.zeros((30, 40), np.uint8)
    cx, cy, a, b, angle = GOOD
    draws: list[Callable[[], None]] = [
        lambda: ovantra.fill(image, cx, cy, a, b, angle, colour),
        lambda: ovantra.outline(image, cx, cy, a, b, angle, colour),
        lambda: ovantra.outline_xor(image, cx, cy, a, b, angle, colour),
        lambda: ovantra.fill_outlined(image, cx, cy, a, b, angle, 3, colour),
        lambda: ovantra.fill_outlined(image, cx, cy, a, b, angle, colour, 3),
    ]
    for draw in draws:
        with pytest.raises(ovantra.Error, match=f"{colour} is not a palette index"):
            draw()
    assert not image.any()


def test_error_is_a_value_error() -> None:
    assert issubclass(ovantra.Error, ValueError)
    assert ovantra.Error.__module__ == "ovantra"


GOOD_TABLE: dict[str, Any] = {
    "cx": [5.0, 20.0, 30.0],
    "cy": [5.0, 15.0, 10.0],
    "a": [4.0, 8.0, 3.0],
    "b": [2.0, 5.0, 3.0],
    "angle": [0.0, 0.3, 1.0],
    "fill": [1, 2, -1],
    "outline": [-1, 3, 4],
}


def changed(column: str, row: int, value: Any) -> dict[str, Any]:
    table = {name: list(values) for name, values in GOOD_TABLE.items()}
    table[column][row] = value
    return table


@pytest.mark.parametrize(
    "table, error, message",
    [
        ([1, 2, 3], TypeError, "structured array or a dict"),
        (GOOD_TABLE | {"fill": [1, None, "2"]}, TypeError, "column 'fill' must hold numbers"),
        (np.zeros((3, 5)), TypeError, "structured array or a dict"),
        (GOOD_TABLE | {"colour": [1, 1, 1]}, ovantra.Error, "unknown column 'colour'"),
        ({k: v for k, v in GOOD_TABLE.items() if k != "angle"}, ovantra.Error, "missing column 'angle'"),
        ({k: v for k, v in GOOD_TABLE.items() if k not in ("fill", "outline")}, ovantra.Error, "no colour column"),
        (GOOD_TABLE | {"b": [2.0, 5.0]}, ovantra.Error, "column 'b' has 2 rows"),
        (GOOD_TABLE | {"b": [[2.0], [5.0], [3.0]]}, ovantra.Error, "column 'b' is not 1-D"),
        (GOOD_TABLE | {"cx": ["5", "20", "30"]}, TypeError, "column 'cx' must hold numbers"),
        (changed("fill", 1, 256), ovantra.Error, "row 1: column 'fill': 256 is not a palette index"),
        (changed("outline", 2, 2.5), ovantra.Error, "row 2: column 'outline': 2.5 is not a palette index"),
        # NaN is a missing colour, not drawn: row 0 has no other.
        (changed("fill", 0, float("nan")), ovantra.Error, "row 0: draws nothing"),
        (changed("fill", 0, -1), ovantra.Error, "row 0: draws nothing"),
        (changed("cx", 2, float("nan")), ovantra.Error, "row 2: cx is not a finite number"),
        (changed("cy", 1, 3e9), ovantra.Error, r"row 1: cy is 3e\+09, beyond the int32 range"),
        (changed("a", 2, 0.0), ovantra.Error, r"row 2: .*\ba\b"),
        (changed("b", 1, -1.0), ovantra.Error, r"row 1: .*\bb\b"),
        (changed("angle", 2, float("inf")), ovantra.Error, "row 2: .*angle"),
    ],
)
def test_bad_tables(table: Any, error: type[Exception], message: str) -> None:
    image = np.zeros((30, 40), np.uint8)
    with pytest.raises(error, match=message):
        ovantra.draw_list(image, table)
    # Rows before the bad one are not drawn either.
    assert not image.any()


def test_two_dimensional_structured_table_is_refused() -> None:
    table = np.zeros((2, 2), dtype=[(name, "f8") for name in ("cx", "cy", "a", "b", "angle", "fill")])
    with pytest.raises(ovantra.Error, match="1-D structured array"):
        ovantra.draw_list(np.zeros((5, 5), np.uint8), table)
