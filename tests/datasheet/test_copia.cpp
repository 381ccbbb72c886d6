// The data sheet's keyboard commands: Ctrl+C and Ctrl+N texts byte for byte,
// the modifier state compared for equality, and R switching the rounding of
// AMCA 301 sound levels.
#include <QKeyEvent>
#include <QLineEdit>

#include "SchedaFixture.h"

namespace {

using soffil::FanRecord;

// Key release on a control of the window, as the user's keyboard sends it.
void rilascia(QWidget* w, Qt::Key tasto, Qt::KeyboardModifiers modificatori) {
    // A release, not a press, is what these tests send; sendEvent delivers it synchronously, so
    // the clipboard can be checked on the very next line.
    QKeyEvent e(QEvent::KeyRelease, tasto, modificatori);
    QCoreApplication::sendEvent(w, &e);
}

// The fixture pins each value the copied texts show, so expected strings can be written out in
// full and compared exactly.
class CopiaScheda : public fixture::Scheda {
protected:
    // A demo fan with values chosen for the test, at a free outlet: the
    // library then returns its inlet and outlet spectra as they are.
    FanRecord ventola(const QString& nome) {
        // Both series are selected so that a BS 848 fan (CBR, noise_type 2) and an AMCA 301 fan
        // (DDM, noise_type 3) can be found among the results.
        seleziona({"CBR-S", "DDM-S"}, 3000, 500, true, true);
        for (int i = 0; i <= s.ultimo_risultato; ++i) {
            FanRecord r = s.risultati[static_cast<std::size_t>(i)];
            // Stored names carry trailing padding, which the copied first line keeps, so the match
            // compares trimmed names.
            if (r.nome.trimmed() != nome) continue;
            r.stato = QStringLiteral("            ");
            // Values are picked so the rounding shows: static efficiency 0.7234 × 412.6 / 500.2 ≈
            // 0.5967 is copied as 59.7, 412.6 Pa as 413, and 1.23456 kW as 1.235.
            r.rendimento = 0.7234f;
            r.portata = 3000;
            r.pressione_totale = 500.2f;
            r.pressione_statica = 412.6f;
            r.pressione_dinamica = 87.6f;
            r.giri = 1452.4f;
            r.potenza = 1.23456f;
            r.potenza_motore = 1.5f;
            r.velocita_uscita = 10.26f;
            const float aspirazione[8] = {61.2f, 66.4f, 70.1f, 72.8f, 73.3f, 71.9f, 68.5f, 63.0f};
            const float mandata[8] = {64.3f, 69.6f, 74.2f, 76.0f, 77.7f, 75.5f, 72.1f, 66.8f};
            // Eight octave bands, 63 Hz to 8 kHz, in the order the copied rows list them.
            std::copy(aspirazione, aspirazione + 8, r.spettro_aspirazione);
            std::copy(mandata, mandata + 8, r.spettro_mandata);
            r.lw_aspirazione_tot = 79.44f;
            r.lwa_aspirazione = 77.06f;
            r.lw_mandata_tot = 82.56f;
            r.lwa_mandata = 80.94f;
            return r;
        }
        // With no match, the test is marked failed but goes on with a default record.
        ADD_FAILURE() << "no " << nome.toStdString();
        return {};
    }
};

TEST_F(CopiaScheda, CtrlCAndCtrlNTextsByteForByte) {
    s.risultati[0] = ventola("CBR 400 S");
    auto w = apri(0);
    ASSERT_EQ(w->noise_type, 2);  // BS 848: one decimal

    // From a belt-input box, as from any control.
    rilascia(w->Trasm_in[1], Qt::Key_C, Qt::ControlModifier);
    // Blocks are split by CRLF with no trailing one, and whole values lose their decimal: 76.0 is
    // written as "76" and 63.0 as "63".
    const QString attesoC = QStringLiteral(
        "CBR 400 S         \r\n"
        "\r\n"
        " Volume Flow\t\t\t3000\tm³/h\r\n"
        " Total Pressure\t\t\t500\tPa\r\n"
        " Static Pressure\t\t\t413\tPa\r\n"
        " Fan Speed\t\t\t1452\trpm\r\n"
        " Fan Power\t\t\t1.235\tkW\r\n"
        " Total EFFICIENCY\t\t\t72.3\t %\r\n"
        " Static Efficiency\t\t\t59.7\t %\r\n"
        "\r\n"
        "dBW\t\tInlet side External - Lwi\t\t\tOutlet side Ext. - Lwo\r\n"
        "Lin.\t\t79.4\t\t\t82.6\r\n"
        "AW\t\t77.1\t\t\t80.9\r\n"
        "63 Hz\t\t61.2\t\t\t64.3\r\n"
        "125 Hz\t\t66.4\t\t\t69.6\r\n"
        "250 Hz\t\t70.1\t\t\t74.2\r\n"
        "500 Hz\t\t72.8\t\t\t76\r\n"
        "1 kHz\t\t73.3\t\t\t77.7\r\n"
        "2 kHz\t\t71.9\t\t\t75.5\r\n"
        "4 kHz\t\t68.5\t\t\t72.1\r\n"
        "8 kHz\t\t63\t\t\t66.8");
    EXPECT_EQ(script.appunti, attesoC);

    // Ctrl+N copies only the level columns, without labels: Lin, AW, then the eight bands.
    rilascia(w.get(), Qt::Key_N, Qt::ControlModifier);
    const QString attesoN = QStringLiteral(
        "\t79.4\t\t\t82.6\r\n"
        "\t77.1\t\t\t80.9\r\n"
        "\t61.2\t\t\t64.3\r\n"
        "\t66.4\t\t\t69.6\r\n"
        "\t70.1\t\t\t74.2\r\n"
        "\t72.8\t\t\t76\r\n"
        "\t73.3\t\t\t77.7\r\n"
        "\t71.9\t\t\t75.5\r\n"
        "\t68.5\t\t\t72.1\r\n"
        "\t63\t\t\t66.8");
    EXPECT_EQ(script.appunti, attesoN);

    // Other modifier states copy nothing.
    for (const Qt::KeyboardModifiers m :
         {Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier), Qt::KeyboardModifiers(Qt::NoModifier)}) {
        script.appunti.clear();
        rilascia(w->Trasm_in[0], Qt::Key_C, m);
        rilascia(w->Trasm_in[0], Qt::Key_N, m);
        EXPECT_TRUE(script.appunti.isEmpty()) << int(m);
    }
}

