// Every text box of the program that keeps at most a number of characters:
// the user data, the print dialog's header fields and notes, the offer
// request's date, author and product note. A key past the limit is refused
// with a beep and the text and caret stay; a paste is cut at the limit at the
// caret. The user data, kept single-byte in the settings file, refuses the
// characters that the file cannot hold.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "AppQt.h"
#include "ArchiveFixture.h"
#include "CasellaLimitata.h"
#include "Finestre.h"
#include "Global.h"
#include "Impostazioni.h"
#include "Servizi.h"
#include "TastiProva.h"
#include "TastiSistema.h"
#include "Testo1252.h"
#include "Versione.h"
#include "frmOrdine.h"
#include "frmUserData.h"
#include "frm_printbox.h"

using namespace soffil;

namespace {

QString testo(QWidget* w) {
    if (auto* r = qobject_cast<QLineEdit*>(w)) return r->text();
    return qobject_cast<QPlainTextEdit*>(w)->toPlainText();
}

void imposta(QWidget* w, const QString& t) {
    if (auto* r = qobject_cast<QLineEdit*>(w)) r->setText(t);
    else qobject_cast<QPlainTextEdit*>(w)->setPlainText(t);
}

qsizetype cursore(QWidget* w) {
    if (auto* r = qobject_cast<QLineEdit*>(w)) return r->cursorPosition();
    return qobject_cast<QPlainTextEdit*>(w)->textCursor().position();
}

void metti_cursore(QWidget* w, qsizetype p) {
    if (auto* r = qobject_cast<QLineEdit*>(w)) {
        r->setCursorPosition(static_cast<int>(p));
        return;
    }
    auto* e = qobject_cast<QPlainTextEdit*>(w);
    QTextCursor c = e->textCursor();
    c.setPosition(static_cast<int>(p));
    e->setTextCursor(c);
}

// What a paste does: the text goes in at the caret.
void incolla(QWidget* w, const QString& t) {
    if (auto* r = qobject_cast<QLineEdit*>(w)) r->insert(t);
    else qobject_cast<QPlainTextEdit*>(w)->insertPlainText(t);
}

// A key that types t (any character, as a keyboard layout may give it).
void digita(QWidget* w, const QString& t) {
    QKeyEvent premi(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, t);
    QApplication::sendEvent(w, &premi);
    QKeyEvent rilascia(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, t);
    QApplication::sendEvent(w, &rilascia);
}

QString cifre(qsizetype n) {
    QString t;
    for (qsizetype i = 0; i < n; ++i) t += QChar(static_cast<char16_t>(u'0' + i % 10));
    return t;
}

// The window named, as its command opens it.
std::unique_ptr<QWidget> apri(const char* finestra, Stato& s) {
    if (QLatin1String(finestra) == QLatin1String("frmUserData")) return std::make_unique<frmUserData>(s);
    if (QLatin1String(finestra) == QLatin1String("frm_printbox"))
        return std::make_unique<frm_printbox>([](Superficie&, const CampiStampa&) {}, s);
    return std::make_unique<frmOrdine>(s);
}

class CaselleLimitate : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::appQt();
        precedenti = impostaServizi(&registrati);
        s.cartella_programma = QString::fromStdString(cartella.path().string());
        s.lingua = 2;
        s.separatore_decimale = '.';
        carica_testi(2, versione::titolo, s.testi);
    }
    void TearDown() override { impostaServizi(precedenti); }

    fixture::TempFolder cartella;
    Stato s;
    ServiziRegistrati registrati;
    Servizi* precedenti = nullptr;
};

