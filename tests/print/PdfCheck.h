// The PDF harness of the page tests: print a page through the real surface
// into a temporary PDF, read it back with pdftotext -bbox-layout (poppler)
// and check page count, sheet size and orientation, where phrases lie, and
// that no two words overlap and every word lies inside the printable area.
//
//     auto doc = pdfcheck::stampa("scheda", [&](soffil::Superficie& s) { stampa_scheda(s, dati, campi); });
//     ASSERT_TRUE(doc.ok()) << doc.errore;
//     EXPECT_EQ(doc.pagine.size(), 1u);
//     EXPECT_TRUE(doc.pagine[0].orizzontale());
//     auto r = doc.frase(0, "OUT OF LIMITS");      // mm in the page's coordinates
//     EXPECT_NEAR(r->left(), 12.0, 0.7);
//     EXPECT_TRUE(pdfcheck::parole_in_ordine(doc));
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRectF>
#include <QStringList>
#include <QXmlStreamReader>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "SuperficieStampante.h"

namespace pdfcheck {

constexpr double kMmPerPunto = 25.4 / 72.0;

struct Parola {
    QString testo;
    QRectF mm;  // from the printable area's top-left corner, as the surface measures
};

struct Pagina {
    QSizeF foglio;  // the sheet, mm
    QRectF area;    // the printable area on the sheet, mm
    std::vector<Parola> parole;
    bool girata = false;  // laid turned onto the sheet (read with raddrizza)
    bool orizzontale() const { return foglio.width() > foglio.height(); }
};

struct Documento {
    QString file;
    QString errore;  // the surface's failure or the reader's
    std::vector<Pagina> pagine;
    bool ok() const { return errore.isEmpty(); }

    // The box of the first place where the words of frase follow each other on
    // page (from 0), in the surface's coordinates; nullopt when absent.
    std::optional<QRectF> frase(std::size_t pagina, const QString& frase) const {
        if (pagina >= pagine.size()) return std::nullopt;
        const QStringList cercate = frase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const auto& parole = pagine[pagina].parole;
        if (cercate.isEmpty()) return std::nullopt;
        for (std::size_t i = 0; i + cercate.size() <= parole.size(); ++i) {
            QRectF box;
            bool uguali = true;
            for (qsizetype j = 0; j < cercate.size() && uguali; ++j) {
                uguali = parole[i + j].testo == cercate[j];
                box = box.isNull() ? parole[i + j].mm : box.united(parole[i + j].mm);
            }
            if (uguali) return box;
        }
        return std::nullopt;
    }
    // Every word of every page, in reading order.
    QStringList testi() const {
        QStringList r;
        for (const Pagina& p : pagine)
            for (const Parola& w : p.parole) r.append(w.testo);
        return r;
    }
};

// A path for name.pdf in the tests' temporary folder.
inline QString pdf_temporaneo(const QString& nome) {
    const QString cartella = QStringLiteral(SOFFIL_TEST_TMP) + QStringLiteral("/print");
    QDir().mkpath(cartella);
    const QString file = cartella + QLatin1Char('/') + nome + QStringLiteral(".pdf");
    QFile::remove(file);
    return file;
}

// The margins of the harness's printer, in points (a PDF keeps whole points)
// and in millimetres: the printable area's edges on the sheet.
inline QMarginsF margini_punti() { return QMarginsF(28, 28, 28, 28); }
inline QMarginsF margini() { return margini_punti() * kMmPerPunto; }

// A PDF printer on A4 (or another sheet) writing file.
inline std::unique_ptr<QPrinter> stampante_pdf(const QString& file,
                                               QPageSize foglio = QPageSize(QPageSize::A4)) {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(file);
    p->setPageSize(foglio);
    p->setPageMargins(margini_punti(), QPageLayout::Point);
    return p;
}

namespace dettaglio {

// Does the text of the page run upwards (a landscape page turned onto a
// portrait sheet, as a printer lays it)? Judged by its lines of several words.
inline bool girata(const std::vector<std::vector<QRectF>>& righe) {
    int su = 0, attraverso = 0;
    for (const auto& r : righe) {
        if (r.size() < 2) continue;
        const QPointF d = r.back().center() - r.front().center();
        if (std::abs(d.y()) > std::abs(d.x()) && d.y() < 0)
            ++su;
        else
            ++attraverso;
    }
    return su > attraverso;
}

}  // namespace dettaglio

// Reads file back; words in the printable-area coordinates of a printer
// with margini m (mm). With raddrizza, a page whose text runs upwards (a
// landscape page turned onto a portrait sheet by the print system) is read
// turned back: its sheet and words as the page was laid out, and girata set.
inline Documento leggi_pdf(const QString& file, const QMarginsF& m = margini(), bool raddrizza = false) {
    Documento d;
    d.file = file;
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), file, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0) {
        d.errore = QStringLiteral("pdftotext failed on %1: %2").arg(file, QString::fromLocal8Bit(pdftotext.readAllStandardError()));
        return d;
    }
    QXmlStreamReader xml(pdftotext.readAllStandardOutput());
    auto numero = [&](const char* nome) { return xml.attributes().value(QLatin1String(nome)).toDouble(); };
    // Word boxes in points on the sheet, by page and line.
    std::vector<std::vector<std::vector<QRectF>>> righe;
    std::vector<std::vector<QString>> testi;
    std::vector<QSizeF> fogli;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("page")) {
            fogli.push_back(QSizeF(numero("width"), numero("height")));
            righe.emplace_back();
            testi.emplace_back();
        } else if (xml.name() == QLatin1String("line") && !righe.empty()) {
            righe.back().emplace_back();
        } else if (xml.name() == QLatin1String("word") && !righe.empty() && !righe.back().empty()) {
            righe.back().back().push_back(
                QRectF(QPointF(numero("xMin"), numero("yMin")), QPointF(numero("xMax"), numero("yMax"))));
            testi.back().push_back(xml.readElementText());
        }
    }
    if (xml.hasError()) d.errore = QStringLiteral("unreadable pdftotext output: ") + xml.errorString();
    for (std::size_t n = 0; n < fogli.size(); ++n) {
        Pagina p;
        QSizeF foglio = fogli[n];
        p.girata = raddrizza && dettaglio::girata(righe[n]);
        // Turned back: the sheet's top edge becomes the page's left one.
        const auto raddrizzata = [&](const QRectF& r) {
            return p.girata ? QRectF(QPointF(fogli[n].height() - r.bottom(), r.left()),
                                     QPointF(fogli[n].height() - r.top(), r.right()))
                            : r;
        };
        if (p.girata) foglio.transpose();
        p.foglio = foglio * kMmPerPunto;
        p.area = QRectF(QPointF(0, 0), p.foglio).marginsRemoved(m).translated(-m.left(), -m.top());
        std::size_t k = 0;
        for (const auto& riga : righe[n]) {
            for (const QRectF& r : riga) {
                const QRectF pt = raddrizzata(r);
                Parola w;
                w.mm = QRectF(pt.topLeft() * kMmPerPunto, pt.size() * kMmPerPunto).translated(-m.left(), -m.top());
                w.testo = testi[n][k++];
                p.parole.push_back(w);
            }
        }
        d.pagine.push_back(p);
    }
    return d;
}