TEST_F(CopiaScheda, CopyHoldsTheUnitsShown) {
    s.risultati[0] = ventola("CBR 400 S");
    // These units give 3000/3600 = 0.833 m³/s, 500.2 Pa ≈ 2.01 in wg and 1.23456 kW ≈ 1.656 hp.
    unita(1, 3, 0, true);
    auto w = apri(0);
    rilascia(w.get(), Qt::Key_C, Qt::ControlModifier);
    const QStringList righe = script.appunti.split("\r\n");
    // The 21 lines are: name, blank, seven values, blank, header, Lin, AW and eight bands.
    ASSERT_EQ(righe.size(), 21);
    EXPECT_EQ(righe[2], " Volume Flow\t\t\t0.833\tm³/s");
    EXPECT_EQ(righe[3], " Total Pressure\t\t\t2.01\tin wg");
    EXPECT_EQ(righe[6], " Fan Power\t\t\t1.656\thp");
}

TEST_F(CopiaScheda, RSwitchesTheRoundingOfAmca301Levels) {
    FanRecord r = ventola("DDM 10-10 S");
    // Both totals are exact halves, so rounding half to even turns them into 84 and 86.
    r.lw_aspirazione_tot = 84.5f;
    r.lwa_aspirazione = 85.5f;
    s.risultati[0] = r;
    auto w = apri(0);
    ASSERT_EQ(w->noise_type, 3);
    struct Passo {
        Qt::KeyboardModifiers modificatori;
        int flag_round;
        QString lineare, pesato;
    };
    // Ctrl+R sets one decimal (flag 0); R alone and Shift+R keep that setting; Ctrl+Shift+R goes
    // back to whole decibels (flag -1).
    const Passo passi[] = {
        {Qt::NoModifier, -1, "84", "86"},  // as opened: whole decibels, halves to the even one
        {Qt::ControlModifier, 0, "84.5", "85.5"}, {Qt::NoModifier, 0, "84.5", "85.5"},  // R alone refreshes
        {Qt::ShiftModifier, 0, "84.5", "85.5"},   {Qt::ControlModifier | Qt::ShiftModifier, -1, "84", "86"},
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(int(p.modificatori));
        rilascia(w->Trasm_in[2], Qt::Key_R, p.modificatori);
        EXPECT_EQ(w->flag_round, p.flag_round);
        EXPECT_EQ(w->noise_dec, p.flag_round ? 0 : 1);
        EXPECT_EQ(w->Label2[17]->text(), p.lineare);
        EXPECT_EQ(w->Label2[20]->text(), p.pesato);
        // The sheet's data row holds the same text as the label, so both follow the rounding.
        EXPECT_EQ(w->dati().rumore[1].valori[8], p.lineare);
    }
    // The copy holds the values as shown.
    rilascia(w.get(), Qt::Key_R, Qt::ControlModifier);
    rilascia(w.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(script.appunti.startsWith("\t84.5\t\t\t")) << script.appunti.toStdString();
}

TEST_F(CopiaScheda, RKeepsOneDecimalForBs848Levels) {
    s.risultati[0] = ventola("CBR 400 S");
    auto w = apri(0);
    // Ctrl+Shift+R sets flag -1, yet BS 848 levels keep one decimal, so 79.44 still shows as 79.4.
    rilascia(w.get(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w->flag_round, -1);
    EXPECT_EQ(w->noise_dec, 1);
    EXPECT_EQ(w->Label2[17]->text(), "79.4");
}

}  // namespace
