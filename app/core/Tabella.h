// Fixed-size tables indexed from their own lower bounds (several shared
// tables start at -1 or 1), so code keeps the indexes the data are known by.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace soffil {

struct Limiti {
    int basso;
    int alto;
};

template <typename T, std::size_t N>
class Tabella {
public:
    explicit Tabella(const std::array<Limiti, N>& limiti) : limiti_(limiti) {
        std::size_t n = 1;
        for (const Limiti& l : limiti_) n *= static_cast<std::size_t>(l.alto - l.basso + 1);
        celle_.assign(n, T{});
    }

    // An index outside the bounds is a programming error and throws.
    template <typename... I>
        requires(sizeof...(I) == N)
    T& operator()(I... indici) {
        return celle_[posizione({static_cast<int>(indici)...})];
    }
    template <typename... I>
        requires(sizeof...(I) == N)
    const T& operator()(I... indici) const {
        return celle_[posizione({static_cast<int>(indici)...})];
    }

    int basso(std::size_t dimensione = 0) const { return limiti_.at(dimensione).basso; }
    int alto(std::size_t dimensione = 0) const { return limiti_.at(dimensione).alto; }

    // All cells in order, the last index running fastest (a one-dimensional
    // table is contiguous from its lower bound, as buffers for the library need).
    T* data() { return celle_.data(); }
    const T* data() const { return celle_.data(); }
    std::size_t size() const { return celle_.size(); }

    void svuota() { celle_.assign(celle_.size(), T{}); }

private:
    std::size_t posizione(const std::array<int, N>& indici) const {
        std::size_t p = 0;
        for (std::size_t d = 0; d < N; ++d) {
            const Limiti& l = limiti_[d];
            if (indici[d] < l.basso || indici[d] > l.alto)
                throw std::out_of_range("index " + std::to_string(indici[d]) + " outside " +
                                        std::to_string(l.basso) + ".." + std::to_string(l.alto));
            p = p * static_cast<std::size_t>(l.alto - l.basso + 1) + static_cast<std::size_t>(indici[d] - l.basso);
        }
        return p;
    }

    std::array<Limiti, N> limiti_;
    std::vector<T> celle_;
};

}  // namespace soffil
