"""Every dtype draws exactly the pixels that uint8 draws, with its own values: differential
tests against the uint8 drawing, bit operations, and channels."""

from __future__ import annotations

from typing import Any, Callable

import numpy as np
import numpy.typing as npt
import pytest
from conftest import random_list

import ovantra

# A value per dtype that a narrowing or a wrap would change: high bits, the sign, a float beyond
# float16.
COLOURS: dict[str, Any] = {
    "bool": True,
    "int8": -100,
    "int16": -30000,
    "int32": -(2**31) + 5,
    "int64": -(2**63) + 7,
    "uint8": 201,
    "uint16": 0xBEEF,
    "uint32": 0xDEADBEEF,
    "uint64": 2**64 - 3,
    "float32": -1.5e30,
    "float64": np.pi,
}
SECOND: dict[str, Any] = {
    "bool": False,
    "int8": 77,
    "int16": 12345,
    "int32": 2**31 - 9,
    "int64": 2**62 + 1,
    "uint8": 3,
    "uint16": 65535,
    "uint32": 2**32 - 1,
    "uint64": 2**63 + 11,
    "float32": 0.25,
    "float64": -1e300,
}
DTYPES = list(COLOURS)
INTEGER_DTYPES = [d for d in DTYPES if not d.startswith("float")]

# (cx, cy, a, b, angle) on a 60 x 80 image: inside, across each border and a corner, outside.
PLACEMENTS = {
    "inside": (40.0, 30.0, 25.0, 9.5, 0.4),
    "across the left border": (-3.0, 30.0, 14.0, 6.0, 2.0),
    "across the bottom right corner": (78.5, 61.0, 20.0, 13.0, -0.7),
    "across top and bottom": (40.0, 30.0, 50.0, 4.0, 1.3),
    "outside": (-40.0, 90.0, 12.0, 7.0, 0.2),
}
SHAPE = (60, 80)

Args = tuple[float, float, float, float, float]


def drawn_mask(draw: str, args: Args) -> npt.NDArray[np.uint8]:
    """The uint8 drawing: 1 where the fill (or single colour) lands, 2 where the outline of
    fill_outlined lands."""
    image = np.zeros(SHAPE, np.uint8)
    if draw == "fill_outlined":
        ovantra.fill_outlined(image, *args, 1, 2)
    elif draw == "draw_list":
        ovantra.draw_list(image, one_row(args, fill=1, outline=2))
    else:
        getattr(ovantra, draw)(image, *args, 1)
    return image


def one_row(args: Args, **colours: Any) -> dict[str, Any]:
    table: dict[str, Any] = {k: [v] for k, v in zip(("cx", "cy", "a", "b", "angle"), args)}
    return table | {k: np.array([v]) for k, v in colours.items()}


def expected(mask: npt.NDArray[np.uint8], dtype: str, first: Any, second: Any) -> Any:
    out = np.zeros(SHAPE, dtype)
    out[mask == 1] = first
    out[mask == 2] = second
    return out


@pytest.mark.parametrize("placement", list(PLACEMENTS.values()), ids=list(PLACEMENTS))
@pytest.mark.parametrize("draw", ["fill", "outline", "outline_xor", "fill_outlined", "draw_list"])
@pytest.mark.parametrize("dtype", DTYPES)
def test_every_dtype_draws_where_uint8_draws(dtype: str, draw: str, placement: Args) -> None:
    if draw == "outline_xor" and dtype.startswith("float"):
        pytest.skip("floats have no bits to flip")
    mask = drawn_mask(draw, placement)
    first, second = COLOURS[dtype], SECOND[dtype]
    image = np.zeros(SHAPE, dtype)
    if draw == "fill_outlined":
        ovantra.fill_outlined(image, *placement, first, second)
    elif draw == "draw_list":
        # A uint64 column keeps 64-bit labels exact; other dtypes go through int64 or float64.
        column = np.uint64 if dtype == "uint64" else None
        ovantra.draw_list(image, one_row(placement, fill=np.array(first, column),
                                         outline=np.array(second, column)))
    else:
        getattr(ovantra, draw)(image, *placement, first)
        second = first
    np.testing.assert_array_equal(image, expected(mask, dtype, first, second))
    if "outside" not in str(placement) and placement != PLACEMENTS["outside"]:
        assert mask.any()


