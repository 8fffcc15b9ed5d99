// The CCM calibration worked step by step from its formulas, with nothing of the library's code:
// the golden results of a chart. Floats and doubles are where the calibration fixes them, and the
// arithmetic runs left to right, so that the results agree to the bit.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace pixtune::color::by_hand {

using Triple = std::array<float, 3>;
using Floats9 = std::array<float, 9>;
using Doubles = std::vector<double>;

// The maths functions in double, rounded once, as the library takes them.
inline float Pow(float x, float e) {
    // The float overload of `std::pow` may differ in the last bit, so the detour through double
    // must stay. The same holds for the four functions below.
    return static_cast<float>(std::pow(double{x}, double{e}));
}
inline float Sin(float x) {
    return static_cast<float>(std::sin(double{x}));
}
inline float Cos(float x) {
    return static_cast<float>(std::cos(double{x}));
}
inline float Exp(float x) {
    return static_cast<float>(std::exp(double{x}));
}
inline float Atan2(float y, float x) {
    return static_cast<float>(std::atan2(double{y}, double{x}));
}

// Takes linear RGB from 0 to 1. White comes out near L = 100 with a and b near 0.
inline Triple Lab(const Triple& rgb) {
    const float r = rgb[0], g = rgb[1], b = rgb[2];
    const float x = (4124.0F * r + 3576.0F * g + 1805.0F * b) / 100 / 95.047F;
    const float y = (2126.0F * r + 7152.0F * g + 722.0F * b) / 100 / 100;
    const float z = (193.0F * r + 1192.0F * g + 9505.0F * b) / 100 / 108.883F;
    // The exponent is 0.333 and not a third, and the linear part does not quite reach zero: black
    // gives f = 0.138 and so L = 0.008. Tidier constants would change the golden results.
    const auto f = [](float t) { return t > 0.008856F ? Pow(t, 0.333F) : (7787 * t + 138) / 1000; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

inline float Ciede2000(const Triple& one, const Triple& two) {
    constexpr float kPi = 3.1415925F;
    // Both constants are fixed as floats: `kPi` lies slightly below pi, and 25 to the 7th,
    // 6103515625, is rounded to the nearest float.
    constexpr float k25To7 = 6103515648.0F;
    const float c1 = std::sqrt(one[1] * one[1] + one[2] * one[2]);
    const float c2 = std::sqrt(two[1] * two[1] + two[2] * two[2]);
    const float cMean = (c1 + c2) / 2;
    // Near grey the root vanishes and g approaches 0.5, which stretches a by up to half. For vivid
    // colours g approaches 0 and a hardly changes.
    const float g = 0.5F * (1 - std::sqrt(Pow(cMean, 7) / (Pow(cMean, 7) + k25To7)));
    const float a1 = (1 + g) * one[1];
    const float a2 = (1 + g) * two[1];
    const float cp1 = std::sqrt(a1 * a1 + one[2] * one[2]);
    const float cp2 = std::sqrt(a2 * a2 + two[2] * two[2]);
    const auto hue = [&](float a, float b, float plainA) {
        // The test for a neutral colour uses the unstretched a, though the angle uses the
        // stretched one. Neutral colours get hue 0, and others are brought into 0 to 2 pi.
        if (plainA * plainA + b * b < 1e-5F) return 0.0F;
        const float h = Atan2(b, a);
        return h < 0 ? h + 2 * kPi : h;
    };
    const float h1 = hue(a1, one[2], one[1]);
    const float h2 = hue(a2, two[2], two[1]);
    const float dL = two[0] - one[0];
    const float dC = cp2 - cp1;
    float dh = 0;
    // If either chroma is close to zero, the sum of the hues stands as the mean and the hue
    // difference stays 0. A neutral colour has hue 0, so the sum is then the hue of the other.
    float hMean = h1 + h2;
    if (cp1 * cp2 >= 1e-5F) {
        dh = h2 - h1;
        // Differences take the short way round the circle. Hues of 350 and 10 degrees differ by
        // -340, which becomes 20, and their mean of 180 becomes 0.
        if (dh > kPi) dh -= 2 * kPi;
        if (dh < -kPi) dh += 2 * kPi;
        hMean = (h1 + h2) / 2;
        if (std::abs(h2 - h1) > kPi) hMean -= kPi;
        // Hues of 5 and 190 degrees have a mean of 97.5, which the line above turns into -82.5 and
        // this one into 277.5.
        if (hMean < 0) hMean += 2 * kPi;
    }
    const float dH = 2 * std::sqrt(cp1 * cp2) * Sin(dh / 2);
    const float lFromGrey = (one[0] + two[0]) / 2 - 50;
    const float sL = 1 + 0.015F * (lFromGrey * lFromGrey) / std::sqrt(lFromGrey * lFromGrey + 20);
    const float cpMean = (cp1 + cp2) / 2;
    const float sC = 1 + 0.045F * cpMean;
    // The offsets are 30, 6 and 63 degrees in radians.
    const float t = 1 - 0.17F * Cos(hMean - 0.52359873F) + 0.24F * Cos(2 * hMean) +
                    0.32F * Cos(3 * hMean + 0.10471975F) - 0.20F * Cos(4 * hMean - 1.0995574F);
    const float sH = 1 + 0.015F * cpMean * t;
    const float hDegrees = hMean * 180 / kPi;
    const float dTheta = 30 * Exp(-(((hDegrees - 275) / 25) * ((hDegrees - 275) / 25)));
    const float rC = 2 * std::sqrt(Pow(cpMean, 7) / (Pow(cpMean, 7) + k25To7));
    const float rT = -Sin(2 * dTheta * kPi / 180) * rC;
    const float lTerm = dL / sL, cTerm = dC / sC, hTerm = dH / sH;
    const float e = lTerm * lTerm + cTerm * cTerm + hTerm * hTerm + rT * cTerm * hTerm;
    // The cross term can be negative, so rounding might take the sum below zero, where the root
    // would be NaN.
    return e > 0 ? std::sqrt(e) : 0;
}

// Row-major products, each sum from 0 in the order of the inner index.
inline Doubles Multiply(const Doubles& a, const Doubles& b, int rows, int inner, int columns) {
    Doubles c(static_cast<size_t>(rows) * columns, 0);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            // Floating-point sums depend on their order, so reordering these loops for speed must
            // still add the products by rising `k`.
            for (int k = 0; k < inner; ++k)
                c[i * columns + j] += a[i * inner + k] * b[k * columns + j];
        }
    }
    return c;
}

