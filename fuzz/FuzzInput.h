// Shared by the fuzz targets of the program's own code: the input taken
// apart field by field (a byte, a number, a text of a bounded length), and a
// Qt application for the targets that measure fonts or make widgets.
#pragma once

#include <QString>
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#else
#include <QGuiApplication>
#endif
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzz {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ >= size_; }
    size_t left() const { return size_ - pos_; }

    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    bool flag() { return byte() & 1; }
    // A whole number from lo to hi.
    int between(int lo, int hi) { return lo + static_cast<int>(word() % static_cast<uint32_t>(hi - lo + 1)); }
    uint32_t word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        return v;
    }
    // Any float, NaN and infinities included.
    float anyFloat() {
        const uint32_t v = word();
        float f;
        std::memcpy(&f, &v, sizeof f);
        return f;
    }
    // A float mostly in lo..hi, now and then one of the awkward values.
    float value(float lo, float hi) {
        const uint8_t kind = byte();
        if (kind < 8) {
            const float odd[] = {0.0f, -0.0f, NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 1e-30f};
            return odd[kind];
        }
        return lo + (hi - lo) * static_cast<float>(word() % 1000001u) / 1000000.0f;
    }
    // Raw bytes, at most n.
    std::string bytes(size_t n) {
        n = std::min(n, left());
        std::string r(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return r;
    }
    // A text of at most n characters: Latin-1 bytes, where 0xFF stands for
    // a line break and 0xFE for a character outside Latin-1.
    QString text(size_t n) {
        const size_t len = std::min<size_t>(byte(), n);
        QString r;
        for (size_t i = 0; i < len && !empty(); ++i) {
            const uint8_t c = byte();
            if (c == 0xFF) r += QStringLiteral("\r\n");
            else if (c == 0xFE) r += QChar(0x05D0 + (byte() & 0x1F));
            else r += QChar(c);
        }
        return r;
    }
    // A longer text: its length in two bytes.
    QString longText(size_t n) {
        const size_t len = std::min<size_t>(static_cast<size_t>(byte()) << 8 | byte(), n);
        QString r;
        for (size_t i = 0; i < len && !empty(); ++i) {
            const uint8_t c = byte();
            r += c == 0xFF ? QChar('\n') : QChar(c);
        }
        return r;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The application of a GUI program (of a widgets program where the target
// links widgets), made once, offscreen.
inline void application(const char* name) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
#ifdef QT_WIDGETS_LIB
    static QApplication app(argc, argv);
#else
    static QGuiApplication app(argc, argv);
#endif
}

}  // namespace fuzz
