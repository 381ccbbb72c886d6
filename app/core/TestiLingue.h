// Data of the built-in languages, shared by the language files and the loader.
#pragma once

#include "Sedi.h"  // branch offices, the same in every language
#include "Testi.h"

#include <span>

namespace soffil::testi_dati {

// One built-in text: table, index and its UTF-8 text.
struct VoceTesto {
    TabellaId tabella;
    int indice;
    const char* testo;
};

// One certification statement written over numbered sentences: "C5 / C6"
// puts sentence 5, CR LF, sentence 6; "C1 C2" puts one blank between them;
// "C21 + C22" runs them together with no blank.
struct FormulaCertificazione {
    TabellaId tabella;
    int indice;
    const char* formula;
};

// Sentence n of a language is frasi[n - 1].
using Frasi = std::span<const char* const>;

// Each language's own wording. testi_menu(31) holds the word for "about";
// the loader appends the program title where the language wants it.
extern const std::span<const VoceTesto> voci_DEU;
extern const std::span<const VoceTesto> voci_ENU;
extern const std::span<const VoceTesto> voci_ESP;
extern const std::span<const VoceTesto> voci_FRA;
extern const std::span<const VoceTesto> voci_ITA;

// The English texts that German, Spanish and French show as they are besides
// the certification formulas: the product-subset texts and the short
// certification notes of the selection window.
extern const std::span<const VoceTesto> voci_inglesi_condivise;

// The certification statements, the same formulas for every language.
extern const std::span<const FormulaCertificazione> formule_certificazione;
// Spanish words two statements differently; applied after the common ones.
extern const std::span<const FormulaCertificazione> formule_certificazione_ESP;

extern const Frasi frasi_ENU;  // English sentences C1 .. C31
extern const Frasi frasi_ITA;  // Italian sentences C1 .. C29

// Builds one statement; nothing when the formula names a sentence that the
// language lacks or holds an unknown token.
std::optional<QString> componi_formula(const char* formula, Frasi frasi);

}  // namespace soffil::testi_dati