inline Doubles Transpose(const Doubles& a, int rows, int columns) {
    Doubles t(a.size());
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) t[j * rows + i] = a[i * columns + j];
    }
    return t;
}

// Gauss-Jordan elimination with full pivoting against an identity on the right. Empty when
// singular.
inline Doubles Inverse(Doubles a, int n) {
    Doubles b(static_cast<size_t>(n) * n, 0);
    for (int i = 0; i < n; ++i) b[i * n + i] = 1;
    std::vector<int> used(n, 0);
    for (int step = 0; step < n; ++step) {
        double largest = 0;
        int row = 0, column = 0;
        for (int j = 0; j < n; ++j) {
            if (used[j] == 1) continue;
            for (int k = 0; k < n; ++k) {
                // With `>=` the last of several equal pivots wins, which affects the rounding. A
                // NaN never passes the comparison, so a matrix of NaNs leaves `largest` at 0 and
                // counts as singular.
                if (used[k] == 0 && std::abs(a[j * n + k]) >= largest) {
                    largest = std::abs(a[j * n + k]);
                    row = j;
                    column = k;
                }
            }
        }
        ++used[column];
        // Swapping whole rows in both matrices puts the pivot on the diagonal. Since no columns
        // are swapped, the inverse in `b` needs no reordering at the end.
        if (row != column) {
            for (int l = 0; l < n; ++l) {
                std::swap(a[row * n + l], a[column * n + l]);
                std::swap(b[row * n + l], b[column * n + l]);
            }
        }
        // `RefineWhiteBalanced` recognises a singular system by this empty result and stops there.
        if (largest < 2.220446049250313e-16) return {};
        const double reciprocal = 1 / a[column * n + column];
        a[column * n + column] = 1;
        for (int l = 0; l < n; ++l) {
            a[column * n + l] *= reciprocal;
            b[column * n + l] *= reciprocal;
        }
        for (int other = 0; other < n; ++other) {
            if (other == column) continue;
            // The factor must be saved before its entry is cleared, because both row updates below
            // use it.
            const double factor = a[other * n + column];
            a[other * n + column] = 0;
            for (int l = 0; l < n; ++l) {
                a[other * n + l] -= a[column * n + l] * factor;
                b[other * n + l] -= b[column * n + l] * factor;
            }
        }
    }
    return b;
}

