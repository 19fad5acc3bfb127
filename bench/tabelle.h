// The benchmark table that every benchmark program prints rows of (bench/laufen.sh runs them one
// after the other under one header): a measurement's median and spread over its rounds and, where
// it has a goal, its ratio to the reference work measured in the same rounds of the same process,
// round by round with the order of the two alternating, and the verdict against the goal.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// The values of one measurement, one per round (milliseconds, or MiB for memory).
struct Reihe
{
    std::vector<double> werte;

    double median() const
    {
        if (werte.empty())
            return 0;
        std::vector<double> w = werte;
        std::sort(w.begin(), w.end());
        const std::size_t n = w.size();
        return n % 2 ? w[n / 2] : (w[n / 2 - 1] + w[n / 2]) / 2;
    }
    double kleinster() const { return werte.empty() ? 0 : *std::min_element(werte.begin(), werte.end()); }
    double groesster() const { return werte.empty() ? 0 : *std::max_element(werte.begin(), werte.end()); }
};

// Round by round: a[i] / bezug[i].
inline Reihe verhaeltnisse(const Reihe& a, const Reihe& bezug)
{
    Reihe r;
    for (std::size_t i = 0; i < std::min(a.werte.size(), bezug.werte.size()); ++i)
        r.werte.push_back(bezug.werte[i] > 0 ? a.werte[i] / bezug.werte[i] : 0);
    return r;
}

// Runs the two measurements of a pair in the given number of rounds, the order alternating (A B,
// B A, A B …) so that neither always runs on the caches or the allocator state the other left.
// Each function returns its time in ms (it may leave work it does not want timed outside it).
template <typename A, typename B> std::pair<Reihe, Reihe> paarweise(int runden, A a, B b)
{
    std::pair<Reihe, Reihe> r;
    for (int i = 0; i < runden; ++i) {
        if (i % 2 == 0) {
            r.first.werte.push_back(a());
            r.second.werte.push_back(b());
        } else {
            r.second.werte.push_back(b());
            r.first.werte.push_back(a());
        }
    }
    return r;
}

// Display width of UTF-8 text (every code point counts as one column).
inline std::size_t breite(const std::string& text)
{
    std::size_t n = 0;
    for (const unsigned char c : text)
        n += (c & 0xc0) != 0x80;
    return n;
}

inline std::string links(const std::string& text, std::size_t spalten)
{
    const std::size_t b = breite(text);
    return b >= spalten ? text : text + std::string(spalten - b, ' ');
}

inline std::string rechts(const std::string& text, std::size_t spalten)
{
    const std::size_t b = breite(text);
    return b >= spalten ? text : std::string(spalten - b, ' ') + text;
}

inline std::string zahl(double wert, int stellen)
{
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "%.*f", stellen, wert);
    return puffer;
}

// Whole numbers with a space between thousands (100 000).
inline std::string anzahl(long wert)
{
    const std::string ziffern = std::to_string(wert);
    std::string s;
    for (std::size_t i = 0; i < ziffern.size(); ++i) {
        if (i > 0 && (ziffern.size() - i) % 3 == 0)
            s += ' ';
        s += ziffern[i];
    }
    return s;
}

// Fewer decimals for larger figures, so that the columns stay readable.
inline std::string messwert(double wert)
{
    return zahl(wert, wert < 10 ? 2 : wert < 1000 ? 1 : 0);
}

// One row; absolut() and verglichen() fill it.
struct Zeile
{
    std::string messung;
    long eintraege = 0; // 0: none
    double mib = -1;    // file size in MiB; negative: none
    Reihe werte;        // ms (or MiB where einheit says so)
    std::string einheit = "ms";
    std::string bezug; // empty: an absolute figure only
    Reihe verhaeltnis; // round by round against the reference
    double ziel = 0;   // goal for the median ratio (≤); 0: none
};

inline Zeile absolut(const std::string& messung, long eintraege, double mib, const Reihe& werte,
                     const std::string& einheit = "ms")
{
    Zeile z;
    z.messung = messung;
    z.eintraege = eintraege;
    z.mib = mib;
    z.werte = werte;
    z.einheit = einheit;
    return z;
}

// A measurement against its reference from the same rounds, with its goal (0: none).
inline Zeile verglichen(const std::string& messung, long eintraege, double mib, const Reihe& werte,
                        const std::string& bezug, const Reihe& bezugWerte, double ziel,
                        const std::string& einheit = "ms")
{
    Zeile z = absolut(messung, eintraege, mib, werte, einheit);
    z.bezug = bezug;
    z.verhaeltnis = verhaeltnisse(werte, bezugWerte);
    z.ziel = ziel;
    return z;
}

inline void kopfDrucken()
{
    std::string k = links("Messung", 40) + rechts("Einträge", 9) + rechts("MiB", 7) + rechts("Median", 11) + "  " +
                    links("Streuung (min–max)", 19) + links("Bezug (gleicher Lauf)", 28) + rechts("Verhältnis", 10) +
                    "  " + links("(min–max)", 13) + links("Ziel", 8) + "Urteil";
    std::printf("%s\n%s\n", k.c_str(), std::string(breite(k) + 4, '-').c_str());
}

inline void zeileDrucken(const Zeile& z)
{
    std::string s = links(z.messung, 40);
    s += rechts(z.eintraege > 0 ? anzahl(z.eintraege) : std::string(), 9);
    s += rechts(z.mib >= 0 ? zahl(z.mib, 1) : std::string(), 7);
    s += rechts(messwert(z.werte.median()) + " " + z.einheit, 11) + "  ";
    s += links(z.werte.werte.size() > 1 ? messwert(z.werte.kleinster()) + "–" + messwert(z.werte.groesster()) + " (" +
                                              std::to_string(z.werte.werte.size()) + ")"
                                        : std::string(),
               19);
    if (!z.bezug.empty()) {
        s += links(z.bezug, 28);
        s += rechts(zahl(z.verhaeltnis.median(), 2) + " ×", 10) + "  ";
        s += links(zahl(z.verhaeltnis.kleinster(), 2) + "–" + zahl(z.verhaeltnis.groesster(), 2), 13);
        if (z.ziel > 0) {
            s += links("≤ " + zahl(z.ziel, z.ziel == int(z.ziel) ? 0 : 1) + " ×", 8);
            // "knapp": the spread of the rounds reaches across the goal.
            const Reihe& v = z.verhaeltnis;
            s += v.median() <= z.ziel ? (v.groesster() <= z.ziel ? "erfüllt" : "erfüllt (knapp)")
                                      : (v.kleinster() > z.ziel ? "verfehlt" : "verfehlt (knapp)");
        }
    }
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    std::printf("%s\n", s.c_str());
    std::fflush(stdout);
}

} // namespace bench
