// The list of selected fans for an offer: fans with quantity and special
// mark, the accessories each fan can have and those chosen, kept in the
// shared state for the run. The list window changes it through these rules;
// the offer request reads it back as rows of products.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "Catalogo_albero.h"
#include "Numeri.h"

namespace soffil {

struct Stato;

constexpr int MAX_SELEZIONATI = 50;  // fans in the list
constexpr int MAX_ACCESSORI = 10;    // chosen accessories of one fan

// A quantity as the grids hold it: blanks around it, digits with at most one
// decimal mark (the locale's separator, or "."). Empty, negative, signed or
// malformed texts ("a", "", "-3", "1.2.3") give nothing.
std::optional<double> leggi_quantita(const QString& testo, std::int16_t separatore_decimale);
// A quantity as the list window takes it where it is typed (the numeric rule
// of every input box, RegolaNumerica, with this form): digits and one decimal
// separator (the locale's), up to CARATTERI_QUANTITA characters and up to
// QUANTITA_MASSIMA. No positive quantity is too small: an accessory's
// quantity (its number per fan times the fan's quantity) is written out in
// plain digits however small (testo_quantita), so every listed product
// reaches the offer request.
constexpr int CARATTERI_QUANTITA = 10;
constexpr double QUANTITA_MASSIMA = 999999;
FormaNumero forma_quantita(std::int16_t separatore_decimale);
// The quantity a committed text stands for: the text, or "0" for a text
// that holds no number yet (empty, the separator alone), as every numeric box
// reads it.
QString quantita_confermata(const QString& testo, std::int16_t separatore_decimale);
// A quantity written back: shortest plain form (never an exponent, which
// leggi_quantita would refuse), the locale's separator.
QString testo_quantita(double quantita, std::int16_t separatore_decimale);
// A count cell: its whole number, 0 for an empty or unreadable text.
int leggi_conteggio(const QString& testo);

// Parts of an accessory cell "description,code,number": the text before the
// first comma, between the first and the second, after the second. A cell
// with fewer commas gives the whole text as description and empty parts.
QString descrizione_accessorio(const QString& cella);
QString codice_accessorio(const QString& cella);
QString numero_accessorio(const QString& cella);
// The cell of a catalogue accessory.
QString cella_accessorio(const Accessorio& a);

enum class EsitoLista {
    fatto,
    doppione,    // the fan or accessory is listed already
    piena,       // 50 fans, or 10 accessories of this fan
    non_valido,  // not a fan cell, or no such fan or accessory
};

// Adds a catalogue fan (its cell "designation,code") with quantity "1" and
// the accessories it can have; items without description, code and number
// are no accessories and are left out. The fan's chosen count becomes "0".
EsitoLista aggiungi_ventola(Stato& s, const QString& cella, const QList<Accessorio>& disponibili);

// Adds available accessory k (1-based) to listed fan i with the quantity
// number-per-fan x quantita_ventola; *posizione receives its slot.
EsitoLista aggiungi_accessorio(Stato& s, int i, int k, double quantita_ventola, int* posizione = nullptr);

// Removes listed fan r and moves the later ones up with their accessories.
void togli_ventola(Stato& s, int r);
// Removes chosen accessory r of fan i and moves the later ones up.
void togli_accessorio(Stato& s, int i, int r);

// The number of chosen accessories of fan i, within 0..MAX_ACCESSORI.
int numero_accessori(const Stato& s, int i);

// ---- the offer request's products ------------------------------------------------------------

struct RigaProdotto {
    QString codice;
    QString descrizione;
    QString quantita;  // the text as listed
    QString chiave;    // who the product is: its fan's cell, and for an accessory its own cell
};

struct ProdottiOrdine {
    QList<RigaProdotto> standard;
    QList<RigaProdotto> speciali;
};

// Standard and special products in list order, each accessory after its fan
// when both go to the same grid. A product with a quantity above 0 is listed
// in the grid of its own mark; one of 0 or an unreadable quantity is not.
ProdottiOrdine prodotti_ordine(const Stato& s);

}  // namespace soffil
