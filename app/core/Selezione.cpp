/*
 * Runs fan selections by calling the library's multi-fan export once per series and turns the
 * answers into entries of s.risultati, kept in series order. The calls run either directly or on a
 * long-lived pool of worker threads, where each thread takes the next series index from an atomic
 * counter and writes only its own answer slot. Failure codes 101..105 become messages instead of
 * rows. accoda_risultati appends one answer at a time and stops at N_RISULTATI, while
 * raccogli_risultati gathers every row, keeps the highest efficiencies when there are too many,
 * and sorts them. righe_risultati formats the grid cells, and calcola_ventola with
 * ricostruisci_record recalculates one fan from vettore_output, scaled against the selected entry.
 */
#include "Selezione.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <cmath>
#include <cstring>
#include <vector>

#include "Global.h"
#include "Libreria.h"
#include "MessaggiDll.h"
#include "Numeri.h"
#include "Servizi.h"
#include "Testo1252.h"

namespace soffil {
namespace {

void ok(const QString& testo, const QString& titolo) {
    servizi().messaggio(testo, titolo, Servizi::Pulsanti::Ok, Servizi::Icona::Avviso);
}

// The workers of the selection runs. They stay for the whole run of the
// program: each keeps the library's archive buffers of its thread, so a run
// after the first allocates nothing. Plain standard threads, so that
// ThreadSanitizer sees every hand-over.
class PoolSelezione {
public:
    PoolSelezione() {
        // hardware_concurrency may answer 0, so at least one worker is made: 0 or 1 gives 1
        // worker, 8 gives 7, and the calling thread is the last one.
        const unsigned n = std::max(2u, std::thread::hardware_concurrency()) - 1;
        for (unsigned t = 0; t < n; ++t) thread_.emplace_back([this] { servi(); });
    }
    ~PoolSelezione() {
        {
            const std::lock_guard lock(mutex_);
            // Set under the lock so that a worker between its predicate check and its wait cannot
            // miss it.
            chiusura_ = true;
        }
        avvio_.notify_all();
        for (std::thread& t : thread_) t.join();
    }
    PoolSelezione(const PoolSelezione&) = delete;
    PoolSelezione& operator=(const PoolSelezione&) = delete;
    std::size_t lavoratori() const { return thread_.size(); }