// The matrix and its integers have the exposure divided out, while the corrected bytes and the
// differences include it. There are three corrected bytes and one difference per patch.
struct Result {
    Floats9 matrix;
    std::array<int32_t, 9> integers;
    std::vector<uint8_t> corrected;
    std::vector<float> differences;
};

// Fits a 3 x 3 matrix that takes measured patch colours to their references. The constructor
// prepares each patch once, and `Run` then fits by least squares, searches for an exposure and
// refines by colour difference. `Run` is const, so one object can serve several settings.
class Calibration {
public:
    enum Gamma { kNone, kPower, kSrgb };

    Calibration(const std::vector<uint8_t>& measured, const std::vector<uint8_t>& reference,
                std::vector<float> weights, Gamma gamma, float exponent)
        : count_(static_cast<int>(weights.size())), bytes_(measured), weights_(std::move(weights)) {
        // Maps a reference byte to its linear byte. The power curve truncates and the sRGB curve
        // rounds: with exponent 0.5 byte 128 becomes 64, and under sRGB byte 10 becomes 1.
        std::array<int, 256> linear{};
        for (int e = 0; e < 256; ++e) {
            const float x = static_cast<float>(e) * 0.003921569F;
            if (gamma == kNone) {
                linear[e] = e;
            } else if (gamma == kPower) {
                linear[e] =
                    static_cast<int>(std::clamp(255 * std::pow(x, 1 / exponent), 0.0F, 255.0F));
            } else {
                const float v =
                    x < 0.04045F ? x * 255 / 12.92F : 255 * std::pow((x + 0.055F) / 1.055F, 2.4F);
                linear[e] = static_cast<int>(v + 0.5F);
            }
        }
        for (int j = 0; j < count_; ++j) {
            Triple m{}, r{};
            for (int c = 0; c < 3; ++c) {
                m[c] = static_cast<float>(measured[3 * j + c]) / 255;
                // Only the reference goes through the table. The measured bytes are taken as
                // linear already.
                r[c] = static_cast<float>(linear[reference[3 * j + c]]) / 255;
            }
            measured_.push_back(m);
            reference_.push_back(r);
            referenceLab_.push_back(Lab(r));
        }
    }

    Result Run(bool keepWhite, int32_t scale) const {
        Floats9 m = keepWhite ? FitWhiteBalanced() : FitFull();
        // Exposure search.
        float exposure = 0.29F;
        float best = std::numeric_limits<float>::max();
        float chosen = 0;
        for (int i = 0; i < 301; ++i, exposure += 0.01F) {
            float sum = 0;
            // This sum ignores the patch weights, unlike the refinement that follows.
            for (int j = 0; j < count_; ++j) sum += Difference(j, m, exposure);
            // The strict comparison keeps the lowest exposure among equals.
            if (sum < best) {
                best = sum;
                chosen = exposure;
            }
        }
        // From here on the matrix contains the exposure, so the refinement and the final
        // differences use an exposure of 1. Rows that summed to 1 now sum to `chosen`.
        for (float& entry : m) entry *= chosen;
        m = keepWhite ? RefineWhiteBalanced(m, chosen) : RefineFreely(m);

        Result result{};
        for (int i = 0; i < 9; ++i) {
            result.matrix[i] = m[i] / chosen;
            // The scale is applied before the exposure is divided out, so these can differ from
            // the matrix above times the scale. The cast drops the fraction: -511.6 becomes -511.
            result.integers[i] = static_cast<int32_t>(m[i] * static_cast<float>(scale) / chosen);
        }
        for (int j = 0; j < count_; ++j) {
            for (int c = 0; c < 3; ++c) {
                const float value = m[3 * c] * static_cast<float>(bytes_[3 * j]) +
                                    m[3 * c + 1] * static_cast<float>(bytes_[3 * j + 1]) +
                                    m[3 * c + 2] * static_cast<float>(bytes_[3 * j + 2]);
                // The clamp must precede the cast, as a float outside the range of a byte has no
                // defined conversion. Fractions are dropped and not rounded.
                result.corrected.push_back(static_cast<uint8_t>(std::clamp(value, 0.0F, 255.0F)));
            }
            result.differences.push_back(Difference(j, m, 1));
        }
        return result;
    }

private:
    using Color = std::array<double, 3>;

