"""How an Ovantra ellipse converts to OpenCV, scikit-image and Pillow, measured.

Run by hand, after installing the module (docs/python.md):

    build/python-venv/bin/python bench/python/conversions.py [--count N]

An Ovantra ellipse is (cx, cy, a, b, angle): centre pixel, semi-axes in pixels, the a-axis
turned by angle radians counter-clockwise as the image is seen (x to the right, y down, row 0
at the top). Each peer gets the same ellipse through the conversion below, and every drawing
is compared with Ovantra's, pixel by pixel:

- fill IoU: pixels in both filled masks over pixels in either, summed over all ellipses;
- outline IoU: the same for the outlines (1 px wide, 8-connected where the peer offers it);
- outline within 1 px: the share of outline pixels, of both drawings, that have a pixel of the
  other drawing's outline at most one pixel away (in x and in y).

Before the figures, the script checks the conventions instead of assuming them: each
conversion is compared with its alternatives (the opposite turn, the axes swapped) and with
half-pixel shifts of the centre and the semi-axes, and the one that agrees best is printed.
Every ellipse is drawn alone on a zeroed image that holds it whole: nothing is clipped.
"""

from __future__ import annotations

import argparse
import math
from collections.abc import Callable, Iterable
from dataclasses import dataclass, replace

import cv2
import numpy as np
import numpy.typing as npt
import PIL
import skimage
import skimage.draw
from PIL import Image, ImageDraw
from scipy import ndimage

import ovantra

Mask = npt.NDArray[np.bool_]  # indexed [y, x], True where drawn


@dataclass(frozen=True)
class Ellipse:
    """An ellipse as Ovantra takes it; the centre is a pixel."""

    cx: int
    cy: int
    a: float
    b: float
    angle: float  # radians, counter-clockwise as seen


# The conversions, both ways. ------------------------------------------------------------------

OpenCVBox = tuple[tuple[float, float], tuple[float, float], float]


def to_opencv(e: Ellipse) -> OpenCVBox:
    """A RotatedRect ((x, y), (width, height), angle) for cv2.ellipse: full axes, and the angle
    in degrees clockwise as seen. cv2.fitEllipse and cv2.minAreaRect return the same form."""
    return (float(e.cx), float(e.cy)), (2.0 * e.a, 2.0 * e.b), -math.degrees(e.angle)


def from_opencv(box: OpenCVBox) -> Ellipse:
    """The inverse of to_opencv; a sub-pixel centre is rounded, as Ovantra rounds it."""
    (x, y), (width, height), degrees = box
    return Ellipse(round(x), round(y), width / 2.0, height / 2.0, -math.radians(degrees))


SkimageEllipse = tuple[float, float, float, float, float]


def to_skimage(e: Ellipse) -> SkimageEllipse:
    """(r, c, r_radius, c_radius, rotation) for skimage.draw.ellipse: row first, so the
    b-axis is the row radius, and rotation is the same angle, same sign."""
    return float(e.cy), float(e.cx), e.b, e.a, e.angle


def from_skimage(r: float, c: float, r_radius: float, c_radius: float,
                 rotation: float) -> Ellipse:
    return Ellipse(round(c), round(r), c_radius, r_radius, rotation)


def to_skimage_perimeter(e: Ellipse) -> tuple[int, int, int, int, float]:
    """(r, c, r_radius, c_radius, orientation) for skimage.draw.ellipse_perimeter, which takes
    integers only and turns the other way: orientation is minus the angle."""
    return e.cy, e.cx, round(e.b), round(e.a), -e.angle


def from_skimage_perimeter(r: int, c: int, r_radius: int, c_radius: int,
                           orientation: float) -> Ellipse:
    return Ellipse(c, r, c_radius, r_radius, -orientation)


PillowBox = tuple[int, int, int, int]


def to_pillow(e: Ellipse) -> PillowBox:
    """The bounding box (x0, y0, x1, y1), both corners drawn, of an axis-aligned ellipse with
    whole semi-axes. Pillow cannot turn an ellipse."""
    quarter_turns = e.angle / (math.pi / 2)
    if abs(quarter_turns - round(quarter_turns)) > 1e-9:
        raise ValueError(f"Pillow draws axis-aligned ellipses only, not angle {e.angle}")
    half_x, half_y = (e.a, e.b) if round(quarter_turns) % 2 == 0 else (e.b, e.a)
    hx, hy = round(half_x), round(half_y)
    return e.cx - hx, e.cy - hy, e.cx + hx, e.cy + hy


