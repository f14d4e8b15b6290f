#pragma once
// The fuzzed entry points, shared by the libFuzzer programs and the test that replays the kept cases.
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Bytes as a scene or template file, built into a world with every game component registered.
int SceneFile(const std::uint8_t* data, std::size_t size);
// Bytes as the assets folder's catalogue.json.
int CatalogueFile(const std::uint8_t* data, std::size_t size);
// Bytes as an input file.
int InputFile(const std::uint8_t* data, std::size_t size);

} // namespace fuzz
