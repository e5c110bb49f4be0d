"""What lands in the array: the library's pixels, in the image's coordinates, clipped, in
place on any view, with the command line's rounding and order."""

from __future__ import annotations

import math
from typing import Any, Callable

import numpy as np
import numpy.typing as npt
import pytest
from conftest import ListTable, random_list
from shape_checks import Ellipse, check, signed_distance

import ovantra
from ovantra._ovantra import _check_columns

Image = npt.NDArray[np.uint8]


def paint_spans(image: Image, spans: npt.NDArray[np.int32], colour: int) -> None:
    """Plain clipped painting of fill_spans' rows."""
    height, width = image.shape
    for y, x0, x1 in spans:
        if 0 <= y < height and x1 >= 0 and x0 < width:
            image[y, max(x0, 0) : min(x1, width - 1) + 1] = colour


def rows_of(table: ListTable) -> list[dict[str, float]]:
    return [{name: float(values[i]) for name, values in table.items()} for i in range(len(table["cx"]))]


def test_fill_sets_exactly_fill_spans_clipped(mixed_list: ListTable) -> None:
    for row in rows_of(mixed_list)[:150]:
        args = (row["cx"], row["cy"], row["a"], row["b"], row["angle"])
        drawn = np.zeros((191, 257), np.uint8)
        ovantra.fill(drawn, *args, 200)
        painted = np.zeros_like(drawn)
        paint_spans(painted, ovantra.fill_spans(*args), 200)
        np.testing.assert_array_equal(drawn, painted, err_msg=str(row))


def test_fill_spans_rows_run_top_down() -> None:
    spans = ovantra.fill_spans(3, -7, 10, 4, 0.4)
    assert spans.dtype == np.int32 and spans.shape[1] == 3
    np.testing.assert_array_equal(spans[:, 0], np.arange(spans[0, 0], spans[0, 0] + len(spans)))
    assert np.all(spans[:, 1] <= spans[:, 2])


@pytest.mark.parametrize("angle", [0.0, 0.5, 1.2, 2.0, -0.7])
def test_image_coordinates_y_down_angle_counter_clockwise(angle: float) -> None:
    # Independent of the code: the true curve, with row 0 at the top and the a-axis turned
    # counter-clockwise as seen. A flipped axis or angle puts pixels far from it.
    e = Ellipse(cx=70, cy=60, a=50, b=12, angle=angle)
    outline = np.zeros((120, 150), np.uint8)
    ovantra.outline(outline, e.cx, e.cy, e.a, e.b, e.angle, 1)
    fill = np.zeros_like(outline)
    ovantra.fill(fill, e.cx, e.cy, e.a, e.b, e.angle, 1)
    verdict = check(e, outline > 0, fill > 0)
    assert verdict.sound, verdict.failures()


def draw_and_check(e: Ellipse) -> list[str]:
    side = 2 * int(max(e.a, e.b)) + 9
    outline = np.zeros((side, side), np.uint8)
    fill = np.zeros_like(outline)
    ovantra.outline(outline, e.cx, e.cy, e.a, e.b, e.angle, 1)
    ovantra.fill(fill, e.cx, e.cy, e.a, e.b, e.angle, 1)
    return check(e, outline > 0, fill > 0).failures()


def seeded_ellipses(seed: int, count: int, thin: bool) -> list[Ellipse]:
    rng = np.random.default_rng(seed)
    out = []
    for _ in range(count):
        a = float(rng.uniform(2, 120))
        # The raster's midpoint trace follows every tip with b^2 / a above about 0.05.
        low = 1.0 if thin else math.sqrt(0.1 * a)
        high = math.sqrt(0.05 * a) if thin else a
        b = float(rng.uniform(low, max(low, high)))
        centre = int(max(a, b)) + 4
        out.append(Ellipse(centre, centre, a, b, float(rng.uniform(-math.pi, math.pi))))
    return out


def test_sound_shapes_over_seeded_ellipses() -> None:
    for e in seeded_ellipses(5, 60, thin=False):
        assert not draw_and_check(e), e


def test_sound_shapes_of_thin_ellipses() -> None:
    for e in seeded_ellipses(6, 30, thin=True):
        assert not draw_and_check(e), e


def test_clipping_equals_a_crop_of_a_larger_image(mixed_list: ListTable) -> None:
    big = np.zeros((191 + 400, 257 + 600), np.uint8)
    shifted = dict(mixed_list)
    shifted["cx"] = mixed_list["cx"] + 300
    shifted["cy"] = mixed_list["cy"] + 200
    ovantra.draw_list(big, shifted)
    small = np.zeros((191, 257), np.uint8)
    ovantra.draw_list(small, mixed_list)
    np.testing.assert_array_equal(small, big[200:391, 300:557])