def in_dtype(palette: Any, dtype: str) -> Any:
    """uint8 palette indices as values of dtype, one to one (int8 shifted by -128, bool by
    parity); a negative index, not drawn, as the dtype's marker for it."""
    unsigned = dtype.startswith("uint") or dtype == "bool"
    shifted = palette - 128 if dtype == "int8" else palette % 2 if dtype == "bool" else palette
    return np.where(palette >= 0, shifted, -1 if unsigned else np.nan)


@pytest.mark.parametrize("dtype", DTYPES)
def test_a_list_draws_the_uint8_pixels_in_every_dtype(dtype: str) -> None:
    table = random_list(seed=41, count=150, width=80, height=60)
    del table["xor"]
    reference = np.zeros(SHAPE, np.uint8)
    ovantra.draw_list(reference, table)
    image = np.full(SHAPE, -128 if dtype == "int8" else 0, dtype)
    ovantra.draw_list(image, table | {k: in_dtype(table[k], dtype) for k in ("fill", "outline")})
    np.testing.assert_array_equal(image, in_dtype(reference.astype(np.int64), dtype).astype(dtype))


def random_image(rng: np.random.Generator, dtype: str) -> Any:
    """Every bit pattern of the dtype alike (0 and 1 for bool)."""
    if dtype == "bool":
        return rng.integers(0, 2, SHAPE).astype(bool)
    size = np.dtype(dtype).itemsize
    return rng.integers(0, 256, SHAPE + (size,), dtype=np.uint8).view(dtype).reshape(SHAPE)


@pytest.mark.parametrize("dtype", ["uint8", "uint16", "uint32", "uint64", "int32", "int64", "bool"])
@pytest.mark.parametrize("draw", ["fill", "outline", "fill_outlined"])
def test_or_sets_exactly_the_bit(dtype: str, draw: str) -> None:
    rng = np.random.default_rng(5)
    info = np.iinfo(dtype) if dtype != "bool" else None
    base = random_image(rng, dtype)
    bit = True if info is None else np.array(1, dtype) << np.array(info.bits - 1 if dtype == "uint32" else 3, dtype)
    args = PLACEMENTS["across the bottom right corner"]
    image = base.copy()
    colours = (bit, bit) if draw == "fill_outlined" else (bit,)
    getattr(ovantra, draw)(image, *args, *colours, op="or")
    mask = drawn_mask(draw, args) != 0
    np.testing.assert_array_equal(image, np.where(mask, base | bit, base))


@pytest.mark.parametrize("dtype", INTEGER_DTYPES)
def test_xor_twice_restores_every_integer_dtype(dtype: str) -> None:
    rng = np.random.default_rng(6)
    base = random_image(rng, dtype)
    for args in PLACEMENTS.values():
        image = base.copy()
        ovantra.outline_xor(image, *args, COLOURS[dtype])
        if args != PLACEMENTS["outside"]:
            assert (image != base).any()
        ovantra.outline_xor(image, *args, COLOURS[dtype])
        np.testing.assert_array_equal(image, base)
        ovantra.fill(image, *args, COLOURS[dtype], op="xor")
        ovantra.fill(image, *args, COLOURS[dtype], op="xor")
        np.testing.assert_array_equal(image, base)


def test_outline_xor_flips_the_bits_of_the_outline() -> None:
    base = np.full(SHAPE, 0xF0F0F0F0, np.uint32)
    args = PLACEMENTS["inside"]
    image = base.copy()
    ovantra.outline_xor(image, *args, 0xFFFF0000)
    mask = drawn_mask("outline", args) != 0
    changed = image != base
    assert changed.sum() > 50 and not (changed & ~mask).any()
    assert set(np.unique(image[changed])) == {0x0F0FF0F0}


