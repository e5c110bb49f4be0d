"""Builds and installs the Python module ovantra.

    /usr/bin/python3 -m venv --system-site-packages .venv
    .venv/bin/python -m pip install --no-build-isolation .

The extension is compiled through the project's CMake files (the library with its own flags,
then the pybind11 module on top), so it draws the same pixels as the library and the command
line. Needs cmake, a C++20 compiler, python3-dev, pybind11-dev and python3-numpy; nothing is
downloaded. CMAKE_BUILD_PARALLEL_LEVEL sets the number of compile jobs (default 2).

The source distribution (python3 setup.py sdist; MANIFEST.in) holds what this build reads and
nothing else: the top CMakeLists.txt, cmake/, core/ and tools/ (list, input, python), configured
with the command line, the demo, the benchmarks, the fuzz targets and the tests turned off.
"""

from __future__ import annotations

import os
import re
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def project_version() -> str:
    text = (ROOT / "CMakeLists.txt").read_text()
    match = re.search(r"project\(\s*Ovantra\s+VERSION\s+([0-9.]+)", text)
    if match is None:
        raise RuntimeError("no project version in CMakeLists.txt")
    return match.group(1)


class CMakeExtension(Extension):
    def __init__(self, name: str) -> None:
        super().__init__(name, sources=[])


class BuildThroughCMake(build_ext):
    def build_extension(self, ext: Extension) -> None:
        output = Path(self.get_ext_fullpath(ext.name)).resolve().parent
        build = Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake",
            "-S", str(ROOT),
            "-B", str(build),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DCMAKE_CXX_FLAGS_RELEASE=-O2",
            "-DCMAKE_POSITION_INDEPENDENT_CODE=ON",
            # The module alone: the other parts' folders are not read, and are not in the sdist.
            "-DOVANTRA_PYTHON=ON",
            "-DOVANTRA_CLI=OFF",
            "-DOVANTRA_WINDOW=OFF",
            "-DOVANTRA_BENCH=OFF",
            "-DOVANTRA_FUZZ=OFF",
            "-DOVANTRA_TESTS=OFF",
            "-DBUILD_TESTING=OFF",
            f"-DPython_EXECUTABLE={sys.executable}",
            f"-DOVANTRA_PYTHON_OUTPUT_DIR={output}",
        ]
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "2")
        subprocess.run(configure, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(
            ["cmake", "--build", str(build), "--target", "_ovantra", "-j", jobs], check=True
        )


setup(
    name="ovantra",
    version=project_version(),
    description="Exact rotated ellipses drawn in place on 8-bit numpy images",
    long_description=(ROOT / "README.md").read_text(encoding="utf-8"),
    long_description_content_type="text/markdown",
    license="MIT",
    license_files=["LICENSE"],
    classifiers=[
        "License :: OSI Approved :: MIT License",
        "Programming Language :: C++",
        "Programming Language :: Python :: 3",
        "Operating System :: POSIX :: Linux",
        "Topic :: Multimedia :: Graphics",
    ],
    package_dir={"": "tools/python"},
    packages=["ovantra"],
    package_data={"ovantra": ["py.typed", "_ovantra.pyi"]},
    ext_modules=[CMakeExtension("ovantra._ovantra")],
    cmdclass={"build_ext": BuildThroughCMake},
    python_requires=">=3.9",
    install_requires=["numpy"],
    extras_require={"dask": ["dask[array]", "distributed"]},
    zip_safe=False,
)
