// A zip file's central directory, read as the format lays it out: each entry's name, time, sizes,
// checksum, compression method and extra fields. Nothing is uncompressed.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace zip_directory {

struct entry {
    std::string name;
    uint16_t method = 0;    // 0 stored, 8 deflated
    uint16_t dos_time = 0;  // hours, minutes, seconds / 2
    uint16_t dos_date = 0;  // years since 1980, month, day
    uint32_t crc32 = 0;
    uint32_t size = 0;      // uncompressed
    uint16_t extra_length = 0;
};

// The entries in the directory's order; empty when the bytes hold no valid directory.
std::vector<entry> read_directory(const std::string& zip);

// The CRC-32 that zip records for a file's bytes.
uint32_t crc32_of(const std::string& bytes);

}  // namespace zip_directory
