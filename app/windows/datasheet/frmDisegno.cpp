/*
 * Builds and shows the dimension drawing of one fan. carica_disegno takes the fan name from the
 * catalogue cell or from the current result, reads its series' EMF drawing from the archive
 * folder, loads the fan's archive record into s.record_dat and formats the 25 dimensions from that
 * record. frmDisegno shows this content: DisegnoBox paints the metafile at its own millimetre
 * size, the label pairs hold letters and values, and the buttons copy the drawing, copy the table
 * as text, or print. crea sets s.disegno_da_esplora before Form_Load reads it, so a window made
 * any other way must have that flag set first.
 */
#include "frmDisegno.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "Caratteri.h"
#include "EmfPlayer.h"
#include "Finestre.h"
#include "LetturaFile.h"
#include "Numeri.h"
#include "Pulsante.h"
#include "RecordDat.h"
#include "Servizi.h"
#include "Stampa_disegno.h"
#include "Twips.h"
#include "ValoriScheda.h"
#include "platform/ConfinedFolder.h"
#include "platform/FormatError.h"

namespace soffil {

// Entry i is the caption of dimension value i from valori_quote. The last entry, UxS, is the
// two-sided value built from parameters 57 and 58.
const std::array<const char*, N_QUOTE> kLettereQuote = {
    "A", "B", "C", "E", "F", "G", "H", "L", "M", "P", "Q", "R", "S", "V", "K", "X1", "X2", "X3",
    "X4", "t", "t1", "w", "z", "\u00D8d", "UxS"};

namespace {

// The 24 single dimensions read parametri_archivio[33] to [56], one per letter in table order.
constexpr int kPrimoParametro = 33;
// 64 << 20 is 67108864 bytes, the size cap handed to leggi_file for a drawing.
constexpr qint64 kMassimoDisegno = 64 << 20;  // a drawing template is far smaller  // parametri_archivio(33 + i): dimension i, mm
// Imperial rounding of the dimensions: Int(x 10^d + 0.4999999) / 10^d.
double arrotonda_quota(double x, int d) {
    // Worked case with d = 1: 1.25 becomes 12.5 + 0.4999999 = 12.9999999, which floors to 12 and
    // gives 1.2. An exact half therefore rounds down, while 1.26 gives 13.0999999 and rounds to
    // 1.3.
    const double scala = std::pow(10.0, d);
    return std::floor(x * scala + 0.4999999) / scala;
}

std::shared_ptr<const platform::emf::Metafile> leggi_disegno(const Stato& s, const QString& ventola) {
    const QString serie = nome_serie_da_ventola(ventola);
    // An empty series name returns no drawing without touching the archive folder.
    if (serie.isEmpty()) return nullptr;
    // Read as every archive file is: a FIFO or a link out of the folder in
    // its place counts as no drawing.
    const auto byte = leggi_file(s.cartella_archivi, serie + QStringLiteral(".emf"), kMassimoDisegno);
    // No bytes means no drawing, and the dimensions are still shown.
    if (!byte) return nullptr;
    try {
        // The parse works on a copy of the bytes. The shared_ptr lets the window, the DisegnoBox
        // and every copy of DisegnoVentola, including the print lambda's, share one metafile.
        return std::make_shared<const platform::emf::Metafile>(
            platform::emf::Metafile::parse(std::vector<std::uint8_t>(byte->begin(), byte->end())));
    } catch (const platform::FormatError&) {
        return nullptr;  // a damaged drawing shows as none; the dimensions stay
    }
}

}  // namespace

std::array<QString, N_QUOTE> valori_quote(const Stato& s, const ArchivioRecord& record) {
    std::array<QString, N_QUOTE> v;
    // P(k) reads archive parameter k of the record passed in, not of s.record_dat.
    const auto P = [&](int k) { return record.parametri_archivio[k]; };
    const std::int16_t sep = s.separatore_decimale;
    const QString per = QStringLiteral("x");
    if (!s.unita_imperiali) {
        // Metric: each value is the stored parameter, formatted with the user's decimal separator.
        for (int i = 0; i < N_QUOTE - 1; ++i) v[static_cast<std::size_t>(i)] = testo_singolo(P(kPrimoParametro + i), sep);
        // The two sides P(57) and P(58) are joined by a lowercase x.
        v[N_QUOTE - 1] = testo_singolo(P(57), sep) + per + testo_singolo(P(58), sep);
        return v;
    }
    // Imperial: every length is multiplied by the conversion factor at fattori_imperiali[7] before
    // rounding.
    const double f = s.fattori_imperiali[7];
    for (int i = 0; i < N_QUOTE - 1; ++i) {
        // The first 18 dimensions (A to X3) round to one decimal and the next six (X4 to Ød) round
        // to two. For example, a product of 0.98765 at two decimals gives floor(98.765 +
        // 0.4999999) / 100 = 0.99.
        const double x = arrotonda_quota(static_cast<double>(P(kPrimoParametro + i)) * f, i < 18 ? 1 : 2);
        v[static_cast<std::size_t>(i)] = testo_numero(x, sep);
    }
    const auto lato = [&](int k) {
        // Each side rounds to one decimal and passes through float, so it is formatted by
        // testo_singolo as the metric values are.
        return testo_singolo(static_cast<float>(arrotonda_quota(static_cast<double>(P(k)) * f, 1)), sep);
    };
    v[N_QUOTE - 1] = lato(57) + per + lato(58);
    return v;
}

DisegnoVentola carica_disegno(Stato& s, bool da_esplora) {
    DisegnoVentola d;
    // The letters are stored in the content as well, so the printed page and Copy Data use them
    // without the window.
    for (int i = 0; i < N_QUOTE; ++i) d.lettere[static_cast<std::size_t>(i)] = QString::fromUtf8(kLettereQuote[static_cast<std::size_t>(i)]);
    // The unit line is testi_disegno[0] followed by " [in]" or " [mm]", according to the unit
    // system in force.
    d.riga_unita = s.testi.testi_disegno[0] + (s.unita_imperiali ? QStringLiteral(" [in]") : QStringLiteral(" [mm]"));

    QString ventola;
    if (da_esplora) {
        // Catalogue path: the fan name is the first comma-separated field of the chosen catalogue
        // cell.
        ventola = s.catalogo(s.indice_gamma, s.indice_serie, s.indice_ventola).toString().section(QLatin1Char(','), 0, 0);
    } else {
        // Data sheet path: the result name is padded with spaces or cut to exactly 18 characters
        // (truncate is true).
        ventola = s.risultati[static_cast<std::size_t>(s.risultato_corrente)].nome.leftJustified(18, QLatin1Char(' '), true);
    }
    // The title keeps the 18-character form; the file lookup on the next line uses it trimmed.
    d.titolo = s.testi.testi_disegno[-1] + ventola;
    d.disegno = leggi_disegno(s, ventola.trimmed());
    // Either branch leaves the fan's archive record in s.record_dat, which the next line reads.
    // The record must therefore be read before the values are formatted.
    if (da_esplora) cerca_record_dat(s, ventola);
    else leggi_record_dat(s, s.risultati[static_cast<std::size_t>(s.risultato_corrente)]);
    d.valori = valori_quote(s, s.record_dat);
    return d;
}

QString testo_quote(const DisegnoVentola& d) {
    QString t;
    // Every entry is preceded by a Tab, so a pasted row starts with an empty cell.
    for (const QString& l : d.lettere) t += QLatin1Char('\t') + l;
    t += QStringLiteral("\r\n");
    for (const QString& v : d.valori) t += QLatin1Char('\t') + v;
    t += QStringLiteral("\r\n");
    return t;
}

QSize dimensione_disegno(const DisegnoVentola& d, double dpi) {
    // Without a drawing the result is a default QSize, which isEmpty, and immagine_disegno then
    // returns a null image.
    if (!d.disegno) return {};
    const QSizeF mm = charts::dimensione_emf_mm(*d.disegno);
    // Millimetres to pixels: mm × dpi / 25.4, rounded. For example, 254 mm at 96 dpi gives 960
    // pixels.
    return {static_cast<int>(std::lround(mm.width() * dpi / 25.4)), static_cast<int>(std::lround(mm.height() * dpi / 25.4))};
}

QImage immagine_disegno(const DisegnoVentola& d, double dpi) {
    const QSize size = dimensione_disegno(d, dpi);
    if (size.isEmpty()) return {};
    // RGB32 filled white, so the areas the metafile leaves unpainted come out white.
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // The last option scales as dpi / 96 and never drops below 1. It is 2 at the 192 dpi that Copy
    // Drawing uses.
    charts::disegna_emf(p, *d.disegno, QRectF(QPointF(0, 0), QSizeF(size)), {std::max(1.0, dpi / 96.0)});
    return img;
}

DisegnoBox::DisegnoBox(QWidget* parent) : QWidget(parent) {
    // The palette's Window colour is painted only with autofill on, so an empty box also shows
    // white.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void DisegnoBox::imposta(std::shared_ptr<const platform::emf::Metafile> disegno) {
    disegno_ = std::move(disegno);
    update();
}

void DisegnoBox::paintEvent(QPaintEvent*) {
    // Without a drawing, only the white background is shown.
    if (!disegno_) return;
    QPainter p(this);
    const QSizeF mm = charts::dimensione_emf_mm(*disegno_);
    const double dpi = logicalDpiX();
    // The drawing is painted at its own size from the top-left corner, with X and Y each using
    // their own logical dpi. It is not scaled to the box, so whatever falls outside the box is
    // clipped.
    charts::disegna_emf(p, *disegno_, QRectF(0, 0, mm.width() * dpi / 25.4, mm.height() * logicalDpiY() / 25.4));
}

frmDisegno::frmDisegno(Stato& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("frmDisegno"));
    setFixedSize(px(9375) - 4, px(5715) + 4);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The font the layout was drawn for: its captions fit it in every language.
    setFont(carattere_scheda());

