// Noise-archive records (.nse, .nsa) written byte by byte from the file
// layout, so readers are checked against the format, not against themselves.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace fixture {

struct NoiseShape {
    int rows;     // R
    int columns;  // C
    int recordLength;
    int blockLength;  // S
};
constexpr NoiseShape kNse{25, 30, 12041, 3004};
constexpr NoiseShape kNsa{13, 31, 6489, 1616};

// One block: its counts and T(i, j) (1-based) for the cells in use.
struct NoiseTable {
    std::int16_t rows = 0;
    std::int16_t columns = 0;
    std::function<float(int i, int j)> value;
};

struct NoiseRecord {
    std::string name;
    NoiseTable blocks[4];
};

// Name at 0 (25 characters); block b at 25 + S(b-1): rows, columns, then
// element (i, j) at 29 + S(b-1) + 4(i-1) + 4R(j-1).
inline std::vector<char> noiseRecordBytes(const NoiseShape& shape, const NoiseRecord& record) {
    std::vector<char> bytes(static_cast<std::size_t>(shape.recordLength), '\0');
    std::string name = record.name.substr(0, 25);
    name.resize(25, ' ');
    std::memcpy(bytes.data(), name.data(), 25);
    for (int b = 1; b <= 4; ++b) {
        const NoiseTable& t = record.blocks[b - 1];
        const std::size_t start = 25 + static_cast<std::size_t>(shape.blockLength) * static_cast<std::size_t>(b - 1);
        std::memcpy(&bytes[start], &t.rows, 2);
        std::memcpy(&bytes[start + 2], &t.columns, 2);
        if (!t.value) continue;
        for (int i = 1; i <= std::min<int>(t.rows, shape.rows); ++i)
            for (int j = 1; j <= std::min<int>(t.columns, shape.columns); ++j) {
                const float v = t.value(i, j);
                std::memcpy(&bytes[start + 4 + 4 * static_cast<std::size_t>(i - 1) +
                                   4 * static_cast<std::size_t>(shape.rows) * static_cast<std::size_t>(j - 1)],
                            &v, 4);
            }
    }
    return bytes;
}

inline std::vector<char> noiseArchiveBytes(const NoiseShape& shape, const std::vector<NoiseRecord>& records) {
    std::vector<char> all;
    for (const auto& r : records) {
        const auto b = noiseRecordBytes(shape, r);
        all.insert(all.end(), b.begin(), b.end());
    }
    return all;
}

}  // namespace fixture
