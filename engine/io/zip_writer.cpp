/*
 * Writes a ZIP archive in one pass: each entry's local header, name and content go straight to the
 * output, while its directory record gathers in a second buffer that is appended after them. crc32
 * supplies the checksum kept in both headers. The limits are checked before the first byte is
 * written, so entry sizes and offsets fit their 32-bit fields.
 */
#include "engine/io/zip_writer.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"

namespace olg {
namespace {

// Low byte first, as ZIP demands: 0x04034b50 through put32 comes out as 50 4b 03 04.
void put16(std::vector<std::uint8_t>& out, const unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, const std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

void put_text(std::vector<std::uint8_t>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// Years since 1980, month and day pack to 0x21; a fixed date makes equal input give equal bytes.
constexpr unsigned kDosDate1980 = (0 << 9) | (1 << 5) | 1;  // 1 January 1980

}  // namespace

std::uint32_t crc32(const std::span<const std::uint8_t> bytes) {
    // Each entry is the effect of shifting one byte value through eight bits, so the loop below
    // takes a byte per step. Built once, on the first call.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xff] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> make_stored_zip(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> directory;
    // Plain ZIP (no ZIP64): 16-bit counts and name lengths, 32-bit sizes and offsets.
    std::uint64_t total = 0;
    // 30 is the fixed local header size, and the 64-bit sum does not wrap at 4 GiB. ver.txt
    // holding 1.4.2 counts 30 + 7 + 5 = 42, which is also where the directory then starts.
    for (const auto& [name, content] : files) total += 30 + name.size() + content.size();
    if (files.size() > 0xffff || total > 0xffffffffu ||
        std::any_of(files.begin(), files.end(), [](const auto& f) { return f.first.empty() || f.first.size() > 0xffff; })) {
        log_error("zip: entries do not fit a plain ZIP archive");
        return out;
    }
    for (const auto& [name, content] : files) {
        // Taken before the header is written, since the directory must point at the header's first
        // byte.
        const auto offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc =
            crc32(std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
        const auto size = static_cast<std::uint32_t>(content.size());

        put32(out, 0x04034b50);  // local file header
        put16(out, 10);          // version needed
        put16(out, 0);           // flags
        put16(out, 0);           // method: stored
        put16(out, 0);           // time
        put16(out, kDosDate1980);
        put32(out, crc);
        // Compressed and uncompressed size, equal because entries are stored.
        put32(out, size);
        put32(out, size);
        put16(out, static_cast<unsigned>(name.size()));
        put16(out, 0);  // extra length
        put_text(out, name);
        put_text(out, content);

        put32(directory, 0x02014b50);  // central directory header
        put16(directory, 20);          // version made by
        put16(directory, 10);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, kDosDate1980);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, static_cast<unsigned>(name.size()));
        put16(directory, 0);  // extra length
        put16(directory, 0);  // comment length
        put16(directory, 0);  // disk number
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, offset);
        put_text(directory, name);
    }
    const auto directory_offset = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    put32(out, 0x06054b50);  // end of central directory
    put16(out, 0);
    put16(out, 0);
    // Entries on this disk, then in the whole archive: the same for a single-disk file.
    put16(out, static_cast<unsigned>(files.size()));
    put16(out, static_cast<unsigned>(files.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directory_offset);
    put16(out, 0);  // comment length
    return out;
}

}  // namespace olg
