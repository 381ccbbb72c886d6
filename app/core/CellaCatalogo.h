// The cells of the catalogue tables (the catalogue index, the certification
// codes and the series list). A cell holds what it holds, typed: nothing, a
// text, a count (2-byte integer) or a number read from an archive (4-byte
// float). A table keeps only the rows that were written: the index is mostly
// empty, and a program with 150 series keeps a few thousand cells, not the
// 135,200 that its bounds span.
#pragma once

#include <QString>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Tabella.h"

namespace soffil {

class CellaCatalogo {
public:
    enum class Tipo : std::uint8_t { vuota, testo, intero, reale };

    CellaCatalogo() = default;
    CellaCatalogo& operator=(QString testo) {
        testo_ = std::move(testo);
        tipo_ = Tipo::testo;
        return *this;
    }
    CellaCatalogo& operator=(std::int16_t n) { return numero(Tipo::intero, n); }
    CellaCatalogo& operator=(int n) { return numero(Tipo::intero, n); }
    CellaCatalogo& operator=(float f) { return numero(Tipo::reale, f); }

    Tipo tipo() const { return tipo_; }
    // False for a cell never written.
    bool isValid() const { return tipo_ != Tipo::vuota; }

    // A text as it is; a number as its shortest decimal text; empty for nothing.
    QString toString() const {
        switch (tipo_) {
        case Tipo::testo: return testo_;
        case Tipo::intero: return QString::number(static_cast<int>(numero_));
        case Tipo::reale: return QString::number(static_cast<double>(numero_), 'g', 9);
        default: return {};
        }
    }
    // A number read from the cell: a text is read as a decimal number; a
    // float to an integer rounds to the nearest. ok tells whether the cell
    // held a number.
    double toDouble(bool* ok = nullptr) const {
        bool numero = tipo_ == Tipo::intero || tipo_ == Tipo::reale;
        double d = numero_;
        if (tipo_ == Tipo::testo) d = testo_.trimmed().toDouble(&numero);
        if (ok) *ok = numero;
        return numero ? d : 0.0;
    }
    float toFloat(bool* ok = nullptr) const { return static_cast<float>(toDouble(ok)); }
    int toInt(bool* ok = nullptr) const {
        bool numero = false;
        const double d = toDouble(&numero);
        const bool intero = numero && std::isfinite(d) && std::abs(d) < 2147483647.0;
        if (ok) *ok = intero;
        return intero ? static_cast<int>(std::lround(d)) : 0;
    }

private:
    template <typename T>
    CellaCatalogo& numero(Tipo tipo, T n) {
        testo_.clear();
        numero_ = static_cast<float>(n);
        tipo_ = tipo;
        return *this;
    }

    QString testo_;
    float numero_ = 0;
    Tipo tipo_ = Tipo::vuota;
};

// A table of catalogue cells indexed from its own lower bounds; the cells of
// the last index (a row) come into being together at the first write of one.
template <std::size_t N>
class TabellaCatalogo {
public:
    explicit TabellaCatalogo(const std::array<Limiti, N>& limiti) : limiti_(limiti) {
        std::size_t righe = 1;
        for (std::size_t d = 0; d + 1 < N; ++d) righe *= estensione(d);
        righe_.resize(righe);
    }
    TabellaCatalogo(const TabellaCatalogo& altra) : limiti_(altra.limiti_), righe_(altra.righe_.size()) {
        copia(altra);
    }
    TabellaCatalogo& operator=(const TabellaCatalogo& altra) {
        if (this != &altra) {
            limiti_ = altra.limiti_;
            righe_.clear();
            righe_.resize(altra.righe_.size());
            copia(altra);
        }
        return *this;
    }
    TabellaCatalogo(TabellaCatalogo&&) noexcept = default;
    TabellaCatalogo& operator=(TabellaCatalogo&&) noexcept = default;

    // An index outside the bounds is a programming error and throws.
    template <typename... I>
        requires(sizeof...(I) == N)
    CellaCatalogo& operator()(I... indici) {
        const std::array<int, N> i{static_cast<int>(indici)...};
        std::unique_ptr<CellaCatalogo[]>& riga = righe_[posizione_riga(i)];
        if (!riga) riga = std::make_unique<CellaCatalogo[]>(estensione(N - 1));
        return riga[colonna(i)];
    }
    template <typename... I>
        requires(sizeof...(I) == N)
    const CellaCatalogo& operator()(I... indici) const {
        static const CellaCatalogo vuota;
        const std::array<int, N> i{static_cast<int>(indici)...};
        const std::unique_ptr<CellaCatalogo[]>& riga = righe_[posizione_riga(i)];
        const std::size_t c = colonna(i);
        return riga ? riga[c] : vuota;
    }

    int basso(std::size_t dimensione = 0) const { return limiti_.at(dimensione).basso; }
    int alto(std::size_t dimensione = 0) const { return limiti_.at(dimensione).alto; }

    // Every cell empty again.
    void svuota() {
        for (auto& riga : righe_) riga.reset();
    }

private:
    std::size_t estensione(std::size_t d) const {
        return static_cast<std::size_t>(limiti_[d].alto - limiti_[d].basso + 1);
    }
    std::size_t indice(const std::array<int, N>& i, std::size_t d) const {
        const Limiti& l = limiti_[d];
        if (i[d] < l.basso || i[d] > l.alto)
            throw std::out_of_range("index " + std::to_string(i[d]) + " outside " + std::to_string(l.basso) + ".." +
                                    std::to_string(l.alto));
        return static_cast<std::size_t>(i[d] - l.basso);
    }
    std::size_t posizione_riga(const std::array<int, N>& i) const {
        std::size_t p = 0;
        for (std::size_t d = 0; d + 1 < N; ++d) p = p * estensione(d) + indice(i, d);
        return p;
    }
    std::size_t colonna(const std::array<int, N>& i) const { return indice(i, N - 1); }
    void copia(const TabellaCatalogo& altra) {
        const std::size_t n = estensione(N - 1);
        for (std::size_t r = 0; r < righe_.size(); ++r) {
            if (!altra.righe_[r]) continue;
            righe_[r] = std::make_unique<CellaCatalogo[]>(n);
            for (std::size_t c = 0; c < n; ++c) righe_[r][c] = altra.righe_[r][c];
        }
    }

    std::array<Limiti, N> limiti_;
    std::vector<std::unique_ptr<CellaCatalogo[]>> righe_;
};

}  // namespace soffil