def test_far_away_and_huge_ellipses() -> None:
    image = np.zeros((50, 60), np.uint8)
    ovantra.outline(image, 2**31 - 1, -(2**31), 2**20, 2**20, 0.0, 9)
    assert not image.any()
    # A circle of radius 2^20 around a far centre passes through the image.
    ovantra.outline(image, 30 - 2**20, 25, 2**20, 2**20, 0.0, 9)
    assert image[:, 30].all() and image.sum() == 9 * 50


VIEWS: list[tuple[str, Callable[[Image], Image]]] = [
    ("every other row, columns reversed", lambda c: c[::2, ::-1]),
    ("rows reversed", lambda c: c[::-1, :]),
    ("both reversed", lambda c: c[::-1, ::-1]),
    ("every third column", lambda c: c[5:, ::3]),
    ("transposed", lambda c: c.T),
    ("transposed and reversed", lambda c: c.T[::-2, 1::2]),
    ("inner block", lambda c: c[7:-9, 11:-4]),
    ("single row", lambda c: c[40:41, :]),
    ("single column", lambda c: c[:, 40:41]),
    ("empty", lambda c: c[:0, :]),
]


@pytest.mark.parametrize("view", [v for _, v in VIEWS], ids=[n for n, _ in VIEWS])
def test_views_are_drawn_in_place(view: Callable[[Image], Image], mixed_list: ListTable) -> None:
    canvas = np.random.default_rng(3).integers(0, 256, (191, 257), dtype=np.uint8)
    before = canvas.copy()
    target = view(canvas)
    expected = np.ascontiguousarray(target).copy()
    table = dict(mixed_list)
    scale = max(target.shape) / 257
    table["cx"] = mixed_list["cx"] * scale
    table["cy"] = mixed_list["cy"] * scale
    ovantra.draw_list(expected, table)
    ovantra.draw_list(target, table)
    np.testing.assert_array_equal(target, expected)
    # Pixels outside the view keep their values.
    outside = np.ones(canvas.shape, dtype=bool)
    view(outside)[...] = False
    np.testing.assert_array_equal(canvas[outside], before[outside])


@pytest.mark.parametrize("draw", ["fill", "outline", "outline_xor", "fill_outlined"])
def test_single_functions_on_a_strided_view(draw: str) -> None:
    canvas = np.full((80, 120), 5, np.uint8)
    expected = np.full((40, 40), 5, np.uint8)
    colours = (7, 9) if draw == "fill_outlined" else (7,)
    getattr(ovantra, draw)(canvas[::2, 119::-3], 17, 22, 25, 9, 2.5, *colours)
    getattr(ovantra, draw)(expected, 17, 22, 25, 9, 2.5, *colours)
    np.testing.assert_array_equal(canvas[::2, 119::-3], expected)
    assert (canvas[1::2] == 5).all()


# Angles far beyond 2 pi, where cos and sin of the raw value are not the library's turn, and
# ordinary ones.
ANGLES = [1e200, -1.59e200, 3.0e15, 0.0, 0.7, -2.5, 1.5707963267948966]

ANGLE_VIEWS: list[tuple[str, Callable[[Image], Image]]] = [
    ("columns reversed", lambda c: c[:, ::-1]),
    ("every other row, columns reversed", lambda c: c[::2, ::-1]),
    ("transposed", lambda c: c.T),
]


def at_angle(table: ListTable, angle: float) -> ListTable:
    return table | {"angle": np.full(len(table["cx"]), angle)}


@pytest.mark.parametrize("angle", ANGLES)
@pytest.mark.parametrize("view", [v for _, v in ANGLE_VIEWS], ids=[n for n, _ in ANGLE_VIEWS])
def test_views_at_any_angle_equal_a_contiguous_drawing(view: Callable[[Image], Image], angle: float) -> None:
    canvas = np.random.default_rng(9).integers(0, 256, (191, 257), dtype=np.uint8)
    before = canvas.copy()
    target = view(canvas)
    height, width = target.shape
    table = at_angle(random_list(seed=13, count=80, width=width, height=height), angle)
    expected = np.ascontiguousarray(target).copy()
    ovantra.draw_list(expected, table)
    ovantra.draw_list(target, table)
    np.testing.assert_array_equal(target, expected)
    # The single functions too, with a float centre on a tie.
    args = (width / 2 + 0.5, height / 3 - 0.5, 0.4 * width, 0.1 * height + 1, angle)
    ovantra.fill_outlined(expected, *args, 3, 250)
    ovantra.fill_outlined(target, *args, 3, 250)
    ovantra.outline_xor(expected, *args, 0x5A)
    ovantra.outline_xor(target, *args, 0x5A)
    np.testing.assert_array_equal(target, expected)
    outside = np.ones(canvas.shape, dtype=bool)
    view(outside)[...] = False
    np.testing.assert_array_equal(canvas[outside], before[outside])