    [[nodiscard]] float Difference(int j, const Floats9& m, float exposure) const {
        Triple shown{};
        for (int c = 0; c < 3; ++c) {
            const float value = m[3 * c] * measured_[j][0] + m[3 * c + 1] * measured_[j][1] +
                                m[3 * c + 2] * measured_[j][2];
            // Clipping comes before the conversion to Lab, so an overexposed patch is judged by
            // the colour that would be shown.
            shown[c] = std::clamp(value * exposure, 0.0F, 1.0F);
        }
        return Ciede2000(referenceLab_[j], Lab(shown));
    }

    [[nodiscard]] float MeanDifference(const Floats9& m) const {
        float sum = 0;
        float weight = 0;
        for (int j = 0; j < count_; ++j) {
            sum += weights_[j] * Difference(j, m, 1);
            weight += weights_[j];
        }
        // The small addend keeps the quotient at 0 and not NaN when all weights are 0.
        return sum / (weight + 1.1920929e-7F);
    }

    // Scales the colour by the factor that brings it closest to its reference in the least-squares
    // sense: 0.2 grey against 0.4 grey gets a gain of 2. The tiny addend covers a black colour,
    // which stays black.
    [[nodiscard]] Color Gained(const Color& v, int j) const {
        const Triple& r = reference_[j];
        const double dot = double{r[0]} * v[0] + double{r[1]} * v[1] + double{r[2]} * v[2];
        const double gain = dot / (v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + 2.220446049250313e-16);
        return {v[0] * gain, v[1] * gain, v[2] * gain};
    }

    [[nodiscard]] std::vector<Color> StartColors() const {
        std::vector<Color> colors;
        for (int j = 0; j < count_; ++j) {
            const Triple& m = measured_[j];
            const Triple& r = reference_[j];
            // Dot product and square are floats here but doubles in `Gained`. Sharing the code
            // would alter the last bits of the result.
            const float dot = r[0] * m[0] + r[1] * m[1] + r[2] * m[2];
            const float square = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
            const double gain = dot / (square + 2.220446049250313e-16);
            colors.push_back({m[0] * gain, m[1] * gain, m[2] * gain});
        }
        return colors;
    }

    // M <- C M, and each colour through C and back to its reference's brightness.
    void Apply(const Doubles& step, Doubles& total, std::vector<Color>& colors) const {
        // The new step goes on the left because it acts on colours that the earlier steps have
        // already moved.
        total = Multiply(step, total, 3, 3, 3);
        for (int j = 0; j < count_; ++j) {
            const Color& v = colors[j];
            Color moved{};
            for (int c = 0; c < 3; ++c) {
                moved[c] = step[3 * c] * v[0] + step[3 * c + 1] * v[1] + step[3 * c + 2] * v[2];
            }
            colors[j] = Gained(moved, j);
        }
    }

    static Floats9 ToFloats(const Doubles& total) {
        Floats9 m{};
        for (int i = 0; i < 9; ++i) m[i] = static_cast<float>(total[i]);
        return m;
    }

