#include "input_reading.h"

#include "input_text.h"

#include <new>
#include <streambuf>
#include <string>
#include <system_error>

InputError ReadFailure(std::string_view name, const std::exception& failure) {
    const auto* system = dynamic_cast<const std::system_error*>(&failure);
    // A system_error's what() has the thrower's own words in front ("basic_filebuf::xsgetn
    // error reading the file: ..."); its code says what the OS said, which is what the user needs.
    const std::string reason = system != nullptr ? system->code().message() : failure.what();
    return InputError(InputLabel(name) + ": read error: " + EscapedText(reason));
}

std::size_t ReadInput(std::streambuf& in, char* data, std::size_t n, std::string_view name) {
    try {
        const std::streamsize got = in.sgetn(data, static_cast<std::streamsize>(n));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    } catch (const InputError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        throw ReadFailure(name, e);
    }
}
