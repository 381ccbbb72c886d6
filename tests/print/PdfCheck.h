// The PDF harness of the page tests: print a page through the real surface
// into a temporary PDF, read it back with pdftotext -bbox-layout (poppler)
// and check page count, sheet size and orientation, where phrases lie, and
// that no two words overlap and every word lies inside the printable area;
// with the page's rules read back too (pdftocairo -svg), that a value is
// printed whole inside the frame the rules around it make.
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
#include <QFileInfo>
#include <QLineF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStringList>
#include <QTransform>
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
    // The rules drawn on the page, across or down, at least 1 mm long, in
    // the words' coordinates (read with leggi_linee).
    std::vector<QLineF> linee;
    bool girata = false;  // laid turned onto the sheet (read with raddrizza)
    bool orizzontale() const { return foglio.width() > foglio.height(); }
};

struct Documento {
    QString file;
    QString errore;  // the surface's failure or the reader's
    QMarginsF margini;  // of the printable area on the sheet, mm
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
    d.margini = m;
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

namespace dettaglio {

// The transform of an SVG element's transform attribute (matrix, translate
// and scale, as pdftocairo writes them).
inline QTransform trasformazione(QStringView attributo) {
    QTransform t;
    static const QRegularExpression voce(QStringLiteral("(matrix|translate|scale)\\s*\\(([^)]*)\\)"));
    for (auto i = voce.globalMatch(attributo); i.hasNext();) {
        const QRegularExpressionMatch m = i.next();
        QList<double> n;
        for (const QString& x : m.captured(2).split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts))
            n.append(x.toDouble());
        QTransform u;
        if (m.captured(1) == QLatin1String("matrix") && n.size() == 6)
            u = QTransform(n[0], n[1], n[2], n[3], n[4], n[5]);
        else if (m.captured(1) == QLatin1String("translate") && !n.isEmpty())
            u = QTransform::fromTranslate(n[0], n.value(1));
        else if (m.captured(1) == QLatin1String("scale") && !n.isEmpty())
            u = QTransform::fromScale(n[0], n.size() > 1 ? n[1] : n[0]);
        t = u * t;
    }
    return t;
}

// The straight segments of an SVG path (M, L, H, V, Z; a curve ends its run).
inline std::vector<QLineF> segmenti(const QString& d) {
    std::vector<QLineF> r;
    static const QRegularExpression pezzo(QStringLiteral("([MLHVCZmlhvcz])|(-?[0-9.]+(?:e-?[0-9]+)?)"));
    QChar comando;
    QList<double> numeri;
    QPointF qui, inizio;
    const auto fai = [&](QChar c, const QList<double>& n) {
        if (c == QLatin1Char('M') && n.size() >= 2) {
            qui = inizio = QPointF(n[0], n[1]);
            for (qsizetype i = 2; i + 1 < n.size(); i += 2) {
                const QPointF p(n[i], n[i + 1]);
                r.emplace_back(qui, p);
                qui = p;
            }
        } else if (c == QLatin1Char('L')) {
            for (qsizetype i = 0; i + 1 < n.size(); i += 2) {
                const QPointF p(n[i], n[i + 1]);
                r.emplace_back(qui, p);
                qui = p;
            }
        } else if (c == QLatin1Char('H') && !n.isEmpty()) {
            const QPointF p(n.back(), qui.y());
            r.emplace_back(qui, p);
            qui = p;
        } else if (c == QLatin1Char('V') && !n.isEmpty()) {
            const QPointF p(qui.x(), n.back());
            r.emplace_back(qui, p);
            qui = p;
        } else if (c == QLatin1Char('C') && n.size() >= 6) {
            qui = QPointF(n[n.size() - 2], n.back());
        } else if (c == QLatin1Char('Z')) {
            r.emplace_back(qui, inizio);
            qui = inizio;
        }
    };
    for (auto i = pezzo.globalMatch(d); i.hasNext();) {
        const QRegularExpressionMatch m = i.next();
        if (m.capturedLength(1)) {
            if (!comando.isNull()) fai(comando, numeri);
            comando = m.captured(1).at(0).toUpper();
            numeri.clear();
        } else {
            numeri.append(m.captured(2).toDouble());
        }
    }
    if (!comando.isNull()) fai(comando, numeri);
    return r;
}

}  // namespace dettaglio

