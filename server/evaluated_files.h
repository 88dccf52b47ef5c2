#pragma once
// The evaluated fission-yield files the server offers for comparison: the
// *.endf files of one folder, chosen by file name alone.  A name is
// accepted only when it is one of the folder's listed names, so that no
// request reaches another file, whatever it writes ("../x.endf", "/etc/x",
// "a/b.endf", "%2e%2e/x.endf": none of them is a listed name).
// Read files are kept (a few, least recently used first out) and read
// again when they change on disk.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "endf/fission_yield_data.h"
#include "server/lru_cache.h"

namespace fission {

class Evaluated_Library {
public:
    // An empty folder name: no files.
    explicit Evaluated_Library(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return folder_; }

    // The names of the folder's regular files ending in ".endf", sorted.
    std::vector<std::string> Names() const;

    // The material of the listed file of that name; Parameter_Error on
    // "file" for a name not listed, Input_Error when the file cannot be read.
    std::shared_ptr<const Fission_Yield_Material> Material(std::string_view name) const;

private:
    struct Read_File {
        std::filesystem::file_time_type modified;
        std::uintmax_t size;
        std::shared_ptr<const Fission_Yield_Material> material;
    };

    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    mutable Lru_Cache<Read_File> read_;
};

}  // namespace fission