TEST_F(CaselleLimitate, OgniCasellaRifiutaOltreIlLimiteSenzaAlterareIlTesto) {
    struct Casella {
        const char* finestra;
        const char* nome;
        qsizetype limite;
        bool solo_1252;
        int peso_a_capo;
    };
    const Casella caselle[] = {
        {"frmUserData", "Text1_0", 30, true, 1},  {"frmUserData", "Text1_1", 30, true, 1},
        {"frmUserData", "Text1_2", 80, true, 2},  {"frmUserData", "Text1_3", 40, true, 1},
        {"frmUserData", "Text1_4", 40, true, 1},  {"frmUserData", "Text1_5", 30, true, 1},
        {"frmUserData", "Text1_6", 10, true, 1},  {"frmUserData", "Text1_7", 20, true, 1},
        {"frmUserData", "Text1_8", 20, true, 1},  {"frmUserData", "Text1_9", 50, true, 1},
        {"frm_printbox", "Text2_0", 30, false, 1}, {"frm_printbox", "Text2_1", 30, false, 1},
        {"frm_printbox", "Text2_2", 30, false, 1}, {"frm_printbox", "Text1", 300, false, 1},
        {"frmOrdine", "Data", 10, false, 1},       {"frmOrdine", "Compilatore", 30, false, 1},
        {"frmOrdine", "Text1", 100, false, 1},
    };
    s.tipo_stampa = 3;  // the notes box shows for the data sheet
    for (const Casella& c : caselle) {
        SCOPED_TRACE(std::string(c.finestra) + "." + c.nome);
        const std::unique_ptr<QWidget> finestra = apri(c.finestra, s);
        auto* w = finestra->findChild<QWidget*>(QString::fromLatin1(c.nome));
        ASSERT_NE(w, nullptr);
        if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setReadOnly(false);  // the offer note opens with a row
        finestra->show();

        // The rule on the box is the one of the table.
        const CasellaLimitata* regola = regola_casella(w);
        ASSERT_NE(regola, nullptr);
        EXPECT_EQ(regola->regole().limite, c.limite);
        EXPECT_EQ(regola->regole().solo_1252, c.solo_1252);
        EXPECT_EQ(regola->regole().peso_a_capo, c.peso_a_capo);

        // Typing up to the limit and beyond: the first key fills it, the
        // others are refused, each with a beep; nothing moves.
        const QString pieno = cifre(c.limite - 1);
        imposta(w, pieno);
        metti_cursore(w, pieno.size());
        registrati.segnali = 0;
        QTest::keyClicks(w, QStringLiteral("ABCDEFGHIJ"));
        EXPECT_EQ(testo(w), pieno + QLatin1Char('A'));
        EXPECT_EQ(cursore(w), c.limite);
        EXPECT_EQ(registrati.segnali, 9);

        // A key in the middle of a full box: refused, caret where it was.
        metti_cursore(w, 3);
        QTest::keyClick(w, 'X');
        EXPECT_EQ(testo(w), pieno + QLatin1Char('A'));
        EXPECT_EQ(cursore(w), 3);
        EXPECT_EQ(registrati.segnali, 10);

        // A paste goes in at the caret, cut at the limit.
        const QString quasi = cifre(c.limite - 3);
        imposta(w, quasi);
        metti_cursore(w, 2);
        incolla(w, QStringLiteral("abcdef"));
        EXPECT_EQ(testo(w), quasi.left(2) + QStringLiteral("abc") + quasi.mid(2));
        EXPECT_EQ(cursore(w), 5);
        EXPECT_EQ(registrati.segnali, 11);

        // Below the limit every key goes in where it is typed.
        imposta(w, QStringLiteral("ab"));
        metti_cursore(w, 1);
        QTest::keyClicks(w, QStringLiteral("xy"));
        EXPECT_EQ(testo(w), QStringLiteral("axyb"));
        EXPECT_EQ(cursore(w), 3);
        EXPECT_EQ(registrati.segnali, 11);

        // Characters outside Windows-1252 (Hebrew, Arabic, a combining mark,
        // Chinese, an emoji) where the text is kept single-byte; accented
        // letters and the euro sign are kept.
        imposta(w, QString());
        for (const QString& estraneo : {QStringLiteral("\u05E9"), QStringLiteral("\u0628"), QStringLiteral("\u0301"),
                                        QStringLiteral("\u4E2D"), QStringLiteral("\U0001F600")})
            digita(w, estraneo);
        digita(w, QStringLiteral("\u00E9"));
        digita(w, QStringLiteral("\u20AC"));
        EXPECT_EQ(testo(w), c.solo_1252 ? QStringLiteral("\u00E9\u20AC")
                                        : QStringLiteral("\u05E9\u0628\u0301\u4E2D\U0001F600\u00E9\u20AC"));
        imposta(w, QString());
        incolla(w, QStringLiteral("a\u05E9b"));
        EXPECT_EQ(testo(w), c.solo_1252 ? QStringLiteral("ab") : QStringLiteral("a\u05E9b"));
        EXPECT_EQ(registrati.segnali, c.solo_1252 ? 11 + 6 : 11);

        // A line break takes two characters where it is kept as CR LF.
        if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
            imposta(w, cifre(c.limite - 2));
            metti_cursore(w, c.limite - 2);
            registrati.segnali = 0;
            QTest::keyClick(e, Qt::Key_Return);
            EXPECT_EQ(testo(w), cifre(c.limite - 2) + QLatin1Char('\n'));
            imposta(w, cifre(c.limite - 1));
            metti_cursore(w, c.limite - 1);
            QTest::keyClick(e, Qt::Key_Return);
            EXPECT_EQ(testo(w), c.peso_a_capo == 2 ? cifre(c.limite - 1) : cifre(c.limite - 1) + QLatin1Char('\n'));
            EXPECT_EQ(registrati.segnali, c.peso_a_capo == 2 ? 1 : 0);
        }
    }
}

