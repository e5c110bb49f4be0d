"""Colours are checked against the image's dtype, never wrapped; ops against its kind; and the
arguments are Python's: keyword names, signatures, numbers only."""

from __future__ import annotations

import inspect
from typing import Any, Callable

import numpy as np
import pytest

import ovantra

ARGS = (20.0, 15.0, 8.0, 5.0, 0.3)


@pytest.mark.parametrize(
    "dtype, colour, error, message",
    [
        ("uint16", 70000, ovantra.Error, r"fill: colour: 70000 is not a uint16 value \(0 \.\.\. 65535\)"),
        ("uint8", 256, ovantra.Error, "256 is not a palette index"),
        ("uint8", -1, ovantra.Error, "-1 is not a palette index"),
        ("uint32", -1, ovantra.Error, "-1 is not a uint32 value"),
        ("uint64", 2**64, ovantra.Error, "18446744073709551616 is not a uint64 value"),
        ("int8", 128, ovantra.Error, r"128 is not a int8 value \(-128 \.\.\. 127\)"),
        ("int8", -129, ovantra.Error, "-129 is not a int8 value"),
        ("int64", 2**63, ovantra.Error, "is not a int64 value"),
        ("int64", -(2**200), ovantra.Error, "is not a int64 value"),
        ("bool", 2, ovantra.Error, r"2 is not a bool value \(0 or 1\)"),
        ("bool", -1, ovantra.Error, "-1 is not a bool value"),
        ("float32", 1e39, ovantra.Error, "1e\\+39 is not a float32 value"),
        ("uint16", 2.0, TypeError, "fill: colour: 2.0 is a float; a uint16 image takes integers"),
        ("int32", np.float32(1.5), TypeError, "is a float; a int32 image takes integers"),
        ("bool", 1.0, TypeError, "is a float"),
        ("uint8", "7", TypeError, "fill: colour: expected a number, got str"),
        ("uint8", None, TypeError, "expected a number, got NoneType"),
        ("uint8", (1, 2), ovantra.Error, "2 values for an image of 1 channel"),
        ("uint8", 1 + 2j, TypeError, "expected a number"),
        ("uint8", np.array(2.0), TypeError, "2.0 is a float"),
    ],
)
def test_colour_out_of_range_or_of_the_wrong_type(dtype: str, colour: Any, error: type[Exception],
                                                   message: str) -> None:
    image = np.zeros((30, 40), dtype)
    with pytest.raises(error, match=message):
        ovantra.fill(image, *ARGS, colour)
    assert not image.any()


@pytest.mark.parametrize(
    "dtype, colour",
    [("uint16", 65535), ("uint64", 2**64 - 1), ("int64", -(2**63)), ("int8", np.int8(-128)),
     ("bool", True), ("bool", np.bool_(True)), ("bool", 1), ("float32", -(2**70)),
     ("float64", 3), ("float32", float("inf")), ("uint32", np.uint64(2**32 - 1)), ("int16", False),
     ("uint16", np.array(65535, np.int64))],
)
def test_colours_at_the_limits_are_drawn_as_given(dtype: str, colour: Any) -> None:
    image = np.zeros((30, 40), dtype)
    ovantra.fill(image, *ARGS, colour)
    assert image[15, 20] == np.array(colour).astype(dtype) and np.array(colour).astype(dtype) == colour


def test_each_colour_of_fill_outlined_is_named() -> None:
    image = np.zeros((30, 40), np.uint16)
    with pytest.raises(ovantra.Error, match="fill_outlined: outline: 65536"):
        ovantra.fill_outlined(image, *ARGS, 1, 65536)
    with pytest.raises(ovantra.Error, match="fill_outlined: fill: -5"):
        ovantra.fill_outlined(image, *ARGS, -5, 1)
    rgb = np.zeros((30, 40, 3), np.uint8)
    with pytest.raises(ovantra.Error, match=r"outline\[2\]: 300 is not a palette index"):
        ovantra.fill_outlined(rgb, *ARGS, 1, (1, 2, 300))
    with pytest.raises(ovantra.Error, match="fill: colour: 4 values for an image of 3 channels"):
        ovantra.fill(rgb, *ARGS, (1, 2, 3, 4))
    assert not image.any() and not rgb.any()


@pytest.mark.parametrize(
    "dtype, draw, op, message",
    [
        ("float32", "fill", "or", "fill: op 'or' works on the bits of integer and bool images, not on float32"),
        ("float64", "outline", "xor", "outline: op 'xor'"),
        ("float64", "outline_xor", None, "outline_xor: op 'xor'"),
        ("uint8", "fill", "and", "fill: op is 'and'; it must be 'set', 'or' or 'xor'"),
        ("uint8", "fill_outlined", "OR", "op is 'OR'"),
    ],
)
def test_ops_that_do_not_suit(dtype: str, draw: str, op: str | None, message: str) -> None:
    image = np.zeros((30, 40), dtype)
    colours = (1, 2) if draw == "fill_outlined" else (1,)
    keywords = {} if op is None else {"op": op}
    with pytest.raises(ovantra.Error, match=message):
        getattr(ovantra, draw)(image, *ARGS, *colours, **keywords)
    with pytest.raises(TypeError, match="op: expected 'set', 'or' or 'xor', got int"):
        ovantra.fill(image, *ARGS, 1, op=1)  # type: ignore[arg-type]
    assert not image.any()


