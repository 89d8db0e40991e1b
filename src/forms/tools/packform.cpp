// SPDX-License-Identifier: MIT
// Packs a form description when a program is built: reads it with the form model exactly as the
// program would at its start, from resources given by name, and writes the form packed. A fault
// in the description fails the build with the sentence the program would have shown.
//     nodnok_packform OUT CLASS DESCRIPTION NAME=FILE...
// e.g. nodnok_packform TFORM1.form TForm1 TFORM1 TFORM1=Unit1.ui ARROW=arrow.bmp
#include "forms/formmodel.h"
#include "forms/formpack.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "nodnok_packform: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
        return Fail("usage: nodnok_packform OUT CLASS DESCRIPTION NAME=FILE...");
    std::map<std::string, std::string, std::less<>> resources;
    for (int i = 4; i < argc; ++i) {
        const std::string_view entry = argv[i];
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return Fail("not NAME=FILE: " + std::string(entry));
        const std::string path(entry.substr(equals + 1));
        std::optional<std::string> bytes = ReadFile(path);
        if (!bytes)
            return Fail("cannot read " + path);
        resources[std::string(entry.substr(0, equals))] = std::move(*bytes);
    }
    std::string packed;
    try {
        packed = forms::model::Pack(
            forms::model::ReadDescription(argv[3], argv[2], [&](std::string_view name) -> std::optional<std::string> {
                const auto found = resources.find(name);
                if (found == resources.end())
                    return std::nullopt;
                return found->second;
            }));
    } catch (const forms::EReadError& error) {
        return Fail(error.Message());
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(packed.data(), static_cast<std::streamsize>(packed.size()));
    out.close();
    if (!out)
        return Fail("cannot write " + std::string(argv[1]));
    return 0;
}
