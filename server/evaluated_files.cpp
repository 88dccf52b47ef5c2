#include "server/evaluated_files.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "endf/endf_reader.h"
#include "server/calculation_query.h"

namespace fission {

namespace {

constexpr std::size_t Files_Kept = 8;

bool Is_Listed(const std::filesystem::directory_entry& entry) {
    std::error_code error;
    const std::string name = entry.path().filename().string();
    return entry.is_regular_file(error) && name.size() > 5 && name.front() != '.' &&
           name.compare(name.size() - 5, 5, ".endf") == 0;
}

}  // namespace

Evaluated_Library::Evaluated_Library(std::filesystem::path folder) : folder_(std::move(folder)), read_(Files_Kept) {}

std::vector<std::string> Evaluated_Library::Names() const {
    std::vector<std::string> names;
    if (folder_.empty()) return names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error))
        if (Is_Listed(*it)) names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::shared_ptr<const Fission_Yield_Material> Evaluated_Library::Material(std::string_view name) const {
    const std::vector<std::string> names = Names();
    if (std::find(names.begin(), names.end(), name) == names.end())
        throw Parameter_Error("file", "no evaluated file " + Quoted(name) + " is offered" +
                                          (names.empty() ? std::string(" (none are)") : ""));
    const std::string key(name);
    const std::filesystem::path path = folder_ / key;
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(path, error);
    const auto size = std::filesystem::file_size(path, error);
    if (error) throw Input_Error("the evaluated file " + Quoted(name) + " cannot be read: " + error.message());
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (const Read_File* kept = read_.Find(key); kept && kept->modified == modified && kept->size == size)
            return kept->material;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Input_Error("the evaluated file " + Quoted(name) + " cannot be opened");
    auto material = std::make_shared<const Fission_Yield_Material>(Read_Endf6(in, key));
    std::lock_guard<std::mutex> lock(mutex_);
    read_.Insert(key, {modified, size, material});
    return material;
}

}  // namespace fission
