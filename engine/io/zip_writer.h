// Builds ZIP archives in memory with stored (uncompressed) entries, the smallest form PhysicsFS and
// every unzip tool read. The pack tool and the tests make content packs with it.
//
//   auto zip = olg::make_stored_zip({{"ver.txt", "1.4.2"}, {"ui/new.png", png_text}});
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace olg {

// The CRC-32 of ZIP and PNG (reflected polynomial 0xEDB88320).
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

// Entries as (path inside the archive, content), in the order given. Empty bytes (logged) when
// they do not fit a plain ZIP: over 65535 entries, 4 GiB in all, or an empty or over-long name.
std::vector<std::uint8_t> make_stored_zip(const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace olg