// Prints pagina through the real surface into <tmp>/print/<nome>.pdf, ends
// the document and reads it back.
inline Documento stampa(const QString& nome, const std::function<void(soffil::Superficie&)>& pagina,
                        QPageSize foglio = QPageSize(QPageSize::A4)) {
    const QString file = pdf_temporaneo(nome);
    QString errore;
    {
        auto p = stampante_pdf(file, foglio);
        soffil::SuperficieStampante s(*p);
        pagina(s);
        if (!s.fine()) errore = s.errore();
    }
    if (!errore.isEmpty()) {
        Documento d;
        d.file = file;
        d.errore = errore;
        return d;
    }
    return leggi_pdf(file);
}

// No two words overlap by more than tolleranza (mm) in both directions, and
// every word lies inside its page's printable area (within tolleranza).
inline ::testing::AssertionResult parole_in_ordine(const Documento& d, double tolleranza = 0.05) {
    if (!d.ok()) return ::testing::AssertionFailure() << d.errore.toStdString();
    for (std::size_t n = 0; n < d.pagine.size(); ++n) {
        const Pagina& p = d.pagine[n];
        const QRectF area = p.area.adjusted(-tolleranza, -tolleranza, tolleranza, tolleranza);
        for (std::size_t i = 0; i < p.parole.size(); ++i) {
            const Parola& a = p.parole[i];
            if (!area.contains(a.mm))
                return ::testing::AssertionFailure()
                       << "page " << n + 1 << ": \"" << a.testo.toStdString() << "\" at (" << a.mm.left() << ", "
                       << a.mm.top() << ")-(" << a.mm.right() << ", " << a.mm.bottom()
                       << ") leaves the printable area " << p.area.width() << " x " << p.area.height();
            for (std::size_t j = i + 1; j < p.parole.size(); ++j) {
                const QRectF comune = a.mm.intersected(p.parole[j].mm);
                if (comune.width() > tolleranza && comune.height() > tolleranza)
                    return ::testing::AssertionFailure()
                           << "page " << n + 1 << ": \"" << a.testo.toStdString() << "\" at (" << a.mm.left() << ", "
                           << a.mm.top() << ") overlaps \"" << p.parole[j].testo.toStdString() << "\" at ("
                           << p.parole[j].mm.left() << ", " << p.parole[j].mm.top() << ")";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace pdfcheck