def test_centres_round_to_nearest_ties_to_even() -> None:
    for given, rounded in [(2.5, 2), (3.5, 4), (-0.5, 0), (-1.5, -2), (7.4999, 7), (7.5001, 8)]:
        by_float = np.zeros((40, 40), np.uint8)
        by_int = np.zeros((40, 40), np.uint8)
        ovantra.outline(by_float, 20 + given, 20 - given, 9, 4, 0.3, 1)
        ovantra.outline(by_int, 20 + rounded, 20 - rounded, 9, 4, 0.3, 1)
        np.testing.assert_array_equal(by_float, by_int, err_msg=str(given))


def test_fill_outlined_is_fill_then_outline_and_xor_undoes_itself() -> None:
    rng = np.random.default_rng(8)
    base = rng.integers(0, 256, (120, 160), dtype=np.uint8)
    for _ in range(30):
        args = (float(rng.uniform(-20, 180)), float(rng.uniform(-20, 140)),
                float(rng.uniform(0.6, 90)), float(rng.uniform(0.6, 90)), float(rng.uniform(-4, 4)))
        one = base.copy()
        ovantra.fill_outlined(one, *args, 3, 250)
        two = base.copy()
        ovantra.fill(two, *args, 3)
        ovantra.outline(two, *args, 250)
        np.testing.assert_array_equal(one, two)
        ovantra.outline_xor(two, *args, 0x5A)
        ovantra.outline_xor(two, *args, 0x5A)
        np.testing.assert_array_equal(one, two)
    # Once, it changes exactly the outline's pixels (but the top and bottom ones, passed twice).
    once = base.copy()
    ovantra.outline_xor(once, 80, 60, 40, 25, 0.0, 0x5A)
    outline = np.zeros_like(base)
    ovantra.outline(outline, 80, 60, 40, 25, 0.0, 1)
    changed = once != base
    assert changed.sum() > 100 and not (changed & (outline == 0)).any()


def test_draw_list_is_the_calls_in_row_order(mixed_list: ListTable) -> None:
    expected = np.zeros((191, 257), np.uint8)
    for row in rows_of(mixed_list):
        args = (row["cx"], row["cy"], row["a"], row["b"], row["angle"])
        fill, outline, xor = (int(row[k]) for k in ("fill", "outline", "xor"))
        if fill >= 0:
            ovantra.fill(expected, *args, fill)
        if outline >= 0:
            ovantra.outline(expected, *args, outline)
        if xor >= 0:
            ovantra.outline_xor(expected, *args, xor)
    for table in (mixed_list, structured(mixed_list)):
        drawn = np.zeros((191, 257), np.uint8)
        ovantra.draw_list(drawn, table)
        np.testing.assert_array_equal(drawn, expected)


def structured(table: ListTable) -> Any:
    """The same list as a structured array with narrower types and no xor column."""
    fields = [("angle", "f4"), ("cx", "f8"), ("cy", "f8"), ("a", "f8"), ("b", "f8"),
              ("fill", "i2"), ("outline", "i4"), ("xor", "i8")]
    out = np.zeros(len(table["cx"]), dtype=fields)
    for name, _ in fields:
        out[name] = table[name]
    out["angle"] = table["angle"].astype(np.float32)
    return out


def test_structured_table_with_float32_angles() -> None:
    table = structured(random_list(seed=2, count=50, width=100, height=80))
    drawn = np.zeros((80, 100), np.uint8)
    ovantra.draw_list(drawn, table)
    expected = np.zeros_like(drawn)
    ovantra.draw_list(expected, {name: table[name].astype(np.float64) for name in table.dtype.names or ()})
    np.testing.assert_array_equal(drawn, expected)


def test_list_boxes_are_bounds_and_hold_every_pixel_drawn() -> None:
    # The tiles of ovantra.dask rely on these boxes.
    table = random_list(seed=4, count=300, width=60, height=60)
    table["a"] = np.concatenate([table["a"][:200] % 40 + 0.55, np.full(100, 0.55)])
    table["b"] = np.concatenate([table["b"][:200] % 40 + 0.55, np.linspace(0.55, 30, 100)])
    table["cx"] = np.round(table["cx"])
    table["cy"] = np.round(table["cy"])
    boxes = _check_columns(table["cx"], table["cy"], table["a"], table["b"], table["angle"], "trace", None)
    for i, (x0, y0, x1, y1) in enumerate(boxes):
        cx, cy = int(table["cx"][i]), int(table["cy"][i])
        row_args = (table["cx"][i], table["cy"][i], table["a"][i], table["b"][i], table["angle"][i])
        assert (x0, y0, x1, y1) == ovantra.bounds(*row_args), i
        margin = 60
        canvas = np.zeros((y1 - y0 + 1 + 2 * margin, x1 - x0 + 1 + 2 * margin), np.uint8)
        row = {k: v[i : i + 1] for k, v in table.items()}
        row["fill"], row["outline"], row["xor"] = np.array([1.0]), np.array([2.0]), np.array([4.0])
        row["cx"] = np.array([float(cx - x0 + margin)])
        row["cy"] = np.array([float(cy - y0 + margin)])
        ovantra.draw_list(canvas, row)
        assert canvas.any()
        inner = canvas[margin:-margin, margin:-margin]
        assert inner.sum(dtype=np.int64) == canvas.sum(dtype=np.int64), i


