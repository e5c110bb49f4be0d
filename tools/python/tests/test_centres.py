"""The centre rule (rule="centres") against its definition: the predicate in plain numpy, the
ring and outline built from fills, XOR, clipping, lists, dtypes and errors."""

from __future__ import annotations

from typing import Any

import numpy as np
import numpy.typing as npt
import pytest
from centre_reference import aligned_fill, boundary, centre_fill
from conftest import SHAPE, Ellipse, centre_table, random_ellipses

import ovantra


def drawn(function: Any, args: Ellipse, *more: Any, shape: tuple[int, int] = SHAPE, **keywords: Any) -> npt.NDArray[np.bool_]:
    image = np.zeros(shape, np.uint8)
    function(image, *args, *more, rule="centres", **keywords)
    return np.asarray(image != 0)


@pytest.mark.parametrize("ellipse", random_ellipses(seed=1, count=300))
def test_fill_is_the_predicate(ellipse: Ellipse) -> None:
    inside, near = centre_fill(SHAPE, *ellipse)
    fill = drawn(ovantra.fill, ellipse, 1)
    assert not (fill != inside)[~near].any()
    # fill_spans are the same pixels, unclipped.
    painted = np.zeros(SHAPE, bool)
    for y, x0, x1 in ovantra.fill_spans(*ellipse, rule="centres"):
        if 0 <= y < SHAPE[0]:
            painted[y, max(x0, 0) : max(min(x1 + 1, SHAPE[1]), 0)] = True
    np.testing.assert_array_equal(painted, fill)


@pytest.mark.parametrize("ellipse", random_ellipses(seed=9, count=100))
def test_bounds_is_the_fills_box(ellipse: Ellipse) -> None:
    # Each side of the box holds a filled pixel; a ring lies in its outer ellipse's box.
    spans = ovantra.fill_spans(*ellipse, rule="centres")
    box = ovantra.bounds(*ellipse, rule="centres")
    if len(spans):
        assert box == (spans[:, 1].min(), spans[0, 0], spans[:, 2].max(), spans[-1, 0])
    else:
        assert box == (0, 0, -1, -1)
    cx, cy, a, b, angle = ellipse
    x0, y0, x1, y1 = ovantra.bounds(cx, cy, a + 1.5, b + 1.5, angle, rule="centres")
    ring = drawn(ovantra.outline, ellipse, 1, width=3)
    ys, xs = np.nonzero(ring)
    assert ((x0 <= xs) & (xs <= x1) & (y0 <= ys) & (ys <= y1)).all()


@pytest.mark.parametrize(
    "cx, cy, a, b",
    [
        (40, 30, 10, 6),  # pixels exactly on the curve: inside
        (40.5, 30.5, 10.5, 6.5),
        (40.125, 29.875, 0.375, 7.25),  # thinner than a pixel: a broken column
        (-3.5, 80.25, 12, 9.5),  # across two borders
        (0, 0, 1, 1),
        (20.5, 20, 0.5, 0.5),  # two pixel centres on the curve, nothing else
        (20.25, 20.25, 0.125, 0.125),  # between centres: nothing
        (58.375, 41.625, 57.125, 40.875),
    ],
)
@pytest.mark.parametrize("quarter", [0, 1, 2, -1])
def test_fill_at_quarter_turns_is_exact(cx: float, cy: float, a: float, b: float, quarter: int) -> None:
    # At multiples of pi/2 the predicate is decided exactly, ties included. A quarter turn
    # swaps the axes; the nearest double to k pi/2 counts as k pi/2.
    expected = aligned_fill(SHAPE, cx, cy, *((a, b) if quarter % 2 == 0 else (b, a)))
    fill = drawn(ovantra.fill, (cx, cy, a, b, quarter * np.pi / 2), 1)
    np.testing.assert_array_equal(fill, expected)


def test_sub_pixel_centres_move_the_pixels() -> None:
    # A unit circle: on a pixel it holds the pixel and its four neighbours (on the curve);
    # centred between four pixels, those four; a hair to the right, the centre pixel and its
    # right neighbour alone (the other three are a hair beyond the curve).
    assert drawn(ovantra.fill, (5, 5, 1, 1, 0), 1, shape=(11, 11)).sum() == 5
    between = drawn(ovantra.fill, (5.5, 5.5, 1, 1, 0.3), 1, shape=(11, 11))
    assert np.argwhere(between).tolist() == [[5, 5], [5, 6], [6, 5], [6, 6]]
    nudged = drawn(ovantra.fill, (5 + 2**-30, 5, 1, 1, 0), 1, shape=(11, 11))
    assert np.argwhere(nudged).tolist() == [[5, 5], [5, 6]]


