"""draw_list draws what `ovantra-render draw` draws for the same list, pixel for pixel."""

from __future__ import annotations

import struct
import subprocess
from pathlib import Path
from typing import Any

import numpy as np
import numpy.typing as npt
from conftest import ListTable, centre_table, random_list

import ovantra


def read_bmp(path: Path) -> npt.NDArray[np.uint8]:
    """The palette indices of an 8-bit BMP, top row first."""
    data = path.read_bytes()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    assert struct.unpack_from("<H", data, 28)[0] == 8
    stride = (width + 3) & ~3
    rows = np.frombuffer(data, np.uint8, stride * abs(height), offset).reshape(abs(height), stride)
    pixels: npt.NDArray[np.uint8] = rows[:, :width]
    return pixels[::-1] if height > 0 else pixels


def write_csv(path: Path, table: ListTable) -> None:
    names = list(table)
    lines = [",".join(names)]
    for i in range(len(table["cx"])):
        cells = []
        for name in names:
            value = float(table[name][i])
            if name in ("fill", "outline", "xor", "or"):
                cells.append("" if np.isnan(value) or value < 0 else str(int(value)))
            elif name == "width":
                cells.append("" if np.isnan(value) else repr(value))
            else:
                cells.append(repr(value))
        lines.append(",".join(cells))
    path.write_text("\n".join(lines) + "\n")


def render(
    program: Path, tmp_path: Path, table: ListTable, shape: tuple[int, int], background: int,
    rule: str = "trace",
) -> Any:
    csv, out = tmp_path / "list.csv", tmp_path / "out.bmp"
    write_csv(csv, table)
    subprocess.run(
        [str(program), "draw", "--size", str(shape[1]), str(shape[0]), "--background",
         str(background), "--ellipses", str(csv), "--out", str(out), "--quiet", "--rule", rule],
        check=True,
    )
    return read_bmp(out)


def test_mixed_list_as_the_command_line_draws_it(render_program: Path, tmp_path: Path, mixed_list: ListTable) -> None:
    image = np.full((191, 257), 17, np.uint8)
    ovantra.draw_list(image, mixed_list)
    np.testing.assert_array_equal(image, render(render_program, tmp_path, mixed_list, (191, 257), 17))


def test_demo_sized_list_with_each_kind_of_row(render_program: Path, tmp_path: Path) -> None:
    table = random_list(seed=77, count=600, width=640, height=480)
    kinds = np.arange(600) % 4  # fill only, outline only, xor only, all three
    table["fill"][kinds == 1] = -1
    table["fill"][kinds == 2] = -1
    table["outline"][(kinds == 0) | (kinds == 2)] = -1
    table["outline"][kinds == 1] = 200
    table["xor"][kinds == 2] = 0x55
    table["xor"][kinds == 3] = 0x0F
    table["fill"][kinds == 3] = 3
    table["outline"][kinds == 3] = 250
    table["xor"][(kinds == 0) | (kinds == 1)] = -1
    table["fill"][kinds == 0] = 90
    image = np.zeros((480, 640), np.uint8)
    ovantra.draw_list(image, table)
    np.testing.assert_array_equal(image, render(render_program, tmp_path, table, (480, 640), 0))


def test_centre_rule_list_as_the_command_line_draws_it(render_program: Path, tmp_path: Path) -> None:
    # Unrounded centres written with every digit, rings and boundaries, OR and XOR.
    table = centre_table(seed=78, count=300)
    image = np.full((83, 117), 5, np.uint8)
    ovantra.draw_list(image, table, rule="centres")
    np.testing.assert_array_equal(image, render(render_program, tmp_path, table, (83, 117), 5, "centres"))