def from_pillow(box: PillowBox) -> Ellipse:
    """A box of odd width and height has a centre pixel; an even side puts the centre between
    two pixels, which Ovantra rounds to a pixel."""
    x0, y0, x1, y1 = box
    return Ellipse(round((x0 + x1) / 2), round((y0 + y1) / 2), (x1 - x0) / 2, (y1 - y0) / 2, 0.0)


# Drawing, one ellipse on its own zeroed image. --------------------------------------------------


def canvas(e: Ellipse) -> tuple[int, int]:
    """(height, width) of an image that holds the ellipse with a margin, centred on it."""
    side = 2 * (math.ceil(max(e.a, e.b)) + 4) + 1
    return side, side


def centred(e: Ellipse) -> Ellipse:
    side = canvas(e)[0]
    return replace(e, cx=side // 2, cy=side // 2)


Draw = Callable[[Ellipse], Mask]


def ovantra_fill(e: Ellipse) -> Mask:
    image = np.zeros(canvas(e), np.uint8)
    ovantra.fill(image, e.cx, e.cy, e.a, e.b, e.angle, 1)
    return image > 0


def ovantra_outline(e: Ellipse) -> Mask:
    image = np.zeros(canvas(e), np.uint8)
    ovantra.outline(image, e.cx, e.cy, e.a, e.b, e.angle, 1)
    return image > 0


def opencv(thickness: int, convert: Callable[[Ellipse], OpenCVBox] = to_opencv) -> Draw:
    def draw(e: Ellipse) -> Mask:
        image = np.zeros(canvas(e), np.uint8)
        cv2.ellipse(image, convert(e), 1, thickness, cv2.LINE_8)
        return image > 0

    return draw


def opencv_integer_form(e: Ellipse, thickness: int) -> Mask:
    """The other signature: centre and semi-axes as integers, angle in degrees clockwise."""
    image = np.zeros(canvas(e), np.uint8)
    cv2.ellipse(image, (e.cx, e.cy), (round(e.a), round(e.b)), -math.degrees(e.angle), 0, 360, 1,
                thickness, cv2.LINE_8)
    return image > 0


def skimage_fill(convert: Callable[[Ellipse], SkimageEllipse] = to_skimage) -> Draw:
    def draw(e: Ellipse) -> Mask:
        mask = np.zeros(canvas(e), bool)
        r, c, r_radius, c_radius, rotation = convert(e)
        rr, cc = skimage.draw.ellipse(r, c, r_radius, c_radius, shape=mask.shape,
                                      rotation=rotation)
        mask[rr, cc] = True
        return mask

    return draw


def skimage_outline(
    convert: Callable[[Ellipse], tuple[int, int, int, int, float]] = to_skimage_perimeter,
) -> Draw:
    def draw(e: Ellipse) -> Mask:
        mask = np.zeros(canvas(e), bool)
        r, c, r_radius, c_radius, orientation = convert(e)
        rr, cc = skimage.draw.ellipse_perimeter(r, c, r_radius, c_radius,
                                                orientation=orientation, shape=mask.shape)
        mask[rr, cc] = True
        return mask

    return draw


def pillow(filled: bool, convert: Callable[[Ellipse], PillowBox] = to_pillow) -> Draw:
    def draw(e: Ellipse) -> Mask:
        height, width = canvas(e)
        image = Image.new("L", (width, height), 0)
        if filled:
            ImageDraw.Draw(image).ellipse(convert(e), fill=1)
        else:
            ImageDraw.Draw(image).ellipse(convert(e), outline=1, width=1)
        return np.asarray(image) > 0

    return draw


# Comparing. ---------------------------------------------------------------------------------


@dataclass
class Agreement:
    both: int = 0
    either: int = 0
    ours_only: int = 0
    theirs_only: int = 0
    near: int = 0  # outline pixels with a pixel of the other outline within 1 px
    drawn: int = 0  # outline pixels of both drawings
    identical: int = 0
    count: int = 0

    def add(self, ours: Mask, theirs: Mask) -> None:
        self.both += int(np.count_nonzero(ours & theirs))
        self.either += int(np.count_nonzero(ours | theirs))
        self.ours_only += int(np.count_nonzero(ours & ~theirs))
        self.theirs_only += int(np.count_nonzero(theirs & ~ours))
        square = np.ones((3, 3), bool)
        self.near += int(np.count_nonzero(ours & ndimage.binary_dilation(theirs, square)))
        self.near += int(np.count_nonzero(theirs & ndimage.binary_dilation(ours, square)))
        self.drawn += int(np.count_nonzero(ours)) + int(np.count_nonzero(theirs))
        self.identical += bool(np.array_equal(ours, theirs))
        self.count += 1

    @property
    def iou(self) -> float:
        return self.both / self.either if self.either else 1.0

    @property
    def within_one(self) -> float:
        return self.near / self.drawn if self.drawn else 1.0


def compare(ours: Draw, theirs: Draw, ellipses: Iterable[Ellipse]) -> Agreement:
    agreement = Agreement()
    for e in ellipses:
        agreement.add(ours(e), theirs(e))
    return agreement


# The ellipses. ------------------------------------------------------------------------------


def rotated_set(count: int, seed: int) -> list[Ellipse]:
    """Whole semi-axes, which every peer takes: a from 3 to 200 (log-uniform), b from 1 to a,
    any angle."""
    rng = np.random.default_rng(seed)
    out = []
    for _ in range(count):
        a = int(round(math.exp(rng.uniform(math.log(3), math.log(200)))))
        b = int(rng.integers(1, a + 1))
        out.append(centred(Ellipse(0, 0, a, b, float(rng.uniform(0.0, math.pi)))))
    return out


def whole_degrees(ellipses: list[Ellipse]) -> list[Ellipse]:
    return [replace(e, angle=math.radians(round(math.degrees(e.angle)))) for e in ellipses]


def axis_aligned(ellipses: list[Ellipse]) -> list[Ellipse]:
    return [replace(e, angle=0.0 if i % 2 == 0 else math.pi / 2) for i, e in enumerate(ellipses)]


# The report. --------------------------------------------------------------------------------


def best_of(ours: Draw, candidates: dict[str, Draw], ellipses: list[Ellipse]) -> str:
    scores = {name: compare(ours, draw, ellipses).iou for name, draw in candidates.items()}
    ranked = sorted(scores, key=lambda name: -scores[name])
    return "; ".join(f"{name} {scores[name]:.4f}" for name in ranked)


def check_conventions(ellipses: list[Ellipse]) -> None:
    print("Conventions, fill IoU of each candidate (best first):")

    # Swapping the axes and turning them a quarter turn is the same ellipse; swapping alone is
    # the mistake to rule out.
    def cv_box(sign: float, swap: bool, shift: float, grow: float) -> Draw:
        def convert(e: Ellipse) -> OpenCVBox:
            (x, y), (w, h), degrees = to_opencv(e)
            if swap:
                w, h = h, w
            return (x + shift, y + shift), (w + 2 * grow, h + 2 * grow), sign * degrees

        return opencv(-1, convert)

    print("  cv2.ellipse:        " + best_of(ovantra_fill, {
        "as documented": cv_box(1, False, 0, 0),
        "angle not negated": cv_box(-1, False, 0, 0),
        "axes swapped": cv_box(1, True, 0, 0),
        "centre + 0.5": cv_box(1, False, 0.5, 0),
        "semi-axes + 0.5": cv_box(1, False, 0, 0.5),
        "semi-axes - 0.5": cv_box(1, False, 0, -0.5),
    }, ellipses))

    def sk(sign: float, swap: bool, shift: float, grow: float) -> Draw:
        def convert(e: Ellipse) -> SkimageEllipse:
            r, c, rr, cr, rotation = to_skimage(e)
            if swap:
                rr, cr = cr, rr
            return r + shift, c + shift, rr + grow, cr + grow, sign * rotation

        return skimage_fill(convert)

    print("  skimage ellipse:    " + best_of(ovantra_fill, {
        "as documented": sk(1, False, 0, 0),
        "rotation negated": sk(-1, False, 0, 0),
        "radii swapped": sk(1, True, 0, 0),
        "centre + 0.5": sk(1, False, 0.5, 0),
        "radii + 0.5": sk(1, False, 0, 0.5),
        "radii - 0.5": sk(1, False, 0, -0.5),
    }, ellipses))

    def perimeter(sign: int, swap: bool) -> Draw:
        def convert(e: Ellipse) -> tuple[int, int, int, int, float]:
            r, c, rr, cr, orientation = to_skimage_perimeter(e)
            if swap:
                rr, cr = cr, rr
            return r, c, rr, cr, sign * orientation

        return skimage_outline(convert)

    print("  skimage perimeter:  " + best_of(ovantra_outline, {
        "as documented (outline IoU)": perimeter(1, False),
        "orientation not negated": perimeter(-1, False),
        "radii swapped": perimeter(1, True),
    }, ellipses))

    aligned = axis_aligned(ellipses)

    def box(low: int, high: int, swap: bool) -> Draw:
        def convert(e: Ellipse) -> PillowBox:
            x0, y0, x1, y1 = to_pillow(replace(e, a=e.b, b=e.a) if swap else e)
            return x0 + low, y0 + low, x1 + high, y1 + high

        return pillow(True, convert)

    print("  Pillow ellipse:     " + best_of(ovantra_fill, {
        "as documented": box(0, 0, False),
        "axes swapped": box(0, 0, True),
        "x1, y1 one less": box(0, -1, False),
        "box one larger": box(-1, 1, False),
        "box one smaller": box(1, -1, False),
    }, aligned))


def same(e: Ellipse, f: Ellipse) -> bool:
    return (e.cx, e.cy, e.a, e.b) == (f.cx, f.cy, f.a, f.b) and math.isclose(
        e.angle, f.angle, rel_tol=1e-12, abs_tol=1e-12)


def check_round_trips(ellipses: list[Ellipse]) -> None:
    """Each conversion there and back gives the ellipse again."""
    for e in ellipses:
        assert same(from_opencv(to_opencv(e)), e)
        assert same(from_skimage(*to_skimage(e)), e)
        assert same(from_skimage_perimeter(*to_skimage_perimeter(e)), e)
    for e in axis_aligned(ellipses):
        back = from_pillow(to_pillow(e))
        assert ovantra_fill(back).tolist() == ovantra_fill(e).tolist()


def report(count: int) -> None:
    rotated = rotated_set(count, seed=11)
    degrees = whole_degrees(rotated)
    aligned = axis_aligned(rotated)
    check_round_trips(rotated)

    print(f"OpenCV {cv2.__version__}, scikit-image {skimage.__version__}, "
          f"Pillow {PIL.__version__}; {count} ellipses, a 3 ... 200, b 1 ... a, whole semi-axes\n")
    check_conventions(rotated)

    rounds = sum(np.array_equal(opencv(-1)(e), opencv(-1)(replace(e, angle=d.angle)))
                 for e, d in zip(rotated, degrees))
    same_form = sum(np.array_equal(opencv(1)(e), opencv_integer_form(e, 1)) for e in rotated)
    print(f"\ncv2.ellipse draws as at the angle rounded to whole degrees: {rounds} / {count}")
    print(f"cv2.ellipse, integer form and RotatedRect form identical: {same_form} / {count}")

    rows: list[tuple[str, str, Draw, Draw | None, list[Ellipse]]] = [
        ("OpenCV `cv2.ellipse`", "any angle", opencv(-1), opencv(1), rotated),
        ("OpenCV `cv2.ellipse`", "whole degrees", opencv(-1), opencv(1), degrees),
        ("OpenCV `cv2.ellipse`", "axis-aligned", opencv(-1), opencv(1), aligned),
        ("scikit-image `ellipse` · `ellipse_perimeter`", "any angle", skimage_fill(),
         skimage_outline(), rotated),
        ("scikit-image `ellipse` · `ellipse_perimeter`", "axis-aligned", skimage_fill(),
         skimage_outline(), aligned),
        ("scikit-image `ellipse` with radii b + 0.5, a + 0.5", "any angle",
         skimage_fill(lambda e: to_skimage(replace(e, a=e.a + 0.5, b=e.b + 0.5))), None, rotated),
        ("Pillow `ImageDraw.ellipse`", "axis-aligned", pillow(True), pillow(False), aligned),
    ]
    print("\n| peer | ellipses | fill IoU | fill: only ours · only theirs | fills identical "
          "| outline IoU | outline within 1 px | outlines identical |")
    print("|---|---|---|---|---|---|---|---|")
    for name, kind, fill, line, ellipses in rows:
        filled = compare(ovantra_fill, fill, ellipses)
        fill_cells = (f"{filled.iou:.3f} | {100 * filled.ours_only / filled.either:.1f} % · "
                      f"{100 * filled.theirs_only / filled.either:.1f} % | "
                      f"{filled.identical} / {filled.count}")
        line_cells = "– | – | –"
        if line is not None:
            lined = compare(ovantra_outline, line, ellipses)
            line_cells = (f"{lined.iou:.3f} | {100 * lined.within_one:.1f} % | "
                          f"{lined.identical} / {lined.count}")
        print(f"| {name} | {kind} | {fill_cells} | {line_cells} |")

    # Ovantra's fill reaches its outline: every fill row runs from the outline's leftmost pixel
    # to its rightmost. Only the end rows of some steep ellipses hold outline pixels alone.
    outside = sum(int(np.count_nonzero(ovantra_outline(e) & ~ovantra_fill(e))) for e in rotated)
    outline_pixels = sum(int(np.count_nonzero(ovantra_outline(e))) for e in rotated)
    print(f"\nOvantra's outline pixels outside its own fill: {outside} / {outline_pixels}")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--count", type=int, default=400, help="ellipses per set (default 400)")
    report(parser.parse_args().count)


if __name__ == "__main__":
    main()