@pytest.mark.parametrize("a, b", [(0, 5), (5, 0), (0, 0)])
def test_a_semi_axis_of_zero_draws_nothing(a: float, b: float) -> None:
    for function, colours in [(ovantra.fill, (1,)), (ovantra.outline, (1,)), (ovantra.fill_outlined, (1, 2))]:
        assert not drawn(function, (20.5, 20, a, b, 0.4), *colours).any()
    assert ovantra.bounds(20.5, 20, a, b, 0.4, rule="centres") == (0, 0, -1, -1)
    assert ovantra.fill_spans(20.5, 20, a, b, 0.4, rule="centres").shape == (0, 3)
    # A ring around it is not empty: its outer ellipse has semi-axes width / 2.
    assert drawn(ovantra.outline, (20.5, 20, a, b, 0.4), 1, width=3).any()


def fill_of(cx: float, cy: float, a: float, b: float, angle: float, shape: tuple[int, int]) -> npt.NDArray[np.bool_]:
    if a <= 0 or b <= 0:
        return np.zeros(shape, bool)
    return drawn(ovantra.fill, (cx, cy, a, b, angle), 1, shape=shape)


@pytest.mark.parametrize("ellipse", random_ellipses(seed=2, count=80))
@pytest.mark.parametrize("width", [0.5, 1, 2.75, 40])
def test_ring_is_outer_fill_minus_inner_fill(ellipse: Ellipse, width: float) -> None:
    cx, cy, a, b, angle = ellipse
    outer = fill_of(cx, cy, a + width / 2, b + width / 2, angle, SHAPE)
    inner = fill_of(cx, cy, a - width / 2, b - width / 2, angle, SHAPE)
    np.testing.assert_array_equal(drawn(ovantra.outline, ellipse, 1, width=width), outer & ~inner)
    # fill_outlined with a width: the fill, then the ring over it.
    image = np.zeros(SHAPE, np.uint8)
    ovantra.fill_outlined(image, *ellipse, 1, 2, rule="centres", width=width)
    expected = np.where(outer & ~inner, 2, np.where(fill_of(*ellipse, SHAPE), 1, 0))
    np.testing.assert_array_equal(image, expected)


@pytest.mark.parametrize("ellipse", random_ellipses(seed=3, count=150, grid=True))
def test_outline_is_the_fill_boundary_and_clipping_is_exact(ellipse: Ellipse) -> None:
    # On a canvas that holds the whole ellipse, the outline is its fill's boundary; the image's
    # own drawing is that canvas's window, fill and outline alike.
    cx, cy, a, b, angle = ellipse
    margin = int(max(a, b) + max(-cx, -cy, cx - SHAPE[1], cy - SHAPE[0], 0)) + 3
    canvas = (SHAPE[0] + 2 * margin, SHAPE[1] + 2 * margin)
    moved = (cx + margin, cy + margin, a, b, angle)
    fill = drawn(ovantra.fill, moved, 1, shape=canvas)
    outline = drawn(ovantra.outline, moved, 1, shape=canvas)
    np.testing.assert_array_equal(outline, boundary(fill))
    window = (slice(margin, margin + SHAPE[0]), slice(margin, margin + SHAPE[1]))
    np.testing.assert_array_equal(drawn(ovantra.fill, ellipse, 1), fill[window])
    np.testing.assert_array_equal(drawn(ovantra.outline, ellipse, 1), outline[window])


@pytest.mark.parametrize("width", [None, 1.5])
def test_xor_twice_restores_the_image(width: float | None) -> None:
    rng = np.random.default_rng(5)
    image = rng.integers(0, 256, SHAPE, dtype=np.uint8)
    before = image.copy()
    ellipses = random_ellipses(seed=6, count=40)
    for ellipse in ellipses + ellipses[::-1]:
        ovantra.outline_xor(image, *ellipse, 0x5A, rule="centres", width=width)
    np.testing.assert_array_equal(image, before)
    # Each outline pixel flips once: a single XOR outline is the outline's pixels exactly.
    for ellipse in ellipses[:10]:
        flipped = np.zeros(SHAPE, np.uint8)
        ovantra.outline_xor(flipped, *ellipse, 1, rule="centres", width=width)
        np.testing.assert_array_equal(flipped != 0, drawn(ovantra.outline, ellipse, 1, width=width))