    Picture1 = new DisegnoBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(px(240), px(120), px(8775), px(4095));

    const QFont lettera = carattere_scheda(true);
    // Letters 0 to 17 sit in a top row at a 480 pitch from 240. Letters 18 to 23 start again at
    // 240 in the second row and end at 2640 + 480 = 3120. UxS starts there, 600 wide. For example,
    // i = 20 lands at x 1200, y 5040.
    for (int i = 0; i < N_QUOTE; ++i) {
        const bool prima = i < 18;
        const int x = i < 18 ? 240 + 480 * i : (i < 24 ? 240 + 480 * (i - 18) : 3120);
        const int w = i == 24 ? 600 : 480;
        const int y = prima ? 4440 : 5040;
        auto* l = new QLabel(QString::fromUtf8(kLettereQuote[static_cast<std::size_t>(i)]), this);
        l->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        l->setGeometry(px(x), px(y), px(w), px(252));
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Box);
        l->setFont(lettera);
        l->setAutoFillBackground(true);
        l->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192); border: 1px solid gray;"));
        Label1[static_cast<std::size_t>(i)] = l;
        auto* v = new QLabel(this);
        v->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        // The value cell sits 240 below its letter and is 252 high, so the two boxes share their
        // border line.
        v->setGeometry(px(x), px(y + 240), px(w), px(252));
        v->setAlignment(Qt::AlignCenter);
        v->setStyleSheet(QStringLiteral("background-color: palette(base); border: 1px solid gray;"));
        Label2[static_cast<std::size_t>(i)] = v;
    }
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(px(3960), px(5040), px(3012), px(252));
    Label3->setFont(carattere_scheda(true));

    // All four buttons share one row at y 5280 and a height of 400.
    const auto pulsante = [this](const char* nome, int x, int w) {
        return pulsante_comando(this, QString::fromLatin1(nome), QRect(px(x), px(5280), px(w), px(400)));
    };
    Command4 = pulsante("Command4", 4200, 1335);
    Command2 = pulsante("Command2", 5640, 1335);
    Command3 = pulsante("Command3", 7080, 972);
    Command1 = pulsante("Command1", 8160, 972);
    connect(Command1, &QPushButton::clicked, this, &frmDisegno::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmDisegno::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmDisegno::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmDisegno::Command4_Click);
}

