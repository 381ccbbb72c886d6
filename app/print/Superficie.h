// The page surface of the printed documents: millimetres from the top-left
// corner of the printable area, x to the right, y downwards.
//
// Like the printer object of the pages it keeps a current font, colour and
// line width and ONE print position (CurrentX, CurrentY): printing a text as
// a line puts its top-left corner there and moves the position to the left
// edge, one line height lower; a line leaves the position at its end point.
// The state lives here; the two surfaces (the printer or a PDF file, and the
// recording one of the tests) receive only finished operations.
//
// The document starts at the first drawing: set the orientation before it.
// Begin, new page and end are checked; after a failure nothing more is drawn
// and errore() says what failed.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>

class QPainter;

namespace soffil {

enum class Orientamento { Verticale, Orizzontale };  // portrait, landscape

struct FontStampa {
    QString nome = QStringLiteral("Arial");
    double punti = 10.0;
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;
    bool operator==(const FontStampa&) const = default;
};

// Draws vectors into area (painter coordinates) on painter; pixel is the
// painter units of one screen pixel, for line widths (charts::PainterCanvas
// takes both as they come).
using DisegnoVettoriale = std::function<void(QPainter& painter, const QRectF& area, double pixel)>;

class Superficie {
public:
    Superficie() = default;
    virtual ~Superficie() = default;
    Superficie(const Superficie&) = delete;
    Superficie& operator=(const Superficie&) = delete;

    // ---- the document -----------------------------------------------------------
    // Before the first drawing; later, it applies from the next page on.
    void impostaOrientamento(Orientamento o);
    Orientamento orientamento() const { return orientamento_; }
    // Printable width and height (ScaleWidth, ScaleHeight) in the orientation
    // set, in the page's millimetres (see impostaScala).
    double larghezza() const { return larghezzaArea() / scala_; }
    double altezza() const { return altezzaArea() / scala_; }
    // A page laid out for a larger sheet than the printer's (A4 on US Letter)
    // is drawn at k times its size, k in (0, 1]: positions, fonts and lines
    // alike, so it stays whole on the paper. Set it before the first drawing;
    // larghezza() and altezza() then give the area in the page's millimetres.
    void impostaScala(double k);
    double scala() const { return scala_; }
    // The printer's name as the print dialog shows it.
    virtual QString nomeStampante() const = 0;
    // A new sheet; the position goes to (0, 0). False after a failure.
    bool nuovaPagina();
    // Ends the document and sends it (a document with no drawing is one
    // blank sheet). False when the document failed at any point.
    bool fine();
    bool ok() const { return errore_.isEmpty(); }
    // Why the document failed, in the user's language; empty while it goes well.
    QString errore() const { return errore_; }
    bool finito() const { return finito_; }

    // ---- state ------------------------------------------------------------------------
    void impostaFont(const FontStampa& f) { font_ = f; }
    const FontStampa& font() const { return font_; }
    void impostaNomeFont(const QString& nome) { font_.nome = nome; }
    void impostaPunti(double punti) { font_.punti = punti; }
    void impostaGrassetto(bool on) { font_.grassetto = on; }
    void impostaCorsivo(bool on) { font_.corsivo = on; }
    void impostaSottolineato(bool on) { font_.sottolineato = on; }
    // ForeColor: texts and lines.
    void impostaColore(const QColor& c) { colore_ = c; }
    QColor colore() const { return colore_; }
    // Line width in millimetres; 0 draws the thinnest line the device has.
    // A width given in printer dots (DrawWidth n) is n * kMmPerPunto.
    static constexpr double kMmPerPunto = 0.1;
    void impostaSpessore(double mm) { spessore_ = mm < 0 ? 0 : mm; }
    double spessore() const { return spessore_; }

    // The print position (CurrentX, CurrentY).
    void impostaPosizione(double x, double y) {
        x_ = x;
        y_ = y;
    }
    void impostaX(double x) { x_ = x; }
    void impostaY(double y) { y_ = y; }
    double currentX() const { return x_; }
    double currentY() const { return y_; }

    // ---- measures (always of the device that prints) ----------------------------
    // TextWidth: the width of a text in the current font.
    double larghezzaTesto(const QString& testo) const { return misuraTesto(font_, testo); }
    // TextHeight: one line height of the current font.
    double altezzaTesto() const { return altezzaRiga(font_); }

    // ---- drawing -------------------------------------------------------------------
    // Prints text as a line: top-left corner at the position, then CurrentX = 0
    // and CurrentY one line height lower.
    void stampaRiga(const QString& testo);
    // Prints text at the position and leaves the position just after it on the
    // same line (a print that goes on).
    void stampaSegue(const QString& testo);
    // A line from (x1, y1) to (x2, y2); the position moves to (x2, y2).
    void linea(double x1, double y1, double x2, double y2);
    // The outline of the rectangle with corners (x1, y1) and (x2, y2); the position moves to (x2, y2).
    void rettangolo(double x1, double y1, double x2, double y2);
    // The rectangle filled with colour, no outline; the position moves to (x2, y2).
    void riempi(double x1, double y1, double x2, double y2, const QColor& colore);
    // A picture stretched into area (mm).
    void immagine(const QRectF& area, const QImage& figura);
    // Vectors (a chart through charts::PainterCanvas, a metafile through its
    // player) drawn into area (mm), clipped to it.
    void vettori(const QRectF& area, const DisegnoVettoriale& disegno);

protected:
    // ---- what a surface implements; all coordinates in millimetres --------------
    // The printable area on the sheet, in the device's own millimetres.
    virtual double larghezzaArea() const = 0;
    virtual double altezzaArea() const = 0;
    // The scale set while the document runs (the printer draws it; the others only measure).
    virtual void scalaCambiata() {}
    virtual double misuraTesto(const FontStampa& f, const QString& testo) const = 0;
    virtual double altezzaRiga(const FontStampa& f) const = 0;
    // Starts the document in orientamento(); false with a reason through fallisce().
    virtual bool avvia() = 0;
    virtual bool paginaSeguente() = 0;
    virtual bool chiudi() = 0;
    // Orientation set while the document runs: for the pages that follow.
    virtual void orientamentoCambiato() {}
    // The system's reason why the device failed (a full disk, a file-size
    // limit), in its own words; empty when it cannot be known.
    virtual QString motivoSistema() const { return {}; }
    virtual void disegnaTesto(QPointF inAlto, const QString& testo, const FontStampa& f, const QColor& c) = 0;
    virtual void disegnaLinea(QPointF da, QPointF a, const QColor& c, double spessore) = 0;
    virtual void disegnaRettangolo(const QRectF& r, const QColor& c, double spessore) = 0;
    virtual void disegnaPieno(const QRectF& r, const QColor& c) = 0;
    virtual void disegnaImmagine(const QRectF& r, const QImage& figura) = 0;
    virtual void disegnaVettori(const QRectF& r, const DisegnoVettoriale& disegno) = 0;

    // Records the first failure; every later drawing is left out.
    void fallisce(const QString& perche);

private:
    // Starts the document at the first drawing; false when nothing may be drawn.
    bool pronta();
    // Records the failure of a step of the document (begin, new page, end)
    // with the system's reason when there is one.
    void fallisceFase(const QString& fase);

    Orientamento orientamento_ = Orientamento::Verticale;
    FontStampa font_;
    QColor colore_{Qt::black};
    double spessore_ = kMmPerPunto;
    double scala_ = 1.0;
    double x_ = 0, y_ = 0;
    bool avviata_ = false;  // the start was tried
    bool aperta_ = false;   // and succeeded
    bool finito_ = false;
    QString errore_;
};

}  // namespace soffil