    // Fits with every row summing to 1, so that equal channels stay equal. With the third
    // coefficient written as 1 - x0 - x1, only two unknowns per row remain, acting on the
    // differences from the third channel. A product of such steps keeps the row sums, so the total
    // does too.
    [[nodiscard]] Floats9 FitWhiteBalanced() const {
        std::vector<Color> v = StartColors();
        Doubles total = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (int round = 0; round < 100; ++round) {
            Doubles design(2 * count_);
            for (int j = 0; j < count_; ++j) {
                // The weight multiplies both the design and the target, so it enters the squared
                // error as its square.
                design[2 * j] = weights_[j] * (v[j][0] - v[j][2]);
                design[2 * j + 1] = weights_[j] * (v[j][1] - v[j][2]);
            }
            const Doubles transposed = Transpose(design, count_, 2);
            // The pseudo-inverse depends on the design alone and so serves all three output
            // channels.
            const Doubles pseudo = Multiply(Inverse(Multiply(transposed, design, 2, count_, 2), 2),
                                            transposed, 2, 2, count_);
            Doubles step(9);
            for (int c = 0; c < 3; ++c) {
                Doubles target(count_);
                for (int j = 0; j < count_; ++j) {
                    target[j] = weights_[j] * (reference_[j][c] - v[j][2]);
                }
                const Doubles x = Multiply(pseudo, target, 2, count_, 1);
                step[3 * c] = x[0];
                step[3 * c + 1] = x[1];
                step[3 * c + 2] = 1 - x[0] - x[1];
            }
            Apply(step, total, v);
        }
        return ToFloats(total);
    }

    // Fits all nine coefficients at once without a condition on the rows, one equation per patch
    // and channel. Every round solves for a further step from the rescaled colours.
    [[nodiscard]] Floats9 FitFull() const {
        std::vector<Color> v = StartColors();
        Doubles total = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const int rows = 3 * count_;
        for (int round = 0; round < 200; ++round) {
            Doubles design(static_cast<size_t>(rows) * 9, 0);
            Doubles target(rows);
            for (int j = 0; j < count_; ++j) {
                for (int c = 0; c < 3; ++c) {
                    for (int i = 0; i < 3; ++i) {
                        // Each equation touches only the three coefficients of its own channel:
                        // patch 1, channel 2 fills row 5, columns 6 to 8. The solution is
                        // therefore already a row-major 3 x 3 matrix.
                        design[(3 * j + c) * 9 + 3 * c + i] = weights_[j] * v[j][i];
                    }
                    target[3 * j + c] = weights_[j] * reference_[j][c];
                }
            }
            const Doubles transposed = Transpose(design, rows, 9);
            const Doubles pseudo = Multiply(Inverse(Multiply(transposed, design, 9, rows, 9), 9),
                                            transposed, 9, 9, rows);
            Apply(Multiply(pseudo, target, 9, rows, 1), total, v);
        }
        return ToFloats(total);
    }

    // The slope of the mean difference along entry b, the float difference taken to double.
    [[nodiscard]] double Slope(Floats9 m, int b) const {
        Floats9 below = m;
        m[b] += 0.001F;
        below[b] -= 0.001F;
        // The factor is about 1 / 0.002, for the two steps of 0.001. The subtraction happens in
        // float and only its result is widened, which the golden values depend on.
        return (MeanDifference(m) - MeanDifference(below)) * 499.9999694824219;
    }