void frmDisegno::Form_Load() {
    const Testi& t = s_.testi;
    testo_pulsante_adattato(Command1, t.testi_disegno[1]);
    testo_pulsante_adattato(Command2, t.testi_disegno[2]);
    testo_pulsante_adattato(Command3, t.testi_disegno[3]);
    testo_pulsante_adattato(Command4, t.testi_disegno[4]);
    // Reads s_.disegno_da_esplora, which crea sets just before.
    dati_ = carica_disegno(s_, s_.disegno_da_esplora);
    setWindowTitle(dati_.titolo);
    // The unit line on its one line, beside the buttons.
    testo_adattato(Label3, dati_.riga_unita, carattere_scheda(true).pointSizeF());
    // A long value (U x S in inches) takes a smaller font rather than losing its ends.
    for (int i = 0; i < N_QUOTE; ++i)
        valore_adattato(Label2[static_cast<std::size_t>(i)], dati_.valori[static_cast<std::size_t>(i)],
                        carattere_scheda());
    // The box repaints with the new drawing, or shows white when there is none.
    Picture1->imposta(dati_.disegno);
    // Nothing to copy without a drawing; the page prints the table without one.
    Command2->setEnabled(dati_.disegno != nullptr);
}

std::unique_ptr<frmDisegno> frmDisegno::crea(Stato& s, bool da_catalogo, QWidget* parent) {
    // The flag is set before the constructor and Form_Load, because Form_Load reads it.
    s.disegno_da_esplora = da_catalogo;
    auto f = std::make_unique<frmDisegno>(s, parent);
    f->Form_Load();
    return f;
}

// The temporary unique_ptr lives until the full expression ends, so the window is destroyed once
// mostra_form returns.
void frmDisegno::apri_da_scheda(Stato& s, QWidget* parent) { mostra_form(crea(s, false, parent).get(), 1); }

void frmDisegno::apri_da_catalogo(Stato& s, QWidget* parent) { mostra_form(crea(s, true, parent).get(), 1); }

void frmDisegno::Command1_Click() { close(); }

void frmDisegno::Command2_Click() {
    if (!dati_.disegno) return;
    auto* dati = new QMimeData;
    const auto& byte = dati_.disegno->bytes();
    // The raw EMF bytes go under image/x-emf. A 192 dpi bitmap follows, for programs that take
    // only images.
    dati->setData(QStringLiteral("image/x-emf"),
                  QByteArray(reinterpret_cast<const char*>(byte.data()), static_cast<qsizetype>(byte.size())));
    dati->setImageData(immagine_disegno(dati_, 192.0));
    servizi().copiaDati(dati);
}

void frmDisegno::Command3_Click() {
    // The lambda copies dati_, so the print job keeps the drawing and values even after this
    // window is closed.
    apri_stampa(2, [d = dati_](Superficie& s, const CampiStampa& c) { stampa_disegno(s, d, c); }, this, s_);
}

void frmDisegno::Command4_Click() { servizi().copiaTesto(testo_quote(dati_)); }

}  // namespace soffil
