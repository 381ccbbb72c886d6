// Our enhanced-metafile reader and the bitmap reader fed raw bytes: a file
// either reads whole, every record decoding within its bytes, or is refused
// with a FormatError. A metafile that reads is also played into a new one,
// which must read back, and painted by the metafile player onto an image.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "EmfPlayer.h"
#include "platform/Bitmap.h"
#include "platform/emf/EmfReader.h"
#include "platform/emf/EmfWriter.h"

namespace emf = platform::emf;

namespace {

void decodeRecord(const emf::RecordView& r) {
    if (emf::isPoly(r.type)) emf::decodePoly(r);
    switch (r.type) {
        case emf::EMR_EXTTEXTOUTW:
            emf::decodeText(r);
            break;
        case emf::EMR_EXTCREATEFONTINDIRECTW:
            emf::decodeFont(r);
            break;
        case emf::EMR_SETWORLDTRANSFORM:
            emf::decodeXform(r);
            break;
        case emf::EMR_MODIFYWORLDTRANSFORM:
            emf::decodeXform(r);
            emf::decodeModifyMode(r);
            break;
        case emf::EMR_SETMAPMODE:
        case emf::EMR_SETBKMODE:
        case emf::EMR_SETGRAPHICSMODE:
        case emf::EMR_SETTEXTALIGN:
        case emf::EMR_SELECTOBJECT:
        case emf::EMR_DELETEOBJECT:
        case emf::EMR_RESTOREDC:
            emf::decodeValue(r);
            break;
        default:
            break;
    }
}

}  // namespace

// Fontconfig keeps the patterns of every face asked for (metafiles name any
// face) in caches that live until the process ends: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// The player measures fonts, which needs the application of a GUI program.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz_emf_reader";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    // The font database and its caches are made once here, not inside a run
    // where they would count as that input's leak.
    QImage image(64, 64, QImage::Format_RGB32);
    QPainter painter(&image);
    for (const char* face : {"Arial", "Times New Roman", "MS Sans Serif", "Courier New"}) {
        QFont font{QString::fromLatin1(face)};
        font.setPixelSize(229);
        painter.setFont(font);
        painter.drawText(QPointF(0, 40), QStringLiteral("Ag"));
        QPainterPath path;
        path.addText(QPointF(0, 40), font, QStringLiteral("Ag"));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    try {
        const emf::Metafile m = emf::Metafile::parse(bytes);
        double left = 0, top = 0, right = 0, bottom = 0;
        m.frameInDeviceUnits(left, top, right, bottom);
        for (std::size_t i = 0; i < m.recordCount(); ++i) {
            try {
                decodeRecord(m.record(i));
            } catch (const platform::FormatError&) {
                // A record too short for what it declares.
            }
        }
        // Painted as the drawing windows and pages paint it.
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            charts::disegna_emf(painter, m, QRectF(0, 0, 160, 120));
        }
        // Played into another metafile as the drawing export plays a template.
        emf::Writer w;
        bool played = true;
        try {
            w.play(m, m.header().bounds);
        } catch (const platform::FormatError&) {
            played = false;
        }
        if (played) {
            try {
                emf::Metafile::parse(w.finish());
            } catch (const platform::FormatError&) {
                __builtin_trap();  // our writer made a file our reader refuses
            }
        }
    } catch (const platform::FormatError&) {
    }
    try {
        const platform::Bitmap b = platform::readBmp(bytes);
        if (b.pixels.size() != static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height))
            __builtin_trap();  // the pixels must cover the size it reports
    } catch (const platform::FormatError&) {
    }
    return 0;
}
