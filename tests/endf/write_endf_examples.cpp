// Writes the example tapes into a folder, for the layout checker:
// worked_example.endf, three_energies.endf (MT454 and MT459, ternary
// particles, description) and spontaneous.endf.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "endf/endf_writer.h"
#include "endf_examples.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_endf_examples FOLDER\n");
        return 2;
    }
    try {
        const std::filesystem::path folder(argv[1]);
        std::filesystem::create_directories(folder);
        const std::pair<const char*, fission::Fission_Yield_Material> tapes[] = {
            {"worked_example.endf", fission::Worked_Example()},
            {"three_energies.endf", fission::Full_Example()},
            {"spontaneous.endf", fission::Spontaneous_Example()}};
        for (const auto& [name, material] : tapes) {
            std::ofstream out(folder / name, std::ios::binary);
            out << fission::Write_Endf6(material);
            if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + name);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "write_endf_examples: %s\n", error.what());
        return 1;
    }
    return 0;
}
