// Reading an input so that a failing read stops the run instead of passing for its end.
//
// A stream buffer reports a failing read by throwing: std::filebuf throws std::ios_base::failure,
// a std::system_error that carries the OS error, and DescriptorInput does the same. A stream
// buffer that returns fewer bytes, or end of file, on a failing read hides it; none is used for
// an input.
#pragma once

#include "input_error.h"

#include <cstddef>
#include <exception>
#include <iosfwd>
#include <string_view>

// Up to n bytes from in into data, through in.sgetn; fewer only at the end of the input. name is
// the input's, for the message (see InputLabel). When the stream buffer throws, throws
// ReadFailure(name, that exception) instead; InputError and std::bad_alloc pass as they are.
std::size_t ReadInput(std::streambuf& in, char* data, std::size_t n, std::string_view name);

// The InputError for a read of the input name that failed with failure: "LABEL: read error:
// REASON", REASON being the OS error's text for a std::system_error ("Input/output error") and
// what() for any other exception, escaped (EscapedText).
InputError ReadFailure(std::string_view name, const std::exception& failure);
