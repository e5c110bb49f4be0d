#include "list_loading.h"

#include "commands.h"
#include "progress.h"

#include "input/input_error.h"
#include "input/input_text.h"
#include "list/ellipse_list_reader.h"

#include <ovantra/ovantra.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>

namespace {

// The list's stream, its name in messages, and its size when known (for the percentage).
struct ListSource {
    std::ifstream file;
    std::istream* in = nullptr;
    std::string name;
    std::optional<std::uint64_t> size;
};

void OpenList(const DrawOptions& o, const RenderStreams& io, ListSource& list) {
    if (o.ellipses == StandardInputName) {
        list.name = StandardInputLabel;
        list.size = io.inSize;
        list.in = &io.in;
        return;
    }
    list.name = o.ellipses;
    const std::string label = InputLabel(o.ellipses);
    std::error_code error;
    const auto status = std::filesystem::status(o.ellipses, error);
    if (std::filesystem::is_directory(status))
        throw InputError(label + ": is a directory, not an ellipse list");
    list.file.open(o.ellipses, std::ios::binary);
    if (!list.file) throw InputError(label + ": cannot open: " + std::strerror(errno));
    if (std::filesystem::is_regular_file(status)) {
        const auto size = std::filesystem::file_size(o.ellipses, error);
        if (!error) list.size = size;
    }
    list.in = &list.file;
}

} // namespace

void ReadList(const DrawOptions& o, const RenderStreams& io,
              const std::function<void(const ListEllipse&)>& onLine,
              const std::function<void(std::uint64_t)>& onSize) {
    ListSource list;
    OpenList(o, io, list);
    if (list.size && onSize) onSize(*list.size);
    EllipseListReader reader(*list.in, list.name, o.degrees, MaxPixelValue(o.depth), o.rule);
    Progress progress(io.err, io.errIsTerminal && !o.quiet, std::string(ProgramName) + ": draw",
                      list.size);
    std::int64_t lines = 0;
    ListEllipse line;
    while (reader.Next(line)) {
        try {
            onLine(line);
        } catch (const ovantra::Error& e) {
            std::string message = reader.Where();
            message.append(": ").append(e.what());
            throw InputError(message);
        }
        progress.Update(++lines, reader.BytesRead());
    }
    progress.Finish(lines, reader.BytesRead());
}
