// Writes the certification texts that the catalogue shows when a certified
// series is expanded: one file per range and language, <range>_C_<LNG>.txt,
// Windows-1252 with CR LF. No CUS file: the custom language falls back to
// the English one.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoWriters.h"

namespace {

// Language codes in the order that every Certification's texts array follows. Each code becomes
// the last part of a file name, so these five codes decide which language files are written for
// every range.
constexpr std::array<const char*, 5> kLanguages = {"DEU", "ENU", "ESP", "FRA", "ITA"};

// One certified range and its text in each language. Each entry in kCertifications produces one
// file per language.
struct Certification {
    // File name prefix. For example, "CBR" gives CBR_C_DEU.txt up to CBR_C_ITA.txt.
    const char* range;
    // Texts are matched to languages by index alone: texts[l] is written to the file named with
    // kLanguages[l]. Swapping two entries here would silently put, for instance, the French text
    // into the _ESP file. Nothing checks the text's language against its code.
    std::array<const char*, 5> texts;  // UTF-8, lines separated by "\n", in kLanguages order
};

// The scope of each series and the company that certifies it follow its
// certification code in the fan archive (CBR-S 1, CBR-HT 2, DDM-T 3, DDM-TW 5,
// PLR-S 4; odd codes the S.p.A., even ones the Sdn. Bhd.; DDM-S is not
// certified).
const std::vector<Certification> kCertifications = {
    {"CBR",
     {"Orvesta Morsland S.p.A. bestätigt, dass die hier gezeigten Ventilatoren der Baureihe CBR-S das "
      "AMCA-Siegel tragen dürfen.\n"
      "CBR-S: zertifiziert für Luftleistung.\n"
      "Orvesta Morsland Sdn. Bhd. bestätigt, dass die hier gezeigten Ventilatoren der Baureihe CBR-HT das "
      "AMCA-Siegel tragen dürfen.\n"
      "CBR-HT: zertifiziert für Schall- und Luftleistung.\n"
      "Die Werte beruhen auf Prüfungen nach AMCA Publication 211 und 311 und erfüllen die Anforderungen des AMCA "
      "Certified Ratings Program.\n"
      "Zertifiziert für Einbauart B: freie Ansaugung, Druckseite mit Kanal. Die Leistung enthält keine "
      "Übertragungsverluste, die Werte kein Zubehör.",
      "Orvesta Morsland S.p.A. certifies that the CBR-S fans shown herein are licensed to bear the AMCA Seal.\n"
      "CBR-S: licensed for air performance.\n"
      "Orvesta Morsland Sdn. Bhd. certifies that the CBR-HT fans shown herein are licensed to bear the AMCA "
      "Seal.\n"
      "CBR-HT: licensed for sound and air performance.\n"
      "The ratings are based on tests and procedures performed in accordance with AMCA Publications 211 and 311 "
      "and comply with the requirements of the AMCA Certified Ratings Program.\n"
      "Performance certified is for installation type B: free inlet, ducted outlet. Power excludes transmission "
      "losses; ratings exclude accessories.",
      "Orvesta Morsland S.p.A. certifica que los ventiladores CBR-S aquí mostrados están autorizados a llevar "
      "el sello AMCA.\n"
      "CBR-S: certificado para prestaciones aerodinámicas.\n"
      "Orvesta Morsland Sdn. Bhd. certifica que los ventiladores CBR-HT aquí mostrados están autorizados a "
      "llevar el sello AMCA.\n"
      "CBR-HT: certificado para prestaciones acústicas y aerodinámicas.\n"
      "Los valores se basan en ensayos y procedimientos según las publicaciones AMCA 211 y 311 y cumplen los "
      "requisitos del AMCA Certified Ratings Program.\n"
      "Prestaciones certificadas para la instalación tipo B: aspiración libre, impulsión conducida. La potencia "
      "no incluye pérdidas de transmisión; los valores no incluyen accesorios.",
      "Orvesta Morsland S.p.A. certifie que les ventilateurs CBR-S présentés ici sont autorisés à porter le "
      "sceau AMCA.\n"
      "CBR-S : certifié pour les performances aérauliques.\n"
      "Orvesta Morsland Sdn. Bhd. certifie que les ventilateurs CBR-HT présentés ici sont autorisés à porter le "
      "sceau AMCA.\n"
      "CBR-HT : certifié pour les performances acoustiques et aérauliques.\n"
      "Les valeurs reposent sur des essais et procédures conformes aux publications AMCA 211 et 311 et "
      "satisfont aux exigences de l'AMCA Certified Ratings Program.\n"
      "Performances certifiées pour l'installation de type B : aspiration libre, refoulement en conduit. La "
      "puissance n'inclut pas les pertes de transmission ; les valeurs n'incluent pas les accessoires.",
      "Orvesta Morsland S.p.A. certifica che i ventilatori CBR-S qui riportati sono autorizzati a portare il "
      "sigillo AMCA.\n"
      "CBR-S: certificato per le prestazioni aerauliche.\n"
      "Orvesta Morsland Sdn. Bhd. certifica che i ventilatori CBR-HT qui riportati sono autorizzati a portare il "
      "sigillo AMCA.\n"
      "CBR-HT: certificato per le prestazioni acustiche e aerauliche.\n"
      "I valori si basano su prove e procedure secondo le pubblicazioni AMCA 211 e 311 e soddisfano i requisiti "
      "dell'AMCA Certified Ratings Program.\n"
      "Prestazioni certificate per l'installazione di tipo B: aspirazione libera, mandata canalizzata. La "
      "potenza non comprende le perdite di trasmissione; i valori non comprendono gli accessori."}},
    {"DDM",
     {"Orvesta Morsland S.p.A. bestätigt, dass die hier gezeigten Ventilatoren der Baureihen DDM-T und DDM-TW das "
      "AMCA-Siegel tragen dürfen.\n"
      "DDM-T: zertifiziert für Schall- und Luftleistung.\n"
      "DDM-TW: zertifiziert für Schall- und Luftleistung und FEG.\n"
      "Die Baureihe DDM-S ist nicht zertifiziert.\n"
      "Die Werte beruhen auf Prüfungen nach AMCA Publication 211 und 311 und erfüllen die Anforderungen des AMCA "
      "Certified Ratings Program.",
      "Orvesta Morsland S.p.A. certifies that the DDM-T and DDM-TW fans shown herein are licensed to bear the "
      "AMCA Seal.\n"
      "DDM-T: licensed for sound and air performance.\n"
      "DDM-TW: licensed for sound and air performance and FEG.\n"
      "The DDM-S series is not certified.\n"
      "The ratings are based on tests and procedures performed in accordance with AMCA Publications 211 and 311 "
      "and comply with the requirements of the AMCA Certified Ratings Program.",
      "Orvesta Morsland S.p.A. certifica que los ventiladores DDM-T y DDM-TW aquí mostrados están autorizados a "
      "llevar el sello AMCA.\n"
      "DDM-T: certificado para prestaciones acústicas y aerodinámicas.\n"
      "DDM-TW: certificado para prestaciones acústicas y aerodinámicas y FEG.\n"
      "La serie DDM-S no está certificada.\n"
      "Los valores se basan en ensayos y procedimientos según las publicaciones AMCA 211 y 311 y cumplen los "
      "requisitos del AMCA Certified Ratings Program.",
      "Orvesta Morsland S.p.A. certifie que les ventilateurs DDM-T et DDM-TW présentés ici sont autorisés à "
      "porter le sceau AMCA.\n"
      "DDM-T : certifié pour les performances acoustiques et aérauliques.\n"
      "DDM-TW : certifié pour les performances acoustiques et aérauliques et le FEG.\n"
      "La série DDM-S n'est pas certifiée.\n"
      "Les valeurs reposent sur des essais et procédures conformes aux publications AMCA 211 et 311 et "
      "satisfont aux exigences de l'AMCA Certified Ratings Program.",
      "Orvesta Morsland S.p.A. certifica che i ventilatori DDM-T e DDM-TW qui riportati sono autorizzati a "
      "portare il sigillo AMCA.\n"
      "DDM-T: certificato per le prestazioni acustiche e aerauliche.\n"
      "DDM-TW: certificato per le prestazioni acustiche e aerauliche e FEG.\n"
      "La serie DDM-S non è certificata.\n"
      "I valori si basano su prove e procedure secondo le pubblicazioni AMCA 211 e 311 e soddisfano i requisiti "
      "dell'AMCA Certified Ratings Program."}},
    {"PLR",
     {"Orvesta Morsland Sdn. Bhd. bestätigt, dass die hier gezeigten Ventilatoren der Baureihe PLR das "
      "AMCA-Siegel tragen dürfen.\n"
      "PLR-S: zertifiziert für Schall- und Luftleistung und FEG.\n"
      "Die Werte beruhen auf Prüfungen nach AMCA Publication 211 und 311 und erfüllen die Anforderungen des AMCA "
      "Certified Ratings Program.\n"
      "Oktavbanddaten und Schallleistungspegel im Druckkanal sind nicht AMCA-lizenziert.",
      "Orvesta Morsland Sdn. Bhd. certifies that the PLR fans shown herein are licensed to bear the AMCA Seal.\n"
      "PLR-S: licensed for sound and air performance and FEG.\n"
      "The ratings are based on tests and procedures performed in accordance with AMCA Publications 211 and 311 "
      "and comply with the requirements of the AMCA Certified Ratings Program.\n"
      "Octave band data and sound power levels in the outlet duct are not AMCA licensed.",
      "Orvesta Morsland Sdn. Bhd. certifica que los ventiladores PLR aquí mostrados están autorizados a llevar "
      "el sello AMCA.\n"
      "PLR-S: certificado para prestaciones acústicas y aerodinámicas y FEG.\n"
      "Los valores se basan en ensayos y procedimientos según las publicaciones AMCA 211 y 311 y cumplen los "
      "requisitos del AMCA Certified Ratings Program.\n"
      "Los datos por bandas de octava y los niveles de potencia sonora en el conducto de impulsión no tienen "
      "licencia AMCA.",
      "Orvesta Morsland Sdn. Bhd. certifie que les ventilateurs PLR présentés ici sont autorisés à porter le "
      "sceau AMCA.\n"
      "PLR-S : certifié pour les performances acoustiques et aérauliques et le FEG.\n"
      "Les valeurs reposent sur des essais et procédures conformes aux publications AMCA 211 et 311 et "
      "satisfont aux exigences de l'AMCA Certified Ratings Program.\n"
      "Les données par bande d'octave et les niveaux de puissance acoustique dans le conduit de refoulement ne "
      "sont pas sous licence AMCA.",
      "Orvesta Morsland Sdn. Bhd. certifica che i ventilatori PLR qui riportati sono autorizzati a portare il "
      "sigillo AMCA.\n"
      "PLR-S: certificato per le prestazioni acustiche e aerauliche e FEG.\n"
      "I valori si basano su prove e procedure secondo le pubblicazioni AMCA 211 e 311 e soddisfano i requisiti "
      "dell'AMCA Certified Ratings Program.\n"
      "I dati per bande d'ottava e i livelli di potenza sonora nel condotto di mandata non sono sotto licenza "
      "AMCA."}},
};

// Writes one file for every pair of range and language, so the three ranges and five languages
// give fifteen files. Each file name is the range, "_C_", the language code and ".txt", joined
// under folder. For example, "DDM" with "FRA" becomes folder/DDM_C_FRA.txt.
void writeCertifications(const std::filesystem::path& folder) {
    // The files do not depend on each other. The loop order only decides the order in which they
    // are written, not their content.
    for (const Certification& c : kCertifications)
        for (std::size_t l = 0; l < kLanguages.size(); ++l)
            demo::writeText1252(folder / (std::string(c.range) + "_C_" + kLanguages[l] + ".txt"), c.texts[l]);
}

// Initializing this namespace-scope constant calls registerWriter during static initialization, so
// the writer is registered without any explicit call from elsewhere. The value exists only to
// force that call. Because it sits in an unnamed namespace, it does not clash with the variable of
// the same name in BeltArchive.cpp.
const bool registered = demo::registerWriter(61, "certification texts", &writeCertifications);

}  // namespace