def test_distance_helper_is_sane() -> None:
    e = Ellipse(cx=0, cy=0, a=10, b=4, angle=0.0)
    d = signed_distance(e, np.array([0.0, 0.0, -4.0, 0.0]), np.array([10.0, 12.0, 0.0, 0.0]))
    np.testing.assert_allclose(d, [0.0, 2.0, 0.0, -4.0], atol=1e-9)


BOUNDS_SHAPES = [(0.5, 0.5), (0.55, 30.0), (40.0, 0.6), (17.3, 9.1), (120.0, 45.5), (3.0, 3.0), (64.0, 64.0)]
EllipseArgs = tuple[float, float, float, float, float]
DRAWS: list[Callable[[Image, EllipseArgs], None]] = [
    lambda image, e: ovantra.fill(image, *e, 1),
    lambda image, e: ovantra.outline(image, *e, 2),
    lambda image, e: ovantra.outline_xor(image, *e, 4),
    lambda image, e: ovantra.fill_outlined(image, *e, 8, 16),
]


@pytest.mark.parametrize("angle", ANGLES)
def test_bounds_hold_every_pixel_written(angle: float) -> None:
    margin = 7
    for a, b in BOUNDS_SHAPES:
        x0, y0, x1, y1 = ovantra.bounds(-3, 5, a, b, angle)
        assert all(isinstance(v, int) for v in (x0, y0, x1, y1))
        # A zero image larger than the box, the ellipse moved so that the box sits inside it.
        shape = (y1 - y0 + 1 + 2 * margin, x1 - x0 + 1 + 2 * margin)
        args: EllipseArgs = (-3 - x0 + margin, 5 - y0 + margin, a, b, angle)
        inside = np.zeros(shape, dtype=bool)
        inside[margin:-margin, margin:-margin] = True
        union = np.zeros(shape, np.uint8)
        for draw in DRAWS:
            image = np.zeros(shape, np.uint8)
            draw(image, args)
            assert not image[~inside].any(), (a, b, draw)
            union |= image
        # Not a loose box either: what is drawn comes within a pixel of each of its sides.
        if union.any():
            ys, xs = np.nonzero(union)
            low = np.array([xs.min(), ys.min()]) - margin
            high = np.array([shape[1] - 1 - xs.max(), shape[0] - 1 - ys.max()]) - margin
            assert low.max() <= 1 and high.max() <= 1, (a, b)


@pytest.mark.parametrize("angle", [1e200, -1.59e200, 0.3])
def test_bounds_of_huge_ellipses_hold_their_fill(angle: float) -> None:
    for cx, cy, a, b in [(0, 0, 2.0**20, 3.0), (2**31 - 1, -(2**31), 2.0**20, 2.0**19), (10, 10, 5e5, 0.5)]:
        x0, y0, x1, y1 = ovantra.bounds(cx, cy, a, b, angle)
        # The box lies around the centre, and may reach beyond the int32 range.
        assert x0 <= cx <= x1 and y0 <= cy <= y1
        assert x1 - x0 <= 2 * max(a, b) + 3 and y1 - y0 <= 2 * max(a, b) + 3
        if abs(cx) < 2**30:
            spans = ovantra.fill_spans(cx, cy, a, b, angle)
            extent = np.array([spans[:, 1].min(), spans[0, 0], spans[:, 2].max(), spans[-1, 0]])
            slack = (extent - np.array([x0, y0, x1, y1])) * np.array([1, 1, -1, -1])
            assert slack.min() >= 0 and slack.max() <= 2, slack


def test_bounds_round_the_centre_as_drawing_does() -> None:
    for given, rounded in [(2.5, 2), (3.5, 4), (-0.5, 0), (-1.5, -2), (7.4999, 7)]:
        assert ovantra.bounds(given, -given, 9, 4, 0.3) == ovantra.bounds(rounded, -rounded, 9, 4, 0.3)
    x0, y0, x1, y1 = ovantra.bounds(100, 50, 9, 4, 0.3)
    assert ovantra.bounds(101, 48, 9, 4, 0.3) == (x0 + 1, y0 - 2, x1 + 1, y1 - 2)