// What was refused never enters the box's undo history: after a refused key
// or a paste cut at the limit, undo takes back what was let in, step by step,
// without a beep, and the caret stays inside the text.
TEST_F(CaselleLimitate, LAnnullaTornaIndietroDopoUnRifiuto) {
    QLineEdit riga;
    QPlainTextEdit righe;
    CasellaLimitata::applica(&riga, RegoleCasella{5});
    CasellaLimitata::applica(&righe, RegoleCasella{5});
    const auto annulla = [](QWidget* w) {
        if (auto* r = qobject_cast<QLineEdit*>(w)) r->undo();
        else qobject_cast<QPlainTextEdit*>(w)->undo();
    };
    for (QWidget* w : {static_cast<QWidget*>(&riga), static_cast<QWidget*>(&righe)}) {
        SCOPED_TRACE(w->metaObject()->className());
        w->show();
        // The paste key: cut at the limit, one step of undo.
        imposta(w, QStringLiteral("012"));
        metti_cursore(w, 3);
        QGuiApplication::clipboard()->setText(QStringLiteral("abcdef"));
        registrati.segnali = 0;
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(testo(w), QStringLiteral("012ab"));
        EXPECT_EQ(registrati.segnali, 1);
        annulla(w);
        EXPECT_EQ(testo(w), QStringLiteral("012"));
        EXPECT_EQ(registrati.segnali, 1);

        // Keys past the limit: refused; undo takes back the typing.
        imposta(w, QString());
        QTest::keyClicks(w, QStringLiteral("abcdeXY"));
        EXPECT_EQ(testo(w), QStringLiteral("abcde"));
        EXPECT_EQ(registrati.segnali, 3);
        for (int i = 0; i < 5 && !testo(w).isEmpty(); ++i) annulla(w);
        EXPECT_TRUE(testo(w).isEmpty()) << testo(w).toStdString();
        EXPECT_EQ(registrati.segnali, 3);
        EXPECT_LE(cursore(w), testo(w).size());
    }
}