// Reads the rules of every page of d back (pdftocairo -svg): each straight
// piece of a drawn outline that runs across or down, at least 1 mm long, in
// the coordinates of d's words. A rule drawn as a thin filled shape (as Qt's
// PDF writer draws thin lines) gives its two long sides.
inline void leggi_linee(Documento& d) {
    if (!d.ok()) return;
    const QString svg = QFileInfo(d.file).absolutePath() + QLatin1Char('/') + QFileInfo(d.file).completeBaseName() +
                        QStringLiteral(".linee.svg");
    QProcess pdftocairo;
    pdftocairo.start(QStringLiteral("pdftocairo"), {QStringLiteral("-svg"), d.file, svg});
    if (!pdftocairo.waitForFinished(60000) || pdftocairo.exitCode() != 0) {
        d.errore = QStringLiteral("pdftocairo failed on %1: %2").arg(d.file, QString::fromLocal8Bit(pdftocairo.readAllStandardError()));
        return;
    }
    QFile f(svg);
    if (!f.open(QIODevice::ReadOnly)) {
        d.errore = QStringLiteral("cannot read ") + svg;
        return;
    }
    QXmlStreamReader xml(&f);
    std::vector<QTransform> pila{QTransform()};
    int in_defs = 0;
    std::size_t pagina = 0;
    bool pagine_separate = false;
    const auto attributo = [&](const char* nome) { return xml.attributes().value(QLatin1String(nome)); };
    while (!xml.atEnd()) {
        const auto tipo = xml.readNext();
        if (tipo == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("defs")) --in_defs;
            if (xml.name() == QLatin1String("page")) ++pagina;
            if (xml.name() == QLatin1String("g") || xml.name() == QLatin1String("svg")) pila.pop_back();
            continue;
        }
        if (tipo != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("defs")) ++in_defs;
        if (xml.name() == QLatin1String("pageSet")) pagine_separate = true;
        if (xml.name() == QLatin1String("g") || xml.name() == QLatin1String("svg"))
            pila.push_back(dettaglio::trasformazione(attributo("transform")) * pila.back());
        if (xml.name() != QLatin1String("path") || in_defs > 0) continue;
        const std::size_t n = pagine_separate ? pagina : 0;
        if (n >= d.pagine.size()) continue;
        Pagina& p = d.pagine[n];
        const QTransform t = dettaglio::trasformazione(attributo("transform")) * pila.back();
        // The sheet in points as pdftotext read it, for a page turned back.
        const QSizeF foglio = p.foglio / kMmPerPunto;
        for (const QLineF& l : dettaglio::segmenti(attributo("d").toString())) {
            QLineF pt = t.map(l);
            if (p.girata)
                pt = QLineF(QPointF(foglio.width() - pt.y1(), pt.x1()), QPointF(foglio.width() - pt.y2(), pt.x2()));
            const QLineF mm(pt.p1() * kMmPerPunto - QPointF(d.margini.left(), d.margini.top()),
                            pt.p2() * kMmPerPunto - QPointF(d.margini.left(), d.margini.top()));
            const bool dritta = std::abs(mm.dx()) < 0.01 || std::abs(mm.dy()) < 0.01;
            if (dritta && mm.length() >= 1.0) p.linee.push_back(mm);
        }
    }
    QFile::remove(svg);
    if (xml.hasError()) d.errore = QStringLiteral("unreadable pdftocairo output: ") + xml.errorString();
}