    // Damped Newton iteration that minimises the mean difference while each row keeps the sum
    // `rowSum`. The 12 unknowns are the nine entries and one Lagrange multiplier per row. The best
    // matrix seen is returned, which is the start if no round improves on it.
    [[nodiscard]] Floats9 RefineWhiteBalanced(Floats9 m, float rowSum) const {
        constexpr int n = 12;
        double multipliers[3] = {1, 1, 1};
        float previous = MeanDifference(m);
        Floats9 best = m;
        float bestValue = previous;
        for (int round = 0; round < 200; ++round) {
            Doubles k(n * n, 0);
            for (int a = 0; a < 9; ++a) {
                Floats9 above = m;
                Floats9 below = m;
                above[a] += 0.001F;
                below[a] -= 0.001F;
                for (int b = 0; b < 9; ++b) {
                    // Second derivatives are differences of slopes, so each one takes four
                    // evaluations of the mean.
                    k[a * n + b] = (Slope(above, b) - Slope(below, b)) * 499.9999694824219;
                }
                // Entry a belongs to row a / 3, and these ones tie it to that row's sum: entry 5
                // is linked to unknown 10.
                k[a * n + 9 + a / 3] = 1;
                k[(9 + a / 3) * n + a] = 1;
            }
            Doubles q(n);
            // The right side holds the gradient with the multipliers added, then how far each
            // row's sum is off. Both are zero at a solution.
            for (int b = 0; b < 9; ++b) q[b] = Slope(m, b) + multipliers[b / 3];
            for (int r = 0; r < 3; ++r) q[9 + r] = m[3 * r] + m[3 * r + 1] + m[3 * r + 2] - rowSum;
            const Doubles inverse = Inverse(Multiply(k, k, n, n, n), n);
            if (inverse.empty()) break;
            // (K K)^-1 K q equals K^-1 q for an invertible K but rounds differently, so it must
            // not be shortened.
            const Doubles step = Multiply(Multiply(inverse, k, n, n, n), q, n, n, 1);
            // Only a tenth of the step is taken, for the entries and the multipliers alike.
            for (int b = 0; b < 9; ++b) m[b] = static_cast<float>(m[b] - 0.1 * step[b]);
            for (int r = 0; r < 3; ++r) multipliers[r] -= 0.1 * step[9 + r];
            bool finite = true;
            for (const float entry : m) finite = finite && std::isfinite(entry);
            // Leaving before the evaluation keeps a NaN or infinite matrix from becoming the best
            // one.
            if (!finite) break;
            const float value = MeanDifference(m);
            if (value < bestValue) {
                best = m;
                bestValue = value;
            }
            if (std::abs(double{previous} - double{value}) < 9.999999974752427e-07) break;
            previous = value;
        }
        return best;
    }

    // Gradient descent with momentum and no condition on the row sums. Steps may make the result
    // worse, so the best matrix is kept apart from the current one.
    [[nodiscard]] Floats9 RefineFreely(Floats9 m) const {
        Floats9 step{};
        float previous = 9999999;
        int stalls = 0;
        Floats9 best = m;
        float bestValue = std::numeric_limits<float>::max();
        for (int round = 0; round < 200; ++round) {
            const float value = MeanDifference(m);
            if (value < bestValue) {
                best = m;
                bestValue = value;
            }
            // The third value within 1e-7 of `previous` ends the search. The count is never reset,
            // so the three need not be consecutive, and `previous` stays unchanged while the
            // search stalls.
            if (std::abs(value - previous) < 1e-7F) {
                if (stalls == 2) break;
                ++stalls;
            } else {
                previous = value;
            }
            Floats9 gradient{};
            for (int b = 0; b < 9; ++b) {
                Floats9 above = m;
                Floats9 below = m;
                above[b] += 0.001F;
                below[b] -= 0.001F;
                gradient[b] = (MeanDifference(above) - MeanDifference(below)) * 499.99997F;
            }
            float steepness = 0;
            for (const float g : gradient) steepness += g * g;
            float length = 1;
            for (int trial = 0; trial < 500; ++trial) {
                Floats9 moved{};
                for (int b = 0; b < 9; ++b) moved[b] = m[b] - length * gradient[b];
                const float reached = MeanDifference(moved);
                // A step length is accepted when the drop lies between 5 and 95 percent of what
                // the gradient predicts. With a value of 2, a steepness of 1 and length 1, the
                // mean reached must lie between 1.05 and 1.95.
                if (value - 0.95F * length * steepness <= reached &&
                    reached <= value - 0.05F * length * steepness) {
                    for (int b = 0; b < 9; ++b) {
                        // Four tenths of the previous step carry over. If no trial is accepted,
                        // `step` keeps its old value and is applied again below.
                        step[b] = -length * gradient[b] + (round == 0 ? 0.0F : 0.4F * step[b]);
                    }
                    break;
                }
                length = length / 1.5F;
            }
            for (int b = 0; b < 9; ++b) m[b] += step[b];
        }
        return best;
    }

    // Must be declared before `weights_`, because the constructor reads the size of the argument
    // before moving it away.
    int count_;
    std::vector<uint8_t> bytes_;
    std::vector<float> weights_;
    std::vector<Triple> measured_;
    std::vector<Triple> reference_;
    std::vector<Triple> referenceLab_;
};

}  // namespace pixtune::color::by_hand