def test_one_channel_of_an_rgb_image_and_all_three() -> None:
    args = PLACEMENTS["across top and bottom"]
    mask = drawn_mask("fill", args) != 0
    rgb = np.full(SHAPE + (3,), 9, np.uint16)
    ovantra.fill(rgb[:, :, 1], *args, 40000)
    np.testing.assert_array_equal(rgb[:, :, 1], np.where(mask, 40000, 9))
    assert (rgb[:, :, [0, 2]] == 9).all()
    ovantra.fill(rgb, *args, (1, 2, 3))
    for channel, value in enumerate((1, 2, 3)):
        np.testing.assert_array_equal(rgb[:, :, channel], np.where(mask, value, 9))


LAYOUTS: list[tuple[str, Callable[[], Any]]] = [
    ("interleaved", lambda: np.zeros(SHAPE + (4,), np.float32)),
    ("planes", lambda: np.zeros((4,) + SHAPE, np.float32).transpose(1, 2, 0)),
    ("mirrored, channels reversed", lambda: np.zeros(SHAPE + (4,), np.float32)[::-1, ::-1, ::-1]),
    ("transposed", lambda: np.zeros((SHAPE[1], SHAPE[0], 4), np.float32).transpose(1, 0, 2)),
    ("two of four channels", lambda: np.zeros(SHAPE + (4,), np.float32)[:, :, 1:3]),
    ("one channel", lambda: np.zeros(SHAPE + (1,), np.float32)),
]


@pytest.mark.parametrize("make", [m for _, m in LAYOUTS], ids=[n for n, _ in LAYOUTS])
def test_channels_in_any_layout_are_drawn_in_place(make: Callable[[], Any]) -> None:
    image = make()
    base = image.base if image.base is not None else image
    channels = image.shape[2]
    colour = [0.5, -2.0, 1e30, 7.0][:channels]
    args = PLACEMENTS["across the left border"]
    ovantra.fill_outlined(image, *args, colour, 100.0)
    mask = drawn_mask("fill_outlined", args)
    for c in range(channels):
        want = np.where(mask == 1, colour[c], np.where(mask == 2, 100.0, 0)).astype(np.float32)
        np.testing.assert_array_equal(image[:, :, c], want)
    # Drawn into the caller's memory, not a copy.
    assert np.count_nonzero(base) == np.count_nonzero(image)


def test_channel_colours_in_a_list() -> None:
    table = random_list(seed=43, count=60, width=80, height=60)
    del table["xor"]
    rgb = np.zeros(SHAPE + (3,), np.uint8)
    per_channel = {k: np.stack([table[k], np.where(table[k] < 0, -1, 255 - table[k]), table[k]], axis=1)
                   for k in ("fill", "outline")}
    ovantra.draw_list(rgb, table | per_channel)
    grey = np.zeros(SHAPE, np.uint8)
    ovantra.draw_list(grey, table)
    np.testing.assert_array_equal(rgb[:, :, 0], grey)
    np.testing.assert_array_equal(rgb[:, :, 2], grey)
    drawn = np.zeros(SHAPE, np.uint8)
    ovantra.draw_list(drawn, table | {k: np.where(table[k] < 0, -1, 1) for k in ("fill", "outline")})
    np.testing.assert_array_equal(rgb[:, :, 1][drawn == 0], 0)
    # One value per row stands for every channel.
    same = np.zeros(SHAPE + (3,), np.uint8)
    ovantra.draw_list(same, table)
    for c in range(3):
        np.testing.assert_array_equal(same[:, :, c], grey)


def test_views_with_negative_strides_in_wide_dtypes() -> None:
    table = random_list(seed=44, count=80, width=80, height=60)
    del table["xor"]
    for dtype in ("int64", "float64", "uint16"):
        canvas = np.zeros((120, 160), dtype)
        view = canvas[::-2, ::-2]
        ovantra.draw_list(view, table)
        contiguous = np.zeros((60, 80), dtype)
        ovantra.draw_list(contiguous, table)
        np.testing.assert_array_equal(view, contiguous)
        assert not canvas[-2::-2].any() and not canvas[:, -2::-2].any()