@pytest.mark.parametrize("dtype", ["bool", "int8", "uint16", "int64", "uint64", "float32", "float64"])
def test_every_dtype_and_channel_count_draws_the_uint8_pixels(dtype: str) -> None:
    ellipse = (40.3, 30.7, 25.5, 9.25, 0.6)
    colour = 1 if dtype == "bool" else 7
    mask = drawn(ovantra.fill_outlined, ellipse, 1, 1, width=2)
    image = np.zeros(SHAPE + (3,), dtype)
    ovantra.fill_outlined(image, *ellipse, (colour,) * 3, (colour,) * 3, rule="centres", width=2)
    for channel in range(3):
        np.testing.assert_array_equal(image[:, :, channel] != 0, mask)
    if dtype not in ("float32", "float64"):
        ovantra.fill(image[:, :, 1], *ellipse, colour, op="xor", rule="centres")
        ovantra.outline(image[:, :, 1], *ellipse, colour, op="or", rule="centres", width=2)
        np.testing.assert_array_equal(image[:, :, 1] != 0, mask & ~drawn(ovantra.fill, ellipse, 1) | boundary_ring(ellipse))


def boundary_ring(ellipse: Ellipse) -> npt.NDArray[np.bool_]:
    return drawn(ovantra.outline, ellipse, 1, width=2)