    // Runs lavoro on `quanti` workers (at most lavoratori()) and in the
    // calling thread, and returns when all have finished.
    void esegui(std::size_t quanti, const std::function<void()>& lavoro) {
        {
            const std::lock_guard lock(mutex_);
            // Points at the caller's function, which stays alive because esegui does not return
            // before in_corso_ reaches 0.
            lavoro_ = &lavoro;
            // With quanti 0 no worker is started and the caller does all the work alone.
            da_avviare_ = std::min(quanti, thread_.size());
            in_corso_ = da_avviare_;
        }
        avvio_.notify_all();
        lavoro();
        std::unique_lock lock(mutex_);
        // A worker that is counted but wakes late still runs lavoro. It then finds the counter
        // already past the end and finishes at once, so the wait always ends.
        fine_.wait(lock, [this] { return in_corso_ == 0; });
        lavoro_ = nullptr;
    }

private:
    void servi() {
        std::unique_lock lock(mutex_);
        while (true) {
            // The predicate absorbs spurious wakeups. notify_all wakes every worker, but only
            // da_avviare_ of them get past this, and the rest wait again.
            avvio_.wait(lock, [this] { return da_avviare_ > 0 || chiusura_; });
            if (da_avviare_ == 0) return;  // the process is ending
            --da_avviare_;
            // Copied under the lock, because esegui clears lavoro_ once the count is back to 0.
            const std::function<void()>* lavoro = lavoro_;
            lock.unlock();
            (*lavoro)();
            lock.lock();
            // The last worker to finish wakes esegui, which is the only waiter on fine_.
            if (--in_corso_ == 0) fine_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable avvio_, fine_;
    const std::function<void()>* lavoro_ = nullptr;
    std::size_t da_avviare_ = 0, in_corso_ = 0;
    bool chiusura_ = false;
    std::vector<std::thread> thread_;
};

// Made at the first run; its workers end with the process.
PoolSelezione& pool_selezione() {
    // A function-local static is built once even when first reached from several threads. It is
    // destroyed at exit, and its destructor joins the workers.
    static PoolSelezione pool;
    return pool;
}

// a / b, or not a number when b is 0 (the cell then stays empty).
double quoziente(double a, double b) { return b == 0 ? std::nan("") : a / b; }

void messaggio_troppi() {
    ok(QStringLiteral("Too many fans selected: more than") + QString::number(N_RISULTATI - 1) + QStringLiteral("!"),
       QStringLiteral("FATAL ERROR!"));
}

}  // namespace

QByteArray buffer_nome(const QString& testo, qsizetype n) {
    QByteArray byte = a1252(testo);
    // Worked example with n 5: "AB" becomes "AB\0" and is padded to "AB\0  ". "ABCDE" is not
    // shorter than 5, so it gets no NUL. "ABCDEFG" is cut to "ABCDE".
    if (byte.size() < n) byte.append('\0');
    return byte.leftJustified(n, ' ', true);
}

void seleziona_ventole(Stato& s, const QString& serie) {
    auto multifans = ORV_ROUTINE(GET_CALCULATION_MULTIFANS);
    // Without the export nothing is appended and no message is shown.
    if (!multifans) return;
    const QByteArray nome = buffer_nome(senzaBlanchiFinali(serie));
    // The four integer parameters of the call are passed zeroed, and their values are not read
    // afterwards.
    std::int32_t riservato[4] = {};
    double codice = 0;
    // As many rows as the library may write for one series, all zero, so the
    // first row it leaves untouched ends the list.
    std::vector<FanRecordLibreria> righe(ORV_MAX_SELECTED);
    std::memset(righe.data(), 0, righe.size() * sizeof(FanRecordLibreria));
    multifans(&riservato[0], &riservato[1], s.vettore_input.data(), nome.constData(), &riservato[2], &riservato[3],
              &codice, righe.data());
    // n is the full row count, and accoda_risultati stops earlier at the first row whose name
    // begins with NUL.
    accoda_risultati(s, serie, codice, righe.data(), static_cast<int>(righe.size()));
}

namespace {

// The library's answers for each series at the inputs of s, in the order of
// the names, asked on the pool's workers and in this thread.
std::vector<RispostaSerie> chiedi_serie(const Stato& s, const std::vector<QString>& serie) {
    // Bound here, in the calling thread: the library's symbol table is not
    // shared with the workers.
    auto multifans = ORV_ROUTINE(GET_CALCULATION_MULTIFANS);
    // An empty answer list leaves risultati empty in esegui_selezione and shows no message.
    if (!multifans || serie.empty()) return {};
    std::vector<QByteArray> nomi;
    // The names are converted once, before any worker starts, so the workers only read nomi.
    for (const QString& nome : serie) nomi.push_back(buffer_nome(senzaBlanchiFinali(nome)));
    std::vector<RispostaSerie> risposte(serie.size());
    const std::array<double, ORV_INPUT_VECTOR> input = s.vettore_input;
    std::atomic<std::size_t> prossima{0};
    const std::function<void()> lavora = [&] {
        // fetch_add hands each index to exactly one thread. With 3 series, the caller and two
        // workers take 0, 1 and 2 in whatever order they arrive, and any later fetch returns 3 and
        // stops that thread.
        for (std::size_t i; (i = prossima.fetch_add(1)) < risposte.size();) {
            // Each thread writes only its own risposte[i], so no lock is needed. esegui's wait on
            // the mutex makes these writes visible to the caller.
            RispostaSerie& r = risposte[i];
            // As many rows as the library may write, all zero, so the first
            // row it leaves untouched ends the list.
            r.righe.assign(ORV_MAX_SELECTED, FanRecordLibreria{});
            // Each call gets its own copy of the duty vector, so no two threads are handed the
            // same buffer.
            std::array<double, ORV_INPUT_VECTOR> vettore = input;
            std::int32_t riservato[4] = {};
            multifans(&riservato[0], &riservato[1], vettore.data(), nomi[i].constData(), &riservato[2], &riservato[3],
                      &r.codice, r.righe.data());
        }
    };
    // One series wakes no worker. Five series on a machine with 7 workers wake 4, and the caller
    // is the fifth thread.
    pool_selezione().esegui(risposte.size() - 1, lavora);
    return risposte;
}

}  // namespace

void seleziona_serie(Stato& s, const std::vector<QString>& serie) {
    const std::vector<RispostaSerie> risposte = chiedi_serie(s, serie);
    // Messages and rows in the order of the series, in this thread.
    for (std::size_t i = 0; i < risposte.size(); ++i)
        accoda_risultati(s, serie[i], risposte[i].codice, risposte[i].righe.data(),
                         static_cast<int>(risposte[i].righe.size()));
}

bool segnala_codice(const Stato& s, const QString& serie, double codice) {
    // Only these exact values count as failures: 101.5 or 0 is not one, and its rows are read.
    if (codice == 101 || codice == 102 || codice == 103 || codice == 104 || codice == 105) {
        // Maps 101 to 1 through 105 to 5, which is the index of the message text and title.
        const int i = static_cast<int>(codice) - 100;
        QString testo = testo_errore_dll(s, i);
        // Codes 103 and 104 put the series before the text, 105 puts it after, and 101 and 102
        // show no series.
        if (i == 3 || i == 4) testo = serie + QStringLiteral(" - ") + testo;
        if (i == 5) testo = testo + QStringLiteral(" - ") + serie;
        ok(testo, titolo_errore_dll(s, i));
        return true;
    }
    return false;
}

void accoda_risultati(Stato& s, const QString& serie, double codice, const FanRecordLibreria* righe, int n) {
    if (segnala_codice(s, serie, codice)) return;
    // A run starts from no entry, so nothing has been cut in it yet.
    if (s.ultimo_risultato < 0) s.risultati_troncati = false;
    for (int r = 0; r < n && righe[r].nome[0] != '\0'; ++r) {
        // Worked example with N_RISULTATI 301: ultimo_risultato 300 gives 301 >= 301, so the table
        // is full with entries 0..300 and the row is dropped.
        if (s.ultimo_risultato + 1 >= N_RISULTATI) {
            // Said once per run: every later series would only repeat it.
            if (!s.risultati_troncati) messaggio_troppi();
            s.risultati_troncati = true;
            s.ultimo_risultato = N_RISULTATI - 1;
            return;
        }
        ++s.ultimo_risultato;
        s.risultati[static_cast<std::size_t>(s.ultimo_risultato)] = fromLibrary(righe[r]);
    }
}

void esegui_selezione(Stato& s, const QStringList& serie) {
    // Reset before the calls; raccogli_risultati resets again because it can also be called on its
    // own.
    s.ultimo_risultato = -1;
    s.risultati_troncati = false;
    const std::vector<RispostaSerie> risposte = chiedi_serie(s, std::vector<QString>(serie.begin(), serie.end()));
    if (!risposte.empty()) raccogli_risultati(s, serie, risposte);
}

void raccogli_risultati(Stato& s, const QStringList& serie, const std::vector<RispostaSerie>& risposte) {
    s.ultimo_risultato = -1;
    s.risultati_troncati = false;
    // Messages and rows in the order of the series list.
    std::vector<FanRecord> trovati;
    for (std::size_t k = 0; k < risposte.size(); ++k) {
        const RispostaSerie& r = risposte[k];
        // An answer beyond the end of the name list is reported with an empty series name.
        if (segnala_codice(s, k < static_cast<std::size_t>(serie.size()) ? serie[static_cast<qsizetype>(k)] : QString(),
                           r.codice))
            continue;
        // Rows of failed series were skipped above, and each list ends at its first NUL name.
        for (const FanRecordLibreria& riga : r.righe) {
            if (riga.nome[0] == '\0') break;
            trovati.push_back(fromLibrary(riga));
        }
    }
    // Past the table's size the best fans of all series stay, not the first
    // series' ones.
    if (trovati.size() > static_cast<std::size_t>(N_RISULTATI)) {
        // A stable sort keeps fans of equal efficiency in series order, so which one is cut at the
        // boundary follows that order.
        std::stable_sort(trovati.begin(), trovati.end(),
                         [](const FanRecord& a, const FanRecord& b) { return a.rendimento > b.rendimento; });
        trovati.resize(N_RISULTATI);
        messaggio_troppi();
        s.risultati_troncati = true;
    }
    for (std::size_t i = 0; i < trovati.size(); ++i) s.risultati[i] = trovati[i];
    // No fans found gives -1, the empty table.
    s.ultimo_risultato = static_cast<std::int16_t>(static_cast<int>(trovati.size()) - 1);
    ordina_risultati(s);
}

void ordina_risultati(Stato& s) {
    auto& r = s.risultati;
    // Exchange sort: for each position i, any later entry with strictly higher efficiency is
    // swapped in, so equal values are not swapped with each other. The work is quadratic in the
    // count, which is at most N_RISULTATI.
    for (int i = 0; i < s.ultimo_risultato; ++i)
        for (int j = i; j <= s.ultimo_risultato; ++j)
            if (r[static_cast<std::size_t>(j)].rendimento > r[static_cast<std::size_t>(i)].rendimento)
                std::swap(r[static_cast<std::size_t>(i)], r[static_cast<std::size_t>(j)]);
}

std::vector<RigaRisultato> righe_risultati(const Stato& s) {
    std::vector<RigaRisultato> righe;
    const auto testo = [&](double x) { return testo_numero(x, s.separatore_decimale); };
    const auto& f = s.fattori_imperiali;
    for (int i = 0; i <= s.ultimo_risultato; ++i) {
        const FanRecord& v = s.risultati[static_cast<std::size_t>(i)];
        RigaRisultato riga;
        riga.indice = i;
        auto& c = riga.celle;
        c[0] = testoFisso(v.nome, sizeof(FanRecordLibreria::nome));
        // Efficiency as a fraction shown as a percent: 0.8234 becomes 82.3.
        c[1] = testo(arrotonda(double(v.rendimento) * 100, 1));
        // Static efficiency is total efficiency times static over total pressure. For example, 0.8
        // with 900 over 1000 gives 72.0; a total pressure of 0 gives NaN.
        c[2] = testo(arrotonda(quoziente(double(v.pressione_statica) * v.rendimento, v.pressione_totale) * 100, 1));
        // In imperial units, power is scaled by the entry at index 3 of fattori_imperiali.
        c[3] = testo(arrotonda(double(v.potenza) * (s.unita_imperiali ? f[3] : 1), 3));
        c[4] = testo(arrotonda(v.giri, 0));
        c[5] = s.unita_imperiali ? testo(arrotonda(double(v.velocita_uscita) * f[12], 0))
                                 : testo(arrotonda(v.velocita_uscita, 1));
        // The outlet sound level is shown when positive, otherwise the inlet one.
        c[6] = testo(arrotonda(v.lwa_mandata > 0 ? v.lwa_mandata : v.lwa_aspirazione, 1));
        // Power over flow over motor efficiency, times 3600. For example, 5 over 10000 over 0.9
        // times 3600 gives 2.000; a zero flow or zero motor efficiency leaves the cell empty.
        c[7] = testo(arrotonda(quoziente(quoziente(v.potenza, v.portata), s.rendimento_motore) * 3600, 3));
        const QString stato = testoFisso(v.stato, sizeof(FanRecordLibreria::stato));
        // A status of blanks only means the fan is within limits; any other text marks the row.
        if (stato != QString(stato.size(), QLatin1Char(' '))) {
            riga.fuori_limiti = true;
            // "TOO LEFT" shows "+", "TOO RIGHT" shows "-", and any other status shows "*".
            c[8] = stato.startsWith(QLatin1String("TOO LEFT"))    ? QStringLiteral("+")
                   : stato.startsWith(QLatin1String("TOO RIGHT")) ? QStringLiteral("-")
                                                                  : QStringLiteral("*");
        }
        righe.push_back(riga);
    }
    return righe;
}

void calcola_ventola(Stato& s, const QString& nome, const std::array<double, ORV_INPUT_VECTOR>& input,
                     FanRecord& record) {
    auto fanalone = ORV_ROUTINE(GET_CALCULATION_FANALONE);
    if (fanalone) {
        const QByteArray buffer = buffer_nome(senzaBlanchi(nome));
        std::int32_t riservato[4] = {};
        fanalone(&riservato[0], &riservato[1], input.data(), buffer.constData(), &riservato[2], &riservato[3],
                 s.vettore_output.data());
    }
    // With no export, or a nonzero first output value, the record becomes the selected entry
    // unchanged.
    if (!fanalone || s.vettore_output[0] != 0) {
        // risultato_corrente must index a filled entry of risultati.
        record = s.risultati[static_cast<std::size_t>(s.risultato_corrente)];
        return;
    }
    ricostruisci_record(s, nome, record);
}

void ricostruisci_record(const Stato& s, const QString& nome, FanRecord& record) {
    const FanRecord& r = s.risultati[static_cast<std::size_t>(s.risultato_corrente)];
    const auto& v = s.vettore_output;
    const auto f = [](double x) { return static_cast<float>(x); };
    record.nome = testoFisso(senzaBlanchi(nome), sizeof(FanRecordLibreria::nome));
    record.densita = f(v[2]);
    record.portata = f(v[5]);
    record.pressione_statica = f(v[6]);
    record.pressione_totale = f(v[7]);
    // Dynamic pressure is derived as total minus static.
    record.pressione_dinamica = f(v[7] - v[6]);
    record.giri = f(v[8]);
    record.potenza = f(v[9]);
    record.rendimento = f(v[10]);
    record.lwa_mandata = f(v[11]);
    record.lw_mandata_tot = f(v[12]);
    record.lw_aspirazione_tot = f(v[13]);
    for (int b = 0; b < 8; ++b) {
        record.spettro_mandata[b] = f(v[static_cast<std::size_t>(14 + b)]);
        record.spettro_aspirazione[b] = f(v[static_cast<std::size_t>(22 + b)]);
    }
    record.potenza_motore = f(v[30]);
    record.lwa_aspirazione = f(v[31]);
    // The base speed scales with the new speed: 1450 at a selected speed of 1000 becomes 1740 at
    // 1200.
    record.giri_base = f(double(r.giri_base) * record.giri / r.giri);
    record.n_record = r.n_record;
    record.giri_rif = r.giri_rif;
    record.giri_max = r.giri_max;
    record.valore_178 = r.valore_178;
    record.diametro = r.diametro;
    record.parametro_32 = r.parametro_32;
    record.potenza_max = r.potenza_max;
    record.giri_max_ammessi = r.giri_max_ammessi;
    record.temperatura_min = r.temperatura_min;
    record.temperatura_max = r.temperatura_max;
    record.giri_min_ammessi = r.giri_min_ammessi;
    record.n_ventole = r.n_ventole;
    record.fattore_potenza = r.fattore_potenza;
    record.fattore_giri = r.fattore_giri;
    record.correzione_rumore = r.correzione_rumore;
    record.esponente_cuscinetto = r.esponente_cuscinetto;
    record.carico_cuscinetto = r.carico_cuscinetto;
    // The recalculated record carries a blank status, so it shows no limit mark.
    record.stato = QString(12, QLatin1Char(' '));
    record.velocita_periferica = f(double(r.velocita_periferica) * record.giri / r.giri);
    // The outlet velocity scales with flow in the same way as the speeds above.
    record.velocita_uscita = f(double(r.velocita_uscita) * record.portata / r.portata);
}

}  // namespace soffil
