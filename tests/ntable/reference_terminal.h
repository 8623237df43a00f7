// A small terminal for the screen model's tests: it takes the bytes that the model sends and
// keeps the cells and the cursor as an ECMA-48 terminal with automatic wrap does, its "pending
// wrap" state included, so that a test can see where the model and a terminal part ways. It
// knows the sequences the model may send and records anything else as a fault: a raw control
// byte, an unknown sequence, a byte that is not UTF-8.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ntable_tests {

class reference_terminal {
public:
    reference_terminal(int columns, int rows) { resize(columns, rows); }

    // As a terminal does on a change of size: cells outside are lost, the cursor kept inside.
    void resize(int columns, int rows) {
        columns_ = columns;
        cells_.resize(static_cast<size_t>(rows));
        for (auto& row : cells_) row.resize(static_cast<size_t>(columns), " ");
        row_ = std::min(row_, rows);
        column_ = std::min(column_, columns);
        pending_wrap_ = false;
    }

    void take(const uint8_t* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i) take_byte(bytes[i]);
    }

    // Row `row` (from 1) with trailing blanks trimmed.
    std::string row_text(int row) const {
        std::string text;
        for (const auto& cell : cells_[static_cast<size_t>(row - 1)]) text += cell;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }

    int row() const { return row_; }
    int column() const { return column_; }
    bool pending_wrap() const { return pending_wrap_; }
    const std::vector<std::string>& faults() const { return faults_; }

private:
    void take_byte(uint8_t byte) {
        if (!sequence_.empty()) {
            sequence_ += static_cast<char>(byte);
            if (sequence_.size() == 2 && byte != '[') fault("ESC not followed by [");
            if (sequence_.size() > 2 && byte >= 0x40 && byte <= 0x7E) end_sequence();
            return;
        }
        if (utf8_needed_ != 0) {
            if ((byte & 0xC0) != 0x80) fault("broken UTF-8");
            glyph_ += static_cast<char>(byte);
            if (--utf8_needed_ == 0) put_glyph();
            return;
        }
        if (byte == 27) {
            sequence_ = "\x1b";
        } else if (byte == '\r') {
            column_ = 1;
            pending_wrap_ = false;
        } else if (byte == '\n') {
            line_feed();
        } else if (byte < 0x20 || byte == 0x7F) {
            fault("raw control byte " + std::to_string(byte));
        } else if (byte < 0x80) {
            glyph_ = std::string(1, static_cast<char>(byte));
            put_glyph();
        } else {
            glyph_ = std::string(1, static_cast<char>(byte));
            utf8_needed_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC2 ? 1 : 0;
            if (utf8_needed_ == 0) fault("byte " + std::to_string(byte) + " starts no UTF-8");
        }
    }

    void end_sequence() {
        std::string parameters = sequence_.substr(2, sequence_.size() - 3);
        char final_byte = sequence_.back();
        sequence_.clear();
        if (final_byte == 'm' && parameters == "0") return;
        if (final_byte == 'J' && parameters == "2") {
            for (auto& row : cells_) std::fill(row.begin(), row.end(), " ");
            return;
        }
        int row = 0, column = 0;
        if (final_byte == 'H' && sscanf(parameters.c_str(), "%d;%d", &row, &column) == 2) {
            row_ = std::clamp(row, 1, static_cast<int>(cells_.size()));
            column_ = std::clamp(column, 1, columns_);
            pending_wrap_ = false;
            return;
        }
        fault("unknown sequence ESC [" + parameters + final_byte);
    }

    void line_feed() {
        if (row_ < static_cast<int>(cells_.size())) {
            ++row_;
        } else {
            cells_.erase(cells_.begin());
            cells_.emplace_back(static_cast<size_t>(columns_), " ");
        }
    }

    // A glyph in the last column leaves the cursor there, and the next glyph wraps first.
    void put_glyph() {
        if (pending_wrap_) {
            column_ = 1;
            line_feed();
            pending_wrap_ = false;
        }
        cells_[static_cast<size_t>(row_ - 1)][static_cast<size_t>(column_ - 1)] = glyph_;
        if (column_ < columns_) {
            ++column_;
        } else {
            pending_wrap_ = true;
        }
    }

    void fault(const std::string& what) { faults_.push_back(what); }

    int columns_ = 0;
    int row_ = 1;
    int column_ = 1;
    bool pending_wrap_ = false;
    std::vector<std::vector<std::string>> cells_;
    std::string sequence_;
    std::string glyph_;
    int utf8_needed_ = 0;
    std::vector<std::string> faults_;
};

}  // namespace ntable_tests