def test_draw_list_draws_each_row_as_the_single_calls() -> None:
    table = centre_table(seed=7, count=200)
    listed = np.zeros(SHAPE, np.uint8)
    ovantra.draw_list(listed, table, rule="centres")
    one_by_one = np.zeros(SHAPE, np.uint8)
    for i in range(200):
        ellipse: Ellipse = (
            float(table["cx"][i]), float(table["cy"][i]), float(table["a"][i]), float(table["b"][i]),
            float(table["angle"][i]),
        )
        width = None if np.isnan(table["width"][i]) else float(table["width"][i])
        fill, outline, orred, xored = (int(table[k][i]) for k in ("fill", "outline", "or", "xor"))
        if fill >= 0:
            ovantra.fill(one_by_one, *ellipse, fill, rule="centres")
        if outline >= 0:
            ovantra.outline(one_by_one, *ellipse, outline, rule="centres", width=width)
        if orred >= 0:
            ovantra.fill(one_by_one, *ellipse, orred, op="or", rule="centres")
        if xored >= 0:
            ovantra.outline_xor(one_by_one, *ellipse, xored, rule="centres", width=width)
    np.testing.assert_array_equal(listed, one_by_one)
    # Without the width column every outline is the fill's boundary, as with width None.
    del table["width"]
    boundary_only = np.zeros(SHAPE, np.uint8)
    ovantra.draw_list(boundary_only, table | {"width": np.full(200, np.nan)}, rule="centres")
    plain = np.zeros(SHAPE, np.uint8)
    ovantra.draw_list(plain, table, rule="centres")
    np.testing.assert_array_equal(plain, boundary_only)
    # None in a list of widths is missing too, and 0 is the boundary, as on the command line.
    listed_widths = [(None, 0)[i % 4 // 2] if i % 2 else 2.5 for i in range(200)]
    from_list = np.zeros(SHAPE, np.uint8)
    ovantra.draw_list(from_list, table | {"width": listed_widths}, rule="centres")
    from_nan = np.zeros(SHAPE, np.uint8)
    ovantra.draw_list(from_nan, table | {"width": np.where(np.arange(200) % 2, np.nan, 2.5)}, rule="centres")
    np.testing.assert_array_equal(from_list, from_nan)


def test_draw_list_takes_centres_unrounded() -> None:
    table = {"cx": [10.5], "cy": [10.5], "a": [1.0], "b": [1.0], "angle": [0.0], "fill": [1]}
    centres = np.zeros((21, 21), np.uint8)
    ovantra.draw_list(centres, table, rule="centres")
    assert np.argwhere(centres).tolist() == [[10, 10], [10, 11], [11, 10], [11, 11]]
    traced = np.zeros((21, 21), np.uint8)
    ovantra.draw_list(traced, table)
    on_ten = np.zeros((21, 21), np.uint8)
    ovantra.fill(on_ten, 10, 10, 1, 1, 0, 1)  # the trace rounds 10.5 to 10, ties to even
    np.testing.assert_array_equal(traced, on_ten)


BAD_CALLS: list[tuple[Any, dict[str, Any], type[Exception], str]] = [
    (ovantra.fill, {"rule": "center"}, ovantra.Error, "fill: rule is 'center'; it must be 'trace' or 'centres'"),
    (ovantra.fill, {"rule": 1}, TypeError, "fill: rule: expected 'trace' or 'centres', got int"),
    (ovantra.outline, {"width": 2}, ovantra.Error, "outline: width draws a ring, which needs rule='centres'"),
    (ovantra.outline, {"rule": "centres", "width": 0}, ovantra.Error, "outline: width is 0; it must be finite and > 0"),
    (ovantra.outline_xor, {"rule": "centres", "width": -1.5}, ovantra.Error, "outline_xor: width is -1.5; it must be"),
    (ovantra.fill_outlined, {"rule": "centres", "width": float("nan")}, ovantra.Error, "fill_outlined: width is nan"),
    (ovantra.outline, {"rule": "centres", "width": 2**21 + 1}, ovantra.Error, "outline: width is 2097153; the outer"),
    (ovantra.outline, {"rule": "centres", "width": "2"}, TypeError, "outline: width: expected a real number, got str"),
]


@pytest.mark.parametrize("function, keywords, error, message", BAD_CALLS)
def test_bad_rule_or_width_is_refused_and_draws_nothing(function: Any, keywords: dict[str, Any], error: type[Exception], message: str) -> None:
    image = np.full(SHAPE, 3, np.uint8)
    colours = (1, 2) if function is ovantra.fill_outlined else (1,)
    with pytest.raises(error) as raised:
        function(image, 40, 30, 10, 5, 0.2, *colours, **keywords)
    assert str(raised.value).startswith(message)
    assert (image == 3).all()


@pytest.mark.parametrize(
    "ellipse, message",
    [
        ((40, 30, -1, 5, 0), "fill: a is -1; it must be finite, at least 0 and at most 1048576"),
        ((40, 30, 5, 2**20 + 1, 0), "fill: b is 1048577; it must be finite"),
        ((float("inf"), 30, 5, 5, 0), "fill: cx is inf; it must be finite"),
        ((2**31 - 3, 30, 5, 5, 0), "fill: cx is 2147483645; its pixels would reach beyond the int32 range"),
        ((40, -(2**31) + 2.5, 3, 0, 0), "fill: cy is -2147483645.5; its pixels would reach beyond"),
        ((40, 30, 5, 5, float("nan")), "fill: angle is nan; it must be finite"),
    ],
)
def test_bad_centre_ellipses_are_refused(ellipse: tuple[float, float, float, float, float], message: str) -> None:
    image = np.zeros(SHAPE, np.uint8)
    with pytest.raises(ovantra.Error) as raised:
        ovantra.fill(image, *ellipse, 1, rule="centres")
    assert str(raised.value).startswith(message)
    assert not image.any()
    # A semi-axis below half a pixel is the centre rule's; the trace still refuses it.
    with pytest.raises(ovantra.Error, match="at least 0.5"):
        ovantra.fill(image, 40, 30, 0.25, 5, 0, 1)


@pytest.mark.parametrize(
    "column, value, rule, message",
    [
        ("width", 2.0, "trace", "row 2: column 'width': a ring needs rule='centres'"),
        ("width", -1.0, "centres", "row 2: width is -1; it must be finite and >= 0 (0 or missing"),
        ("width", np.inf, "centres", "row 2: width is inf; it must be finite"),
        ("width", 2.0**21, "centres", "row 2: width is 2097152; the outer semi-axes"),
        ("a", -2.0, "centres", "row 2: a is -2; it must be finite, at least 0"),
        ("a", 0.0, "trace", "row 2: a is 0; it must be finite, at least 0.5"),
    ],
)
def test_bad_list_rows_are_refused_and_nothing_is_drawn(column: str, value: float, rule: Any, message: str) -> None:
    table = centre_table(seed=8, count=5)
    table["width"][:] = np.nan
    table["a"][:] = table["b"][:] = 4
    table[column][2] = value
    image = np.zeros(SHAPE, np.uint8)
    with pytest.raises(ovantra.Error) as raised:
        ovantra.draw_list(image, table, rule=rule)
    assert str(raised.value).startswith(message)
    assert not image.any()
    with pytest.raises(ovantra.Error, match="draw_list: rule is 'centre'"):
        ovantra.draw_list(image, table, rule="centre")  # type: ignore[arg-type]
