// The demo archive's contacts page gives the maker's head office exactly as
// the program does (About box, page headers, offer request), in every
// language: its name and every line of its address, and nothing else.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "Testi.h"

namespace soffil {
namespace {

// The lines of the page's first paragraph as a browser shows them: breaks
// end a line, tags go, entities read as their characters.
QStringList righe_primo_paragrafo(const QString& pagina) {
    const qsizetype inizio = pagina.indexOf(QStringLiteral("<p>"));
    const qsizetype fine = pagina.indexOf(QStringLiteral("</p>"), inizio);
    if (inizio < 0 || fine < 0) return {};
    QStringList righe;
    for (QString riga : pagina.mid(inizio + 3, fine - inizio - 3).split(QStringLiteral("<br>"))) {
        riga.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        riga.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        riga.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        riga.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        riga.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        righe << riga.trimmed();
    }
    return righe;
}

TEST(PagineInformazioni, ContactsGiveTheHeadOfficeOfTheProgram) {
    QFile file(QStringLiteral(SOFFIL_BIN_DIR "/Orvesta_it/Info/contacts.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(pagina.contains(QStringLiteral("charset=\"utf-8\"")));
    const QStringList righe = righe_primo_paragrafo(pagina);
    for (int lingua = 1; lingua <= 5; ++lingua) {
        SCOPED_TRACE(lingua);
        Testi testi;
        carica_testi(lingua, QStringLiteral("Soffil"), testi);
        const QStringList attese = QStringList{testi.nomi_sedi[kSedeCentrale].trimmed()} +
                                   righe_indirizzo(testi.indirizzi_sedi[kSedeCentrale]);
        EXPECT_EQ(righe, attese);
        // What the About box shows is among them, in its order.
        const QStringList about = sede_centrale_in_breve(testi);
        ASSERT_GE(righe.size(), about.size());
        EXPECT_EQ(righe.mid(0, about.size()), about);
    }
    // The web address is a link to itself.
    EXPECT_TRUE(pagina.contains(QStringLiteral("<a href=\"https://www.orvesta-morsland.example/\">")));
}

}  // namespace
}  // namespace soffil