namespace dettaglio {

// Where r lies on page p, for a message.
inline std::string dove(const QString& testo, const QRectF& r, std::size_t pagina) {
    return "\"" + testo.left(40).toStdString() + "\" at (" + std::to_string(r.left()) + ", " + std::to_string(r.top()) +
           ")-(" + std::to_string(r.right()) + ", " + std::to_string(r.bottom()) + ") on page " +
           std::to_string(pagina + 1);
}

// r, the box of testo on page pagina, lies inside the printable area and no
// rule of the page runs through it.
inline ::testing::AssertionResult nel_riquadro(const Pagina& p, std::size_t pagina, const QString& testo,
                                                const QRectF& r, double tolleranza) {
    if (!p.area.adjusted(-tolleranza, -tolleranza, tolleranza, tolleranza).contains(r))
        return ::testing::AssertionFailure() << dove(testo, r, pagina) << " leaves the printable area "
                                             << p.area.width() << " x " << p.area.height();
    const QRectF dentro = r.adjusted(tolleranza, tolleranza, -tolleranza, -tolleranza);
    for (const QLineF& l : p.linee) {
        const double x0 = std::min(l.x1(), l.x2()), x1 = std::max(l.x1(), l.x2());
        const double y0 = std::min(l.y1(), l.y2()), y1 = std::max(l.y1(), l.y2());
        const bool giu = x1 - x0 < 0.01;
        if (giu && y0 < dentro.bottom() && y1 > dentro.top() && x0 > dentro.left() && x0 < dentro.right())
            return ::testing::AssertionFailure() << dove(testo, r, pagina) << ": the rule at x " << x0 << " from y "
                                                 << y0 << " to " << y1 << " runs through it";
        if (!giu && x0 < dentro.right() && x1 > dentro.left() && y0 > dentro.top() && y0 < dentro.bottom())
            return ::testing::AssertionFailure() << dove(testo, r, pagina) << ": the rule at y " << y0 << " from x "
                                                 << x0 << " to " << x1 << " runs through it";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace dettaglio

// valore printed whole on page pagina inside its frame: its words one after
// the other (a value cut or wrapped is not found), inside the printable area,
// and no rule of the page running through them, so they stay within the
// rules around them. d must have its rules read (leggi_linee). Tolerance in
// mm.
inline ::testing::AssertionResult valore_nel_riquadro(const Documento& d, std::size_t pagina, const QString& valore,
                                                       double tolleranza = 0.05) {
    if (!d.ok()) return ::testing::AssertionFailure() << d.errore.toStdString();
    if (pagina >= d.pagine.size()) return ::testing::AssertionFailure() << "no page " << pagina + 1;
    const Pagina& p = d.pagine[pagina];
    const std::optional<QRectF> trovato = d.frase(pagina, valore);
    if (trovato) return dettaglio::nel_riquadro(p, pagina, valore, *trovato, tolleranza);
    // What the page shows of it: the words that begin as it does.
    const QString inizio = valore.simplified().left(6);
    std::string visti;
    for (const Parola& w : p.parole)
        if (!inizio.isEmpty() && w.testo.startsWith(inizio))
            visti += " " + dettaglio::dove(w.testo, w.mm, pagina) + " (" + std::to_string(w.testo.size()) + " characters);";
    return ::testing::AssertionFailure() << "page " << pagina + 1 << " does not print \"" << valore.toStdString()
                                         << "\" (" << valore.size() << " characters) whole;"
                                         << (visti.empty() ? std::string(" nothing of it") : visti);
}

// What page pagina prints of valore where it may shorten or wrap it: every
// word of the page that is a piece of valore (a run of at least minimo of its
// characters, or one that ends in "..." where the page shortened it) lies
// inside its frame as above; at least one such word is printed.
inline ::testing::AssertionResult pezzi_nel_riquadro(const Documento& d, std::size_t pagina, const QString& valore,
                                                      qsizetype minimo = 3, double tolleranza = 0.05) {
    if (!d.ok()) return ::testing::AssertionFailure() << d.errore.toStdString();
    if (pagina >= d.pagine.size()) return ::testing::AssertionFailure() << "no page " << pagina + 1;
    const Pagina& p = d.pagine[pagina];
    int pezzi = 0;
    for (const Parola& w : p.parole) {
        QString t = w.testo;
        if (t.endsWith(QLatin1String("..."))) t.chop(3);
        if (t.size() < minimo || !valore.contains(t)) continue;
        ++pezzi;
        if (auto esito = dettaglio::nel_riquadro(p, pagina, w.testo, w.mm, tolleranza); !esito) return esito;
    }
    if (pezzi == 0)
        return ::testing::AssertionFailure() << "page " << pagina + 1 << " prints nothing of \""
                                             << valore.left(40).toStdString() << "\"";
    return ::testing::AssertionSuccess();
}

// Every word of every page inside its page's printable area (within
// tolleranza, mm).
inline ::testing::AssertionResult parole_nell_area(const Documento& d, double tolleranza = 0.05) {
    if (!d.ok()) return ::testing::AssertionFailure() << d.errore.toStdString();
    for (std::size_t n = 0; n < d.pagine.size(); ++n) {
        const Pagina& p = d.pagine[n];
        const QRectF area = p.area.adjusted(-tolleranza, -tolleranza, tolleranza, tolleranza);
        for (const Parola& w : p.parole)
            if (!area.contains(w.mm))
                return ::testing::AssertionFailure() << dettaglio::dove(w.testo, w.mm, n) << " leaves the printable area "
                                                     << p.area.width() << " x " << p.area.height();
    }
    return ::testing::AssertionSuccess();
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
    if (auto nell_area = parole_nell_area(d, tolleranza); !nell_area) return nell_area;
    for (std::size_t n = 0; n < d.pagine.size(); ++n) {
        const Pagina& p = d.pagine[n];
        for (std::size_t i = 0; i < p.parole.size(); ++i) {
            const Parola& a = p.parole[i];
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
