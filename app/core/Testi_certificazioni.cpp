// Certification statements of the data sheet, the curves window and the
// catalogue chart. Each statement is a fixed arrangement of a few standard
// sentences; German, Spanish and French show them in English, Italian has
// its own sentences.
#include "TestiLingue.h"

#include <QStringList>

namespace soffil::testi_dati {
namespace {

using T = TabellaId;

// Each row sends one composed statement to one entry of the data sheet, curve or chart table. The
// rows name only sentences C1 to C29, so every one composes with both the English list and the
// shorter Italian list. For example, "C5 / C6 / C7" gives sentence 5, CR LF, sentence 6, CR LF,
// sentence 7, while "C1 C2 C3 C4" gives the four sentences on one line, one blank apart. In
// testi_curve 16, "C21 + C22" joins those two sentences with no blank between them.
constexpr FormulaCertificazione formule[] = {
    {T::testi_scheda, 39, "C1 C2 C3 C4"},
    {T::testi_scheda, 40, "C1 C2 C3 C4"},
    {T::testi_scheda, 41, "C5 / C6 / C7"},
    {T::testi_scheda, 42, "C5 / C6 / C7 / C8 / C9"},
    {T::testi_scheda, 47, "C10 C2 C3 C11 C4"},
    {T::testi_scheda, 48, "C10 C2 C3 C11 C4"},
    {T::testi_scheda, 49, "C12 / C13 / C14 / C15 / C16 / C17"},
    {T::testi_scheda, 50, "C12 / C13 / C14 / C15 / C16 / C17 / C18 / C9"},
    {T::testi_scheda, 53, "C5 / C13 / C14 / C15 / C16 / C20 / C21 / C22 / C23"},
    {T::testi_scheda, 54, "C5 / C13 / C14 / C15 / C16 / C20 / C21 / C22 / C23 / C18 / C9"},
    {T::testi_scheda, 61, "C24 C2 C3 C4"},
    {T::testi_scheda, 62, "C24 C2 C3 C4"},
    {T::testi_scheda, 63, "C12 / C25 / C14 / C15 / C16 / C26 C17"},
    {T::testi_scheda, 64, "C12 / C25 / C14 / C15 / C16 / C20 / C18 / C9"},
    {T::testi_scheda, 65, "C27 C2 C3 C4"},
    {T::testi_scheda, 66, "C27 C2 C3 C4"},
    {T::testi_scheda, 67, "C5 / C25 / C14 / C15 / C16 / C17"},
    {T::testi_scheda, 68, "C5 / C25 / C14 / C15 / C16 / C17 / C18 / C9"},
    {T::testi_scheda, 69, "C10 C2 C3 C19 C4"},
    {T::testi_scheda, 70, "C10 C2 C3 C19 C4"},

    {T::testi_curve, 10, "C5 C1 C2 C3 C4"},
    {T::testi_curve, 11, "C5 C1 C2 C3 C4 / C8 C9"},
    {T::testi_curve, 12, "C12 C10 C2 C3 C11 C4 / C15 C16 C17"},
    {T::testi_curve, 13, "C12 C10 C2 C3 C11 C4 / C15 C16 C17 C18 C9"},
    {T::testi_curve, 15, "C5 C10 C2 C3 C19 C4 / C15 C16 C20 C21 C22 C23"},
    {T::testi_curve, 16, "C5 C10 C2 C3 C19 C4 / C15 C16 C20 C21 + C22 C23 / C18 C9"},
    {T::testi_curve, 17, "C12 C28 C2 C3 C26 C4 / C15 C16 C20 C21"},
    {T::testi_curve, 18, "C12 C28 C2 C3 C29 C4 / C15 C16 C20 C21 C18 C9"},
    {T::testi_curve, 19, "C5 C28 C2 C3 C11 C4 / C15 C16 C17"},
    {T::testi_curve, 20, "C5 C28 C2 C3 C11 C4 / C15 C16 C17 / C18 C9"},

    {T::testi_grafico, 5, "C5 C1 C2 C7 C3 C4"},
    {T::testi_grafico, 8, "C12 C10 C2 C14 C3 C11 C4 / C15 C16 C17"},
    {T::testi_grafico, 9, "C5 C10 C2 C14 C3 C19 C4 / C15 C16 C20 C21 C22 C23"},
    {T::testi_grafico, 10, "C12 C28 C2 C14 C3 C11 C4 / C15 C16 C17"},
    {T::testi_grafico, 11, "C5 C28 C2 C14 C3 C11 C4 / C15 C16 C17"},
};

// Sentences C30 and C31 exist only for the Spanish wording of two statements.
constexpr FormulaCertificazione formule_ESP[] = {
    {T::testi_scheda, 67, "C5 / C30 / C31 / C15 / C16 / C17 C11"},
    {T::testi_scheda, 68, "C5 / C25 / C14 / C15 / C16 / C17 C11 C18 / C9"},
};

// English sentences, Cn at position n - 1, 31 in all; C30 and C31 therefore compose only against
// this list. Adjacent string literals join into one sentence, so an entry wrapped over two source
// lines still counts as a single position, and inserting or dropping an entry renumbers every
// later sentence that the formulas name.
constexpr const char* frasi_en[] = {
    /* C1 */ "The AMCA Certified Ratings Seal applies to air performance ratings only.",
    /* C2 */ "Performance certified is for installation type B: free inlet, ducted outlet.",
    /* C3 */ "Performance ratings do not include the effects of appurtenances (accessories).",
    /* C4 */ "Power rating (watts, kW, or bhp) does not include transmission losses.",
    /* C5 */ "Orvesta Morsland S.p.A. certifies that the fan shown herein is licensed to bear the AMCA Seal.",
    /* C6 */ "AMCA licensed for air performance only.",
    /* C7 */ "The ratings shown are based on tests and procedures performed in accordance with AMCA Publication 211 "
             "and comply with the requirements of the AMCA Certified Ratings Program.",
    /* C8 */ "The AMCA licensed air performance data has been modified for installation type A: free inlet, free "
             "outlet, not included in the certified data.",
    /* C9 */ "The modified performance is not AMCA licensed but it is provided to aid in selection and applications "
             "of the product.",
    /* C10 */ "The AMCA Certified Ratings Seal applies to air and sound performance ratings only.",
    /* C11 */ "Octave Band data are not AMCA International licensed.",
    /* C12 */ "Orvesta Morsland Sdn. Bhd. certifies that the fan shown herein is licensed to bear the AMCA Seal.",
    /* C13 */ "AMCA licensed for air and sound performance only.",
    /* C14 */ "The ratings shown are based on tests and procedures performed in accordance with AMCA Publication 211 "
              "and Publication 311 and comply with the requirements of the AMCA Certified Ratings Program.",
    /* C15 */ "The sound power ratings shown are in decibels, referred to 10E-12 watts, calculated per AMCA standard "
              "301.",
    /* C16 */ "The A-weighted sound ratings shown have been calculated per AMCA Standard 301.",
    /* C17 */ "Values shown are for inlet Lwi and inlet LwiA sound power levels for installation type B: free inlet, "
              "ducted outlet.",
    /* C18 */ "The AMCA licensed air and sound performance data has been modified for installation type A: free "
              "inlet, free outlet, not included in the certified data.",
    /* C19 */ "Octave Band data and sound power level ratings in the outlet duct Lwom are not AMCA International "
              "licensed.",
    /* C20 */ "Values shown are for inlet Lwi, inlet LwiA, outlet Lwo and outlet LwoA sound power levels for "
              "installation type B: free inlet, ducted outlet.",
    /* C21 */ "The Lwo and LwoA sound power level ratings include the effects of duct end correction.",
    /* C22 */ "The sound power level ratings are shown in decibels, referred to 10E-12 watts, in a duct connected to "
              "either the inlet or the outlet of the fans, calculated per ANSI/AMCA 301.",
    /* C23 */ "Values shown are sound power levels for the fan outlet.",
    /* C24 */ "The AMCA Certified Ratings Seal applies to air performance and FEG ratings only.",
    /* C25 */ "AMCA licensed for air and sound performance and FEG only.",
    /* C26 */ "Octave Band data and A-weighted sound power level ratings in the outlet duct LwomA and LwoA are not "
              "AMCA International licensed.",
    /* C27 */ "The AMCA Certified Ratings Seal applies to air and sound performance and FEG ratings only.",
    /* C28 */ "The AMCA Certified Ratings Seal applies to air and sound performance ratings and FEG only.",
    /* C29 */ "Octave Band data and A-weighted sound power level ratings in the outlet duct LwoA are not AMCA "
              "International licensed.",
    /* C30 */ "AMCA Publication 211 and AMCA licensed for air and sound performance and FEG only.",
    /* C31 */ "The ratings shown are based on tests and procedures performed in accordance with Publication 311 and "
              "comply with the requirements of the AMCA Certified Ratings Program.",
};

// Italian sentences, Cn at position n - 1, 29 in all, so a formula naming C30 or C31 yields
// nothing with this list and its target keeps its old text. The accented letters depend on the
// source file being saved as UTF-8, because componi_formula reads each sentence with
// QString::fromUtf8. Positions must stay aligned with the English list, since both lists serve the
// same formulas.
constexpr const char* frasi_it[] = {
    /* C1 */ "Il sigillo AMCA Certified Ratings si applica soltanto ai dati di prestazione aeraulica.",
    /* C2 */ "Le prestazioni certificate si riferiscono all'installazione di tipo B: aspirazione libera, mandata "
             "canalizzata.",
    /* C3 */ "I dati di prestazione non comprendono l'effetto degli accessori.",
    /* C4 */ "La potenza indicata (watt, kW o bhp) non comprende le perdite di trasmissione.",
    /* C5 */ "Orvesta Morsland S.p.A. certifica che il ventilatore qui descritto è autorizzato a portare il sigillo "
             "AMCA.",
    /* C6 */ "Licenza AMCA soltanto per le prestazioni aerauliche.",
    /* C7 */ "I dati indicati si basano su prove e procedure eseguite secondo la AMCA Publication 211 e sono "
             "conformi ai requisiti dell'AMCA Certified Ratings Program.",
    /* C8 */ "I dati di prestazione aeraulica con licenza AMCA sono stati modificati per l'installazione di tipo A: "
             "aspirazione libera, mandata libera, non compresa nei dati certificati.",
    /* C9 */ "Le prestazioni modificate non sono coperte dalla licenza AMCA, ma sono fornite come aiuto alla "
             "selezione e all'applicazione del prodotto.",
    /* C10 */ "Il sigillo AMCA Certified Ratings si applica soltanto ai dati di prestazione aeraulica e acustica.",
    /* C11 */ "I dati in bande d'ottava non sono coperti dalla licenza AMCA International.",
    /* C12 */ "Orvesta Morsland Sdn. Bhd. certifica che il ventilatore qui descritto è autorizzato a portare il "
              "sigillo AMCA.",
    /* C13 */ "Licenza AMCA soltanto per le prestazioni aerauliche e acustiche.",
    /* C14 */ "I dati indicati si basano su prove e procedure eseguite secondo la AMCA Publication 211 e la "
              "Publication 311 e sono conformi ai requisiti dell'AMCA Certified Ratings Program.",
    /* C15 */ "I livelli di potenza sonora indicati sono espressi in decibel, riferiti a 10E-12 watt, e calcolati "
              "secondo la norma AMCA 301.",
    /* C16 */ "I livelli sonori ponderati A indicati sono calcolati secondo la norma AMCA 301.",
    /* C17 */ "I valori indicati sono i livelli di potenza sonora in aspirazione Lwi e LwiA per l'installazione di "
              "tipo B: aspirazione libera, mandata canalizzata.",
    /* C18 */ "I dati di prestazione aeraulica e acustica con licenza AMCA sono stati modificati per l'installazione "
              "di tipo A: aspirazione libera, mandata libera, non compresa nei dati certificati.",
    /* C19 */ "I dati in bande d'ottava e i livelli di potenza sonora nel condotto di mandata Lwom non sono coperti "
              "dalla licenza AMCA International.",
    /* C20 */ "I valori indicati sono i livelli di potenza sonora in aspirazione Lwi e LwiA e in mandata Lwo e LwoA "
              "per l'installazione di tipo B: aspirazione libera, mandata canalizzata.",
    /* C21 */ "I livelli di potenza sonora Lwo e LwoA comprendono la correzione per la riflessione all'estremità "
              "del condotto.",
    /* C22 */ "I livelli di potenza sonora sono espressi in decibel, riferiti a 10E-12 watt, in un condotto "
              "collegato all'aspirazione o alla mandata dei ventilatori, e calcolati secondo ANSI/AMCA 301.",
    /* C23 */ "I valori indicati sono i livelli di potenza sonora alla mandata del ventilatore.",
    /* C24 */ "Il sigillo AMCA Certified Ratings si applica soltanto ai dati di prestazione aeraulica e FEG.",
    /* C25 */ "Licenza AMCA soltanto per le prestazioni aerauliche e acustiche e per il FEG.",
    /* C26 */ "I dati in bande d'ottava e i livelli di potenza sonora ponderati A nel condotto di mandata LwomA e "
              "LwoA non sono coperti dalla licenza AMCA International.",
    /* C27 */ "Il sigillo AMCA Certified Ratings si applica soltanto ai dati di prestazione aeraulica, acustica e "
              "FEG.",
    /* C28 */ "Il sigillo AMCA Certified Ratings si applica soltanto ai dati di prestazione aeraulica e acustica e "
              "al FEG.",
    /* C29 */ "I dati in bande d'ottava e i livelli di potenza sonora ponderati A nel condotto di mandata LwoA non "
              "sono coperti dalla licenza AMCA International.",
};

}  // namespace

// These spans view arrays with static storage duration in this file, so they stay valid for the
// whole run.
const std::span<const FormulaCertificazione> formule_certificazione{formule};
const std::span<const FormulaCertificazione> formule_certificazione_ESP{formule_ESP};
// frasi_ENU.size() is 31 and frasi_ITA.size() is 29; these sizes are the upper bound that
// componi_formula checks.
const Frasi frasi_ENU{frasi_en};
const Frasi frasi_ITA{frasi_it};

// Walks the formula token by token, building the text as it goes and keeping one flag that says
// whether the last token was a sentence. A single bad token drops the whole statement rather than
// returning a partial text.
std::optional<QString> componi_formula(const char* formula, Frasi frasi) {
    QString testo;
    bool dopo_frase = false;  // a blank goes between two sentences in a row
    // SkipEmptyParts makes a run of several blanks behave like one, so no empty token ever reaches
    // the checks below.
    const QStringList parti = QString::fromLatin1(formula).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& parte : parti) {
        if (parte == QLatin1String("/")) {
            // A line break resets the flag, so the sentence after "/" starts its line without a
            // leading blank.
            testo += QLatin1String("\r\n");
            dopo_frase = false;
        } else if (parte == QLatin1String("+")) {
            // The flag is cleared and nothing is added, so the next sentence follows the previous
            // one directly, as in "C21 + C22".
            dopo_frase = false;
        } else if (parte.startsWith(QLatin1Char('C'))) {
            bool numero_ok = false;
            // The digits after C are parsed; a bare "C" or "C5x" leaves numero_ok false.
            const int n = parte.mid(1).toInt(&numero_ok);
            // Sentence numbers run from 1 to the list size, so C0, or C30 against the 29 Italian
            // sentences, gives std::nullopt.
            if (!numero_ok || n < 1 || n > static_cast<int>(frasi.size())) return std::nullopt;
            // The blank goes only between two sentences in a row: "C1 C2" gives sentence 1, one
            // blank, sentence 2.
            if (dopo_frase) testo += QLatin1Char(' ');
            testo += QString::fromUtf8(frasi[static_cast<std::size_t>(n - 1)]);
            dopo_frase = true;
        } else {
            // Any other token, such as a lowercase "c5" or "-", is refused.
            return std::nullopt;
        }
    }
    // An empty formula gives an empty string, not std::nullopt, and one that ends with "/" ends
    // with CR LF.
    return testo;
}

}  // namespace soffil::testi_dati
