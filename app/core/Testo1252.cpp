/*
 * Moves text between QString and single-byte Windows-1252 bytes through the UTF-8 conversions of
 * `platform/Win1252`, skipping the table when no byte in 0x80..0x9F is present. It also makes
 * fixed-length fields, cut and then blank-padded, and trims blanks at the end or at both ends.
 */
#include "Testo1252.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/Win1252.h"

namespace soffil {

QString da1252(QByteArrayView byte) {
    // Outside 0x80..0x9F the code page is Latin-1: most texts of the archives
    // (designations, codes) need no table.
    if (std::none_of(byte.begin(), byte.end(), [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return b >= 0x80 && b <= 0x9F;
        }))
        return QString::fromLatin1(byte);
    // At least one byte lies in 0x80..0x9F, so the conversion table is needed.
    const std::string utf8 =
        platform::win1252ToUtf8(std::string_view(byte.data(), static_cast<std::size_t>(byte.size())));
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString da1252(const char* byte, qsizetype n) { return da1252(QByteArrayView(byte, n)); }

// The UTF-8 form of the text is handed to the platform conversion, which produces the single-byte
// form.
QByteArray a1252(const QString& testo) {
    const QByteArray utf8 = testo.toUtf8();
    const std::string byte =
        platform::utf8ToWin1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    return QByteArray(byte.data(), static_cast<qsizetype>(byte.size()));
}

// The text is cut in bytes after conversion, so each character counts as one byte: "ab" with n = 4
// gives "ab" and two blanks.
QByteArray a1252Fisso(const QString& testo, qsizetype n) {
    QByteArray byte = a1252(testo).left(n);
    if (byte.size() < n) byte.append(n - byte.size(), ' ');
    return byte;
}

QString testoFisso(const QString& testo, qsizetype n) {
    QString fisso = testo.left(n);
    if (fisso.size() < n) fisso.append(QString(n - fisso.size(), QLatin1Char(' ')));
    return fisso;
}

// Only U+0020 is trimmed: "  a  " gives "  a", while a trailing tab stays.
QString senzaBlanchiFinali(const QString& testo) {
    qsizetype fine = testo.size();
    while (fine > 0 && testo.at(fine - 1) == QLatin1Char(' ')) --fine;
    return testo.left(fine);
}

// The end is trimmed first, so an all-blank text becomes empty.
QString senzaBlanchi(const QString& testo) {
    const QString destra = senzaBlanchiFinali(testo);
    qsizetype inizio = 0;
    while (inizio < destra.size() && destra.at(inizio) == QLatin1Char(' ')) ++inizio;
    return destra.mid(inizio);
}

}  // namespace soffil
