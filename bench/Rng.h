#pragma once
// A seeded generator of our own: the same seed gives the same numbers on every
// machine and library version (the standard distributions do not promise that).
// xoshiro256** seeded through splitmix64; only integer arithmetic and exact
// floating-point steps, no library maths.
#include <cstdint>
#include <vector>

namespace bench {

class Rng {
public:
    explicit Rng(std::uint64_t seed)
    {
        std::uint64_t x = seed;
        for (std::uint64_t& w : m_s) {
            x += 0x9e3779b97f4a7c15ULL;
            std::uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            w = z ^ (z >> 31);
        }
    }

    std::uint64_t next()
    {
        const std::uint64_t result = rotl(m_s[1] * 5, 7) * 9;
        const std::uint64_t t = m_s[1] << 17;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = rotl(m_s[3], 45);
        return result;
    }

    // 0 .. n-1, without modulo bias.
    std::uint64_t below(std::uint64_t n)
    {
        if (n <= 1)
            return 0;
        const std::uint64_t limit = ~std::uint64_t(0) - (~std::uint64_t(0) % n);
        std::uint64_t v;
        do
            v = next();
        while (v >= limit);
        return v % n;
    }
    int range(int lo, int hi) { return lo + int(below(std::uint64_t(hi - lo + 1))); }  // lo .. hi
    double real() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }        // [0, 1)
    bool chance(double p) { return real() < p; }

    // An index drawn by integer weights.
    int weighted(const std::vector<int>& weights)
    {
        long long total = 0;
        for (int w : weights)
            total += w;
        long long r = (long long)below(std::uint64_t(total));
        for (int i = 0; i < int(weights.size()); ++i) {
            if (r < weights[i])
                return i;
            r -= weights[i];
        }
        return int(weights.size()) - 1;
    }

    template <class T>
    const T& pick(const std::vector<T>& v) { return v[below(v.size())]; }

    template <class T>
    void shuffle(std::vector<T>& v)
    {
        for (std::size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[below(i)]);
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t m_s[4];
};

} // namespace bench