@pytest.mark.parametrize(
    "image, error, message",
    [
        (np.zeros((30, 40), np.complex64), TypeError, "dtype complex64 is not drawn"),
        (np.zeros((30, 40), np.float16), TypeError, "dtype float16 is not drawn"),
        (np.zeros((30, 40), ">u2"), TypeError, "not in the machine's byte order"),
        (np.zeros((30, 40, 5), np.uint8), ValueError, "1 ... 4 channels, got 5"),
        (np.zeros((30, 40, 0), np.uint8), ValueError, "1 ... 4 channels, got 0"),
        (np.zeros((2, 30, 40, 3), np.uint8), ValueError, "got 4-D"),
        (np.ndarray((4, 4), np.uint16, np.zeros(64, np.uint8), 1, (9, 3)), ValueError,
         "byte strides are not multiples of its item size, 2"),
        (np.lib.stride_tricks.as_strided(np.zeros(40, np.int32), (30, 40), (0, 4), writeable=True),
         ValueError, "share memory"),
    ],
)
def test_images_that_cannot_be_drawn(image: Any, error: type[Exception], message: str) -> None:
    table = {"cx": [20.0], "cy": [15.0], "a": [8.0], "b": [5.0], "angle": [0.3], "fill": [1]}
    draws: list[Callable[[], None]] = [lambda: ovantra.fill(image, *ARGS, 1),
                                       lambda: ovantra.draw_list(image, table)]
    for draw in draws:
        with pytest.raises(error, match=message):
            draw()
    assert not image.any()


@pytest.mark.parametrize("value", [np.array([20.0]), np.array(20.0), [20.0], "20", None, 1j])
def test_non_scalar_arguments_are_refused(value: Any) -> None:
    image = np.zeros((30, 40), np.uint8)
    with pytest.raises(TypeError, match="fill: cx: expected a real number"):
        ovantra.fill(image, value, 15, 8, 5, 0.3, 1)
    with pytest.raises(TypeError, match="bounds: angle: expected a real number"):
        ovantra.bounds(20, 15, 8, 5, value)
    assert not image.any()


def test_numpy_and_python_numbers_alike() -> None:
    one = np.zeros((30, 40), np.int16)
    two = np.zeros((30, 40), np.int16)
    ovantra.fill(one, 20, 15, 8, 5, 0, 3)
    ovantra.fill(two, np.int64(20), np.float32(15), np.uint8(8), np.float64(5), np.int8(0), np.int16(3))
    np.testing.assert_array_equal(one, two)


def test_messages_name_the_python_function_and_argument() -> None:
    image = np.zeros((30, 40), np.uint8)
    for draw in ("fill", "outline", "outline_xor"):
        with pytest.raises(ovantra.Error, match=rf"^{draw}: b is -3; it must be finite, at least 0\.5"):
            getattr(ovantra, draw)(image, 20, 15, 8, -3, 0.3, 1)
    with pytest.raises(ovantra.Error, match=r"^fill_spans: angle is inf; it must be finite$"):
        ovantra.fill_spans(20, 15, 8, 5, float("inf"))
    with pytest.raises(ovantra.Error, match=r"^bounds: cx is 3e\+10, beyond the int32 range$"):
        ovantra.bounds(3e10, 15, 8, 5, 0)
    with pytest.raises(TypeError, match="^draw_list: image: expected a numpy.ndarray, got list$"):
        ovantra.draw_list([[0]], {"cx": [1], "cy": [1], "a": [1], "b": [1], "angle": [0], "fill": [1]})  # type: ignore[arg-type]
    with pytest.raises(ovantra.Error) as raised:
        ovantra.fill(image, 20, 15, 8, 5, float("nan"), 1)
    assert "ovantra::" not in str(raised.value) and "ellipse." not in str(raised.value)


@pytest.mark.parametrize(
    "function, names",
    [
        ("fill", ["image", "cx", "cy", "a", "b", "angle", "colour", "op", "rule"]),
        ("outline", ["image", "cx", "cy", "a", "b", "angle", "colour", "op", "rule", "width"]),
        ("outline_xor", ["image", "cx", "cy", "a", "b", "angle", "colour", "rule", "width"]),
        (
            "fill_outlined",
            ["image", "cx", "cy", "a", "b", "angle", "fill", "outline", "op", "rule", "width"],
        ),
        ("draw_list", ["image", "table", "rule", "threads"]),
        ("fill_spans", ["cx", "cy", "a", "b", "angle", "rule"]),
        ("bounds", ["cx", "cy", "a", "b", "angle", "rule"]),
    ],
)
def test_signatures_show_the_keywords_and_the_image_type(function: str, names: list[str]) -> None:
    signature = inspect.signature(getattr(ovantra, function))
    assert list(signature.parameters) == names
    if "image" in names:
        assert signature.parameters["image"].annotation is np.ndarray
        assert "image: numpy.ndarray" in str(signature)
    keywords = {"op": "set", "rule": "trace", "width": None, "threads": 0}
    for name in set(names) & set(keywords):
        assert signature.parameters[name].kind is inspect.Parameter.KEYWORD_ONLY
        assert signature.parameters[name].default == keywords[name]
    assert getattr(ovantra, function).__doc__


def test_keywords_are_accepted_by_name() -> None:
    one = np.zeros((30, 40), np.uint32)
    two = np.zeros((30, 40), np.uint32)
    ovantra.fill_outlined(one, 20, 15, 8, 5, 0.3, 7, 9)
    ovantra.fill_outlined(image=two, cx=20, cy=15, a=8, b=5, angle=0.3, fill=7, outline=9, op="set")
    np.testing.assert_array_equal(one, two)