// A value the program loads into a box longer than its limit (the user data
// of a settings file that keeps each field in 80 characters, as an earlier
// installation may have filled them all) comes in without the warning sound:
// nothing the user typed was refused. The User Data dialog, whose OK stores
// its boxes in the settings file, shows each value whole, so a field the
// user leaves alone is stored as it was; a box that takes a copy for a page
// (the print box's customer, the offer request's author) holds it cut to the
// limit, which is what its window stores for the run and the pages print. A
// value within the limit comes in whole; the box's undo history starts with it.
TEST_F(CaselleLimitate, UnValoreCaricatoOltreIlLimiteEntraSenzaSegnale) {
    // The widest characters of Windows-1252, and the settings file's 80 of them.
    const QString pieno = QStringLiteral("@\u2030\u0152\u2014").repeated(20);
    ASSERT_EQ(pieno.size(), 80);
    const struct {
        const char* finestra;
        const char* nome;
        std::function<void(Stato&)> carica;  // what the settings and the run hold as the window opens
        QString atteso;
    } caselle[] = {
        {"frmUserData", "Text1_0", [&](Stato& x) { x.dati_utente[0] = pieno; }, pieno},
        {"frmUserData", "Text1_1", [&](Stato& x) { x.dati_utente[1] = pieno; }, pieno},
        {"frmUserData", "Text1_2", [&](Stato& x) { x.dati_utente[2] = pieno; }, pieno},
        // The address's line breaks, kept as CR LF, show as line breaks.
        {"frmUserData", "Text1_2", [&](Stato& x) { x.dati_utente[2] = pieno.left(39) + "\r\n" + pieno.left(39); },
         pieno.left(39) + "\n" + pieno.left(39)},
        {"frmUserData", "Text1_2", [&](Stato& x) { x.dati_utente[2] = pieno.left(38) + "\r\n" + pieno.left(20) + "\r\n" + pieno.left(18); },
         pieno.left(38) + "\n" + pieno.left(20) + "\n" + pieno.left(18)},
        {"frmUserData", "Text1_3", [&](Stato& x) { x.dati_utente[3] = pieno; }, pieno},
        {"frmUserData", "Text1_4", [&](Stato& x) { x.dati_utente[4] = pieno; }, pieno},
        {"frmUserData", "Text1_5", [&](Stato& x) { x.dati_utente[5] = pieno; }, pieno},
        {"frmUserData", "Text1_6", [&](Stato& x) { x.dati_utente[6] = pieno; }, pieno},
        {"frmUserData", "Text1_7", [&](Stato& x) { x.dati_utente[7] = pieno; }, pieno},
        {"frmUserData", "Text1_8", [&](Stato& x) { x.dati_utente[8] = pieno; }, pieno},
        {"frmUserData", "Text1_9", [&](Stato& x) { x.dati_utente[9] = pieno; }, pieno},
        {"frmUserData", "Text1_6", [&](Stato& x) { x.dati_utente[6] = pieno.left(11).leftJustified(80); }, pieno.left(11)},
        {"frmUserData", "Text1_0", [&](Stato& x) { x.dati_utente[0] = QStringLiteral("ACME Fans").leftJustified(80); },
         QStringLiteral("ACME Fans")},
        // The company is the customer at the run's first print.
        {"frm_printbox", "Text2_0", [&](Stato& x) { x.dati_utente[0] = pieno; }, pieno.left(30)},
        {"frm_printbox", "Text2_0", [&](Stato& x) { x.dati_utente[0] = pieno.left(30).leftJustified(80); }, pieno.left(30)},
        {"frm_printbox", "Text2_0",
         [&](Stato& x) {
             x.dati_utente[0] = pieno;
             x.dati_stampa[0] = QStringLiteral("Fan Buyers Ltd");
         },
         QStringLiteral("Fan Buyers Ltd")},
        {"frmOrdine", "Compilatore", [&](Stato& x) { x.dati_utente[1] = pieno; }, pieno.left(30)},
        {"frmOrdine", "Compilatore", [&](Stato& x) { x.dati_utente[1] = QStringLiteral("Luca Bianchi").leftJustified(80); },
         QStringLiteral("Luca Bianchi")},
    };
    s.tipo_stampa = 3;
    for (const auto& c : caselle) {
        SCOPED_TRACE(std::string(c.finestra) + "." + c.nome + " loaded with \"" + c.atteso.left(20).toStdString() + "\"");
        s.dati_utente = {};
        s.dati_stampa = {};
        c.carica(s);
        registrati.segnali = 0;
        const std::unique_ptr<QWidget> finestra = apri(c.finestra, s);
        finestra->show();
        auto* w = finestra->findChild<QWidget*>(QString::fromLatin1(c.nome));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(testo(w), c.atteso);
        EXPECT_EQ(registrati.segnali, 0);
        // Stored as the box holds it.
        if (auto* dati = qobject_cast<frmUserData*>(finestra.get())) {
            dati->Command1_Click();
            const int i = QString::fromLatin1(c.nome).back().digitValue();
            EXPECT_EQ(s.dati_utente[static_cast<std::size_t>(i)], QString(c.atteso).replace("\n", "\r\n"));
        }
        if (auto* box = qobject_cast<frm_printbox*>(finestra.get())) {
            box->Command3_Click();
            EXPECT_EQ(s.dati_stampa[0], c.atteso);
        }
    }
}

