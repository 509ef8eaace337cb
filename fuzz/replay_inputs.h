// The inputs a regression test replays through a fuzz entry function: the target's seed
// corpus (fuzz/seeds/<target>) and the inputs it once failed on
// (tests/fixtures/fuzz/<target>).
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// `fixturesDir` is the tests' fixture folder (tests/fixtures). Sorted, regular files only.
inline std::vector<std::filesystem::path> FuzzReplayInputs(const std::string& fixturesDir,
                                                           const std::string& target)
{
    namespace fs = std::filesystem;
    const fs::path fixtures(fixturesDir);
    const fs::path folders[] = {fixtures / ".." / ".." / "fuzz" / "seeds" / target,
                                fixtures / "fuzz" / target};
    std::vector<fs::path> files;
    for (const fs::path& folder : folders) {
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error))
            if (it->is_regular_file()) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

inline std::vector<uint8_t> FuzzReadInput(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}
