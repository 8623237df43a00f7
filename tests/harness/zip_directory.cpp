#include "tests/harness/zip_directory.h"

namespace zip_directory {
namespace {

uint32_t little(const std::string& bytes, size_t at, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

constexpr uint32_t end_signature = 0x06054B50;
constexpr uint32_t entry_signature = 0x02014B50;
constexpr size_t end_record_size = 22;
constexpr size_t entry_record_size = 46;

}  // namespace

std::vector<entry> read_directory(const std::string& zip) {
    // The end record is the last 22 bytes when there is no archive comment, as zip -X writes it.
    if (zip.size() < end_record_size) return {};
    const size_t end = zip.size() - end_record_size;
    if (little(zip, end, 4) != end_signature) return {};
    const uint32_t count = little(zip, end + 10, 2);
    size_t at = little(zip, end + 16, 4);
    std::vector<entry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        if (at + entry_record_size > end || little(zip, at, 4) != entry_signature) return {};
        entry found;
        found.method = static_cast<uint16_t>(little(zip, at + 10, 2));
        found.dos_time = static_cast<uint16_t>(little(zip, at + 12, 2));
        found.dos_date = static_cast<uint16_t>(little(zip, at + 14, 2));
        found.crc32 = little(zip, at + 16, 4);
        found.size = little(zip, at + 24, 4);
        const uint32_t name_length = little(zip, at + 28, 2);
        found.extra_length = static_cast<uint16_t>(little(zip, at + 30, 2));
        const uint32_t comment_length = little(zip, at + 32, 2);
        found.name = zip.substr(at + entry_record_size, name_length);
        entries.push_back(found);
        at += entry_record_size + name_length + found.extra_length + comment_length;
    }
    return entries;
}

uint32_t crc32_of(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

}  // namespace zip_directory
