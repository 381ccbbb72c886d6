// The page layout fed random page data, on the recording surface (fixed
// metrics, so every check is exact): the offer request, a table, a wrapped
// text and the fan data sheet. The first byte picks which. Whatever the data,
// nothing crashes, no two printed words overlap and every word lies inside
// the printable area (the check the PDF tests make), every product row of
// the offer request is printed exactly once, a wrapped text loses no
// character and keeps to its column, and the data sheet fits its sheet.
#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "FuzzInput.h"
#include "Global.h"
#include "OrdineFixture.h"
#include "ParoleRegistrate.h"
#include "Stampa_ordine.h"
#include "Stampa_scheda.h"
#include "Stampa_tabella.h"
#include "Stampa_testi.h"
#include "SuperficieRegistrata.h"
#include "Testi.h"

using namespace soffil;

namespace {

[[noreturn]] void difetto(const QString& cosa) {
    std::fprintf(stderr, "page layout: %s\n", cosa.toLocal8Bit().constData());
    std::abort();
}

void controlla(const QString& difetto_trovato) {
    if (!difetto_trovato.isEmpty()) difetto(difetto_trovato);
}

// The texts of the five languages, made once.
const Testi& testi(int lingua) {
    static std::vector<Testi> tutti = [] {
        std::vector<Testi> t(5);
        for (int i = 0; i < 5; ++i) carica_testi(i + 1, QStringLiteral("Soffil"), t[static_cast<std::size_t>(i)]);
        return t;
    }();
    return tutti[static_cast<std::size_t>(std::clamp(lingua, 1, 5) - 1)];
}

// Printable areas: A4, US Letter with wide and with narrow margins, a narrow sheet.
SuperficieRegistrata* foglio(fuzz::Input& in) {
    static const double aree[][2] = {{200, 287}, {196.2, 259.7}, {208.9, 272.4}, {180, 287}};
    const auto& a = aree[in.byte() % 4];
    return new SuperficieRegistrata(a[0], a[1]);
}

// A text of the user's: '#' is kept for the row marks.
QString testo_utente(fuzz::Input& in, size_t n) { return in.text(n).replace(QLatin1Char('#'), QLatin1Char('*')); }
// A one-line field (a grid cell, a name, a header field).
QString riga_utente(fuzz::Input& in, size_t n) {
    return testo_utente(in, n).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
}

QString marca(int n) { return QStringLiteral("#%1#").arg(n); }

// ---- the offer request --------------------------------------------------------------

void ordine(fuzz::Input& in) {
    const Testi& t = testi(in.between(1, 5));
    DatiOrdine d;
    fixture::in_lingua(d, t);
    for (auto& p : d.prescrizioni) p.scelta = in.flag();
    for (auto& a : d.allegati) a.scelta = in.flag();
    // What the window lets the user type: the sender's five lines from the
    // user data, an office's name and address, a name of 30 characters and
    // a date of 10.
    d.mittente = testo_utente(in, 250);
    d.destinatario = testo_utente(in, 250);
    d.compilatore = riga_utente(in, 30);
    d.data = riga_utente(in, 10);

    const int ns = in.between(0, 70), nx = in.between(0, 70);
    // A product's code: its mark, then what the grid holds after a blank.
    const auto codice = [&](int n) {
        const QString resto = riga_utente(in, 20);
        return resto.isEmpty() ? marca(n) : marca(n) + QLatin1Char(' ') + resto;
    };
    for (int i = 1; i <= ns; ++i)
        d.standard.righe.append({codice(i), riga_utente(in, 120), riga_utente(in, 12), riga_utente(in, 12)});
    for (int i = 1; i <= nx; ++i) {
        d.speciali.righe.append(
            {codice(1000 + i), riga_utente(in, 120), riga_utente(in, 12), riga_utente(in, 12), riga_utente(in, 12)});
        // Notes of 300 characters as the window takes them, and now and then one of any length.
        d.note.append(in.byte() == 0xA5 ? QString(in.longText(20000)).replace(QLatin1Char('#'), QLatin1Char('*'))
                                        : testo_utente(in, 300));
    }

    std::unique_ptr<SuperficieRegistrata> s(foglio(in));
    stampa_ordine(*s, d);
    if (!s->fine()) difetto(QStringLiteral("the document failed: ") + s->errore());
    controlla(registrata::difetto_parole(*s));
    QHash<QString, int> volte;
    for (const registrata::Parola& p : registrata::parole(*s))
        if (p.testo.startsWith(QLatin1Char('#')) && p.testo.endsWith(QLatin1Char('#'))) ++volte[p.testo];
    for (int i = 1; i <= ns; ++i)
        if (volte.value(marca(i)) != 1) difetto(QStringLiteral("standard row %1 printed %2 times").arg(i).arg(volte.value(marca(i))));
    for (int i = 1; i <= nx; ++i)
        if (volte.value(marca(1000 + i)) != 1)
            difetto(QStringLiteral("special row %1 printed %2 times").arg(i).arg(volte.value(marca(1000 + i))));
}

// ---- a table of wrapped and fitted cells ----------------------------------------------------

void tabella(fuzz::Input& in) {
    SuperficieRegistrata s(400, 100000);  // room for every row: the table is what is checked
    s.impostaPunti(in.between(10, 28) / 2.0);
    TabellaStampa t;
    t.x0 = 5;
    t.y0 = 5;
    t.pad = in.between(0, 30) / 10.0;
    const int colonne = in.between(1, 6);
    // Every column holds at least one character of the font with its padding.
    const double minima = t.pad + 1 + SuperficieRegistrata::larghezzaCarattere(s.font()) + 0.01;
    for (int i = 0; i < colonne; ++i) {
        t.larghezze.push_back(minima + in.between(0, 600) / 10.0);
        const bool a_capo = in.flag();
        t.allinea.push_back(a_capo ? 2 : 0);
        t.adatta_centrate.push_back(true);
        t.a_capo_intestazione.push_back(in.flag());
    }
    t.intestazione = in.flag();
    t.griglia = in.between(0, 4);
    t.riga_rossa = in.between(0, 3);
    const int righe = in.between(1, 12);
    for (int r = 0; r < righe; ++r) {
        std::vector<QString> riga;
        for (int i = 0; i < colonne; ++i) riga.push_back(in.text(200));
        t.celle.push_back(riga);
    }
    const double fondo = stampa_tabella(s, t);
    if (!s.fine()) difetto(QStringLiteral("the document failed"));
    controlla(registrata::difetto_parole(s));
    // Every word inside one column, above the table's foot.
    std::vector<double> x{t.x0};
    for (double w : t.larghezze) x.push_back(x.back() + w);
    for (const registrata::Parola& p : registrata::parole(s)) {
        bool dentro = false;
        for (std::size_t i = 0; i + 1 < x.size() && !dentro; ++i)
            dentro = p.mm.left() >= x[i] - 1e-9 && p.mm.right() <= x[i + 1] + 1e-9;
        if (!dentro) difetto(registrata::descrivi(p) + QStringLiteral(" crosses a column rule"));
        if (p.mm.bottom() > fondo + 1e-9) difetto(registrata::descrivi(p) + QStringLiteral(" below the table's foot"));
    }
}

// ---- one wrapped text ------------------------------------------------------------------------

QString senza_spazi(QString t) {
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t;
}

void a_capo(fuzz::Input& in) {
    SuperficieRegistrata s(1000, 100000);
    s.impostaPunti(in.between(8, 28) / 2.0);
    const double w = in.between(1, 2000) / 10.0;
    const bool intera = in.byte() < 32;
    const QString testo = in.longText(60000);
    const int n = stampa_a_capo(s, 3, 2, w, testo, intera ? ParolaLunga::intera : ParolaLunga::spezzata);
    const std::vector<OpStampa> righe = s.testi();
    if (static_cast<int>(righe.size()) != n) difetto(QStringLiteral("%1 lines counted, %2 printed").arg(n).arg(righe.size()));
    QString tutto;
    double y = 2;
    for (const OpStampa& r : righe) {
        if (std::abs(r.da.y() - y) > 1e-6 || r.da.x() != 3) difetto(QStringLiteral("a line out of place: ") + r.testo);
        y += SuperficieRegistrata::altezzaRigaFissa(r.font);
        tutto += r.testo;
        // A broken word keeps to the column (the blank a line ends in may
        // pass it, unseen); only one character (or one surrogate pair) may be
        // wider than the column on its own.
        QString visibile = r.testo;
        while (visibile.endsWith(QLatin1Char(' '))) visibile.chop(1);
        const double larghezza = SuperficieRegistrata::larghezzaCarattere(r.font) * static_cast<double>(visibile.size());
        const qsizetype caratteri = visibile.size() - (visibile.size() == 2 && visibile[0].isHighSurrogate() ? 1 : 0);
        if (!intera && larghezza > w - 1 + 1e-9 && caratteri > 1 && !senza_spazi(visibile).isEmpty()) {
            // Leading blanks of a paragraph's first line stay with its first word.
            if (visibile.trimmed().size() > 1 || !visibile.startsWith(QLatin1Char(' ')))
                difetto(QStringLiteral("a line wider than its column: \"%1\"").arg(QString::fromLatin1(visibile.toUtf8().toHex())));
        }
    }
    if (senza_spazi(tutto) != senza_spazi(testo)) difetto(QStringLiteral("characters lost or added"));
}

// ---- the fan data sheet -------------------------------------------------------------------------

void scheda(fuzz::Input& in) {
    const Testi& t = testi(in.between(1, 5));
    PaginaScheda p;
    p.nome_sede = t.nomi_sedi[0].trimmed();
    // The office's address as the office table holds it, or one of the user's.
    p.indirizzo_sede = in.flag() ? t.indirizzi_sedi[0] : testo_utente(in, 200);
    p.nome_ventola = QStringLiteral("CBR 400 S");
    p.unita_e_uscita = t.testi_stampa[1].trimmed() + QStringLiteral(" - ") + t.testi_selezione[15].trimmed();
    p.titolo_punto_lavoro = t.testi_scheda[0].trimmed();
    for (int i = 0; i < 14; ++i)
        p.punto_lavoro[static_cast<std::size_t>(i)] = {QLatin1Char(' ') + t.testi_scheda[1 + i % 10].trimmed(),
                                                      QString::number(in.between(0, 99999)), QStringLiteral("Pa")};
    p.sfp_feg[0] = {QStringLiteral(" SFP"), QStringLiteral("1.2"), QStringLiteral("kW/(m³/s)")};
    p.sfp_feg[1] = {QStringLiteral(" FEG"), QStringLiteral("80"), QStringLiteral(" ")};
    p.titolo_limiti = t.testi_scheda[11].trimmed();
    for (int j = 0; j < 4; ++j)
        p.limiti[static_cast<std::size_t>(j)] = {QStringLiteral(" Limit %1").arg(j + 1), QStringLiteral("9"), QStringLiteral("kW")};
    p.riga_legale = t.testi_stampa[7];
    p.avvertenza = t.testi_stampa[8];
    p.versione = QStringLiteral("Version 3.3.0 - May 2, 2016");
    p.stampato = t.testi_stampa[5];
    p.alle = t.testi_stampa[6];
    p.momento = QDateTime(QDate(2026, 1, 15), QTime(10, 30));
    p.titolo_rumore = t.testi_scheda[15] + QStringLiteral(" [dB]");
    p.rumore[0][0] = QStringLiteral("Hz");
    for (int r = 1; r < 5; ++r) p.rumore[static_cast<std::size_t>(r)][0] = QStringLiteral("Lw");
    p.disegno.riga_unita = QStringLiteral("All dimensions in [mm]");
    for (int i = 0; i < N_QUOTE; ++i) {
        p.disegno.lettere[static_cast<std::size_t>(i)] = QStringLiteral("L%1").arg(i);
        p.disegno.valori[static_cast<std::size_t>(i)] = QString::number(100 + i);
    }
    CampiStampa c;
    for (int i = 0; i < 3; ++i) {
        c.etichette[static_cast<std::size_t>(i)] = t.testi_opzioni_stampa[5 + i];
        c.dati[static_cast<std::size_t>(i)] = riga_utente(in, 30);
    }
    c.titolo_note = t.testi_opzioni_stampa[0];
    c.note = testo_utente(in, 300);

    std::unique_ptr<SuperficieRegistrata> s(foglio(in));
    const EsitoScheda e = stampa_scheda(*s, p, c);
    if (!s->fine()) difetto(QStringLiteral("the document failed"));
    if (e.fondo + 1 > s->altezza() + 1e-9) difetto(QStringLiteral("the page ends at %1, past %2").arg(e.fondo).arg(s->altezza()));
    controlla(registrata::difetto_parole(*s));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::application("fuzz_page_layout");
    testi(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    switch (in.byte() % 4) {
    case 0: ordine(in); break;
    case 1: tabella(in); break;
    case 2: a_capo(in); break;
    default: scheda(in); break;
    }
    return 0;
}