// The address of 80 characters with two line breaks stays whole in the
// settings file, where each break takes CR LF.
TEST_F(CaselleLimitate, LIndirizzoPienoResta) {
    frmUserData f(s);
    f.show();
    QWidget* w = f.findChild<QWidget*>(QStringLiteral("Text1_2"));
    ASSERT_NE(w, nullptr);
    imposta(w, QString());
    QTest::keyClicks(w, cifre(37));
    QTest::keyClick(w, Qt::Key_Return);
    QTest::keyClicks(w, cifre(37));
    QTest::keyClick(w, Qt::Key_Return);
    QTest::keyClicks(w, QStringLiteral("abxyz"));
    f.Command1_Click();
    EXPECT_EQ(s.dati_utente[2], cifre(37) + QStringLiteral("\r\n") + cifre(37) + QStringLiteral("\r\nab"));
    EXPECT_EQ(s.dati_utente[2].size(), 80);
}

// A settings file an earlier installation wrote keeps each user-data field in
// 80 characters, more than most boxes of the User Data dialog take. The user
// opens the dialog and changes another field (types a new telephone, pastes a
// fax, deletes the e-mail) or nothing, and presses OK: the long field goes
// back to the settings file whole, at every OK, twenty times over. Changed
// itself, it keeps its limit: a key typed at its end is refused with a beep
// and it stays whole; what the user deletes of it goes, what he types in
// place of all of it is stored.
TEST_F(CaselleLimitate, UnDatoUtenteNonToccatoRestaInteroNelFileDelleImpostazioni) {
    // The widest characters of Windows-1252, and the settings file's 80 of them.
    const QString pieno = QStringLiteral("@\u2030\u0152\u2014").repeated(20);
    ASSERT_EQ(pieno.size(), 80);
    const QString file = percorso_default(s);
    // A key or a shortcut to box w, as the window system delivers it to the
    // box that has the focus (a shortcut's text is no letter).
    const auto tasto = [](QWidget* w, int key, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        w->setFocus();
        fixture::batti_tasto(key, mod);
    };
    const auto casella = [](frmUserData& f, int i) {
        return f.findChild<QWidget*>(QStringLiteral("Text1_%1").arg(i));
    };
    const struct {
        const char* nome;
        int altro;  // the field the user changes (-1: the long one itself, nothing else)
        std::function<void(QWidget*)> modifica;
        QString altro_atteso;  // what that field is stored as
    } modifiche[] = {
        {"OK only", -1, [](QWidget*) {}, QString()},
        {"a new telephone typed over the old", 7,
         [&](QWidget* w) {
             tasto(w, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(w, QStringLiteral("+39 02 1234567"));
         },
         QStringLiteral("+39 02 1234567")},
        {"a fax pasted with the paste key", 8,
         [&](QWidget* w) {
             tasto(w, Qt::Key_A, Qt::ControlModifier);
             QGuiApplication::clipboard()->setText(QStringLiteral("+39 02 7654321"));
             tasto(w, Qt::Key_V, Qt::ControlModifier);
         },
         QStringLiteral("+39 02 7654321")},
        {"the e-mail deleted", 9,
         [&](QWidget* w) {
             tasto(w, Qt::Key_A, Qt::ControlModifier);
             tasto(w, Qt::Key_Delete);
         },
         QString()},
    };
    // The long field in each box, the address with its line breaks too.
    struct Lungo {
        int campo;
        QString valore;  // as the settings file keeps it
    };
    std::vector<Lungo> lunghi;
    for (int i = 0; i < 10; ++i) lunghi.push_back({i, pieno});
    lunghi.push_back({2, pieno.left(38) + "\r\n" + pieno.left(20) + "\r\n" + pieno.left(18)});
    // The settings file as an earlier installation left it; the program reads
    // it at its start.
    const auto installazione = [&](const Lungo& l) {
        s.dati_utente = {};
        s.dati_utente[l.campo] = l.valore;
        for (int i = 0; i < 10; ++i)
            if (i != l.campo) s.dati_utente[static_cast<std::size_t>(i)] = QStringLiteral("Field %1").arg(i);
        ASSERT_TRUE(salva_default(s));
        s.dati_utente = {};
        ASSERT_TRUE(leggi_default(s));
    };
    // What the settings file keeps of field i.
    const auto nel_file = [&](int i) {
        Stato letto;
        letto.cartella_programma = s.cartella_programma;
        EXPECT_TRUE(leggi_default(letto));
        return senzaBlanchiFinali(letto.dati_utente[static_cast<std::size_t>(i)]);
    };
    const auto byte_del_file = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    for (const Lungo& l : lunghi)
        for (const auto& m : modifiche) {
            const int altro = m.altro == l.campo ? 0 : m.altro;
            SCOPED_TRACE(QStringLiteral("field %1 of %2 characters, %3 (field %4)")
                             .arg(l.campo)
                             .arg(l.valore.size())
                             .arg(QLatin1String(m.nome))
                             .arg(altro)
                             .toStdString());
            installazione(l);
            if (HasFatalFailure()) return;
            registrati.segnali = 0;
            {
                frmUserData f(s);
                fixture::attiva(&f);
                if (altro >= 0) m.modifica(casella(f, altro));
                EXPECT_EQ(testo(casella(f, l.campo)), QString(l.valore).replace("\r\n", "\n"));
                f.Command1_Click();
            }
            EXPECT_EQ(registrati.segnali, 0);
            EXPECT_EQ(s.dati_utente[static_cast<std::size_t>(l.campo)], l.valore);
            EXPECT_EQ(nel_file(l.campo), l.valore);
            EXPECT_TRUE(byte_del_file().contains(a1252(l.valore)));
            if (altro >= 0) {
                EXPECT_EQ(nel_file(altro), m.altro_atteso);
            } else {
                // Each start of the program opens it again on the file the last OK wrote.
                for (int volta = 0; volta < 20; ++volta) {
                    s.dati_utente = {};
                    ASSERT_TRUE(leggi_default(s));
                    frmUserData f(s);
                    f.show();
                    f.Command1_Click();
                }
                EXPECT_EQ(nel_file(l.campo), l.valore);
            }
        }

    // The long field changed itself.
    const struct {
        const char* nome;
        std::function<void(QWidget*)> modifica;
        QString atteso;
        int segnali;
    } proprie[] = {
        {"a key typed at its end: refused",
         [&](QWidget* w) {
             tasto(w, Qt::Key_End);
             QTest::keyClicks(w, QStringLiteral("x"));
         },
         pieno, 1},
        {"a paste at its start: refused",
         [&](QWidget* w) {
             tasto(w, Qt::Key_Home);
             QGuiApplication::clipboard()->setText(QStringLiteral("ACME "));
             tasto(w, Qt::Key_V, Qt::ControlModifier);
         },
         pieno, 1},
        {"its last character deleted",
         [&](QWidget* w) {
             tasto(w, Qt::Key_End);
             tasto(w, Qt::Key_Backspace);
         },
         pieno.left(79), 0},
        {"all of it typed over",
         [&](QWidget* w) {
             tasto(w, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(w, QStringLiteral("ACME Fans"));
         },
         QStringLiteral("ACME Fans"), 0},
    };
    for (const int campo : {0, 9})
        for (const auto& p : proprie) {
            SCOPED_TRACE(QStringLiteral("field %1, %2").arg(campo).arg(QLatin1String(p.nome)).toStdString());
            installazione({campo, pieno});
            if (HasFatalFailure()) return;
            registrati.segnali = 0;
            {
                frmUserData f(s);
                fixture::attiva(&f);
                p.modifica(casella(f, campo));
                f.Command1_Click();
            }
            EXPECT_EQ(registrati.segnali, p.segnali);
            EXPECT_EQ(nel_file(campo), p.atteso);
        }
}

// ---- keys with Alt ------------------------------------------------------------------

// A key with Alt, as X11 gives it (the letter's text with Alt among the
// modifiers), types nothing in any box of the windows with boxes to type
// into: the letters of Alt keys that name no control (User Data's Alt+E,
// Alt+D, Alt+H, the print box's Alt+D, Alt+P) neither. AltGr's characters,
// which X11 gives with the level switch and no Alt, type as ever, as does
// the letter alone. With the program's own keyboard rules.
TEST_F(CaselleLimitate, UnTastoConAltNonScriveNiente) {
    prepara_applicazione();
    struct Tasto {
        const char* nome;
        int tasto;
        Qt::KeyboardModifiers modificatori;
        QString testo;
        bool scrive;
    };
    const Tasto tasti[] = {
        {"Alt+E", Qt::Key_E, Qt::AltModifier, QStringLiteral("e"), false},
        {"Alt+D", Qt::Key_D, Qt::AltModifier, QStringLiteral("d"), false},
        {"Alt+H", Qt::Key_H, Qt::AltModifier, QStringLiteral("h"), false},
        {"Alt+P", Qt::Key_P, Qt::AltModifier, QStringLiteral("p"), false},
        {"Alt+Shift+D", Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("D"), false},
        {"Alt+5", Qt::Key_5, Qt::AltModifier, QStringLiteral("5"), false},
        {"AltGr+Q on a German keyboard", Qt::Key_At, Qt::GroupSwitchModifier, QStringLiteral("@"), true},
        {"AltGr+E on a German keyboard", Qt::Key_unknown, Qt::GroupSwitchModifier, QString(QChar(0x20AC)), true},
        {"AltGr+Q, the level switch not reported", Qt::Key_At, Qt::NoModifier, QStringLiteral("@"), true},
        {"E", Qt::Key_E, Qt::NoModifier, QStringLiteral("e"), true},
    };
    s.tipo_stampa = 3;  // the notes box shows for the data sheet
    for (const char* nome : {"frmUserData", "frm_printbox", "frmOrdine"})
        for (const Tasto& t : tasti) {
            const std::unique_ptr<QWidget> finestra = apri(nome, s);
            fixture::attiva(finestra.get());
            QList<QWidget*> caselle;
            for (QWidget* w : finestra->findChildren<QWidget*>())
                if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) && w->isVisible() &&
                    w->isEnabled() && !w->property("readOnly").toBool())
                    caselle << w;
            ASSERT_FALSE(caselle.isEmpty()) << nome;
            for (QWidget* w : caselle) {
                SCOPED_TRACE(std::string(nome) + "." + w->objectName().toStdString() + ", " + t.nome);
                imposta(w, QString());
                w->setFocus(Qt::TabFocusReason);
                ASSERT_EQ(QApplication::focusWidget(), w);
                const ulong ora = fixture::ora_tasto(10);
                for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
                    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
                        QGuiApplication::focusWindow(), ora + (tipo == QEvent::KeyRelease), tipo, t.tasto,
                        t.modificatori, t.testo);
                QApplication::processEvents();
                EXPECT_EQ(testo(w), t.scrive ? t.testo : QString());
            }
        }
}

}  // namespace
