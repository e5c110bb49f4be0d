// Palette files: 1024 bytes, 256 entries of red, green, blue and a spare byte, no header; the
// format the image component's LoadPalette reads.
#pragma once

#include "indexed_image.h"

#include <string>

// The file's 1024 bytes as they are. A file of any other size, or one that cannot be opened or
// read (ReadFailure's message), is an InputError naming it.
Palette ReadPaletteFile(const std::string& path);
