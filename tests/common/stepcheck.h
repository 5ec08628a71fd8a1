#pragma once

// Checks the arithmetic a line of the worked calculation prints. Every
// step "expression = number" whose expression is made of printed numbers
// (with their units), × · / ÷ + − and parentheses is evaluated and held
// to the printed result. Each printed number stands for the interval its
// digits round from (12.00 for 11.995 .. 12.005; "%" divides by 100), so
// a step holds when the evaluated interval meets the result's interval:
// the rounding of the printed digits, and for a sum or difference the
// rounding of the program's own doubles at the size of its terms (a
// billionth of a millionth of them: nothing at a room's figures, but the
// last printed digits of a difference of two figures of 10^15, as a
// damaged file can hold).
//
// Steps with words between the numbers ("net area × U") are formulas, not
// arithmetic, and are passed over. Standard C++ only, so that the fuzz
// targets use it as well as the tests.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::test {

struct StepFault {
    std::string step;      // "expression = result" as printed
    double lowest = 0.0;   // the expression's interval
    double highest = 0.0;
    double printed = 0.0;  // the result as printed
};

class StepChecker {
public:
    // Exact: the printed factors count as the very values (only the
    // result is rounded), for steps that must multiply out digit for digit.
    enum class Factors { Rounded, Exact };

    explicit StepChecker(char decimalSeparator = '.', Factors factors = Factors::Rounded)
        : m_sep(decimalSeparator), m_exact(factors == Factors::Exact)
    {
    }

    // The steps of `line` that do not hold; `checked` counts those evaluated.
    std::vector<StepFault> faults(std::string_view line, int *checked = nullptr) const
    {
        std::vector<std::string_view> parts;
        for (std::size_t from = 0;;) {
            const std::size_t at = line.find(" = ", from);
            parts.push_back(line.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
            if (at == std::string_view::npos)
                break;
            from = at + 3;
        }
        std::vector<StepFault> out;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            const auto result = leadingResult(tokens(parts[i + 1]));
            if (!result)
                continue;
            const auto value = trailingExpression(tokens(parts[i]));
            if (!value)
                continue;
            if (checked)
                ++*checked;
            const double slack = 1e-9 * std::max({1.0, std::fabs(value->lo), std::fabs(value->hi)});
            if (value->hi + slack < result->lo || value->lo - slack > result->hi)
                out.push_back({std::string(parts[i]) + " = " + std::string(parts[i + 1]), value->lo, value->hi,
                               (result->lo + result->hi) / 2.0});
        }
        return out;
    }

private:
    struct Range {
        double lo = 0.0, hi = 0.0;
    };
    enum class Kind { Number, Unit, Operator, Open, Close, Word, Break };
    struct Token {
        Kind kind;
        std::string text;
        Range range{};  // the values the printed digits round from
    };

    static bool isOperator(std::string_view w)
    {
        return w == "×" || w == "·" || w == "/" || w == "÷" || w == "+" || w == "−" || w == "-";
    }

    static bool looksLikeUnit(std::string_view w)
    {
        static constexpr std::string_view kUnits[] = {"m", "mm", "ft", "in", "W", "kW", "per", "BTU", "h", "min"};
        for (std::string_view u : kUnits)
            if (w == u)
                return true;
        if (w.find_first_of("0123456789") != std::string_view::npos)
            return false;
        // Compound and marked units: m², W/(m²·°C), /h, cu.ft/min, °F, %.
        return w.find('/') != std::string_view::npos || w.find("²") != std::string_view::npos
               || w.find("³") != std::string_view::npos || w.find("°") != std::string_view::npos || w == "%";
    }

    // A printed number, the whole word: -12, 0.5, 3,25.
    std::optional<Range> number(std::string_view w) const
    {
        std::size_t i = 0;
        if (i < w.size() && w[i] == '-')
            ++i;
        const std::size_t digitsFrom = i;
        while (i < w.size() && w[i] >= '0' && w[i] <= '9')
            ++i;
        if (i == digitsFrom)
            return std::nullopt;
        int decimals = 0;
        if (i < w.size() && w[i] == m_sep) {
            ++i;
            while (i < w.size() && w[i] >= '0' && w[i] <= '9') {
                ++i;
                ++decimals;
            }
            if (decimals == 0)
                return std::nullopt;
        }
        if (i != w.size())
            return std::nullopt;
        std::string plain(w);
        std::replace(plain.begin(), plain.end(), m_sep, '.');
        const double v = std::stod(plain);
        // Whole numbers come from counts, entered integers or a trimmed
        // tenth: 25 stands for 24.95 .. 25.05 at most.
        const double half = decimals == 0 ? 0.05 : 0.5 * std::pow(10.0, -decimals);
        return Range{v - half, v + half};
    }

    std::vector<Token> tokens(std::string_view text) const
    {
        std::vector<Token> out;
        std::size_t from = 0;
        while (from < text.size()) {
            std::size_t to = text.find(' ', from);
            if (to == std::string_view::npos)
                to = text.size();
            std::string_view w = text.substr(from, to - from);
            from = to + 1;
            while (!w.empty() && w.front() == '(') {
                out.push_back({Kind::Open, "(", {}});
                w.remove_prefix(1);
            }
            bool breakAfter = false;
            if (!w.empty() && (w.back() == ';' || w.back() == ':' || w.back() == ',')) {
                breakAfter = true;
                w.remove_suffix(1);
            }
            int closes = 0;
            while (!w.empty() && w.back() == ')'
                   && std::count(w.begin(), w.end(), ')') > std::count(w.begin(), w.end(), '(')) {
                ++closes;
                w.remove_suffix(1);
            }
            if (!w.empty()) {
                const Kind previous = out.empty() ? Kind::Break : out.back().kind;
                const bool afterValue = previous == Kind::Number || previous == Kind::Close || previous == Kind::Unit;
                if (isOperator(w)) {
                    out.push_back({Kind::Operator, std::string(w), {}});
                } else if (const auto r = number(w)) {
                    out.push_back({Kind::Number, std::string(w), *r});
                } else if (afterValue && looksLikeUnit(w)) {
                    out.push_back({Kind::Unit, std::string(w), {}});
                } else {
                    out.push_back({Kind::Word, std::string(w), {}});
                }
            }
            for (int c = 0; c < closes; ++c)
                out.push_back({Kind::Close, ")", {}});
            if (breakAfter)
                out.push_back({Kind::Break, "", {}});
        }
        return out;
    }

    // The result a step prints: a number and its units, not followed by
    // an operator (then the right side is the next expression).
    std::optional<Range> leadingResult(const std::vector<Token> &t) const
    {
        if (t.empty() || t[0].kind != Kind::Number)
            return std::nullopt;
        std::size_t i = 1;
        Range r = t[0].range;
        for (; i < t.size() && t[i].kind == Kind::Unit; ++i)
            if (t[i].text == "%")
                r = {r.lo / 100.0, r.hi / 100.0};
        if (i < t.size() && (t[i].kind == Kind::Operator || t[i].kind == Kind::Close))
            return std::nullopt;
        return r;
    }

    // The expression the left side ends with, after its last word.
    std::optional<Range> trailingExpression(const std::vector<Token> &t) const
    {
        std::size_t start = t.size();
        while (start > 0 && t[start - 1].kind != Kind::Word && t[start - 1].kind != Kind::Break)
            --start;
        if (start == t.size())
            return std::nullopt;
        std::size_t pos = start;
        const auto value = expression(t, pos);
        if (!value || pos != t.size())
            return std::nullopt;
        return value;
    }

    static double size(Range r) { return std::max(std::fabs(r.lo), std::fabs(r.hi)); }
    static Range widened(Range r, double terms)
    {
        const double e = 1e-15 * terms;
        return {r.lo - e, r.hi + e};
    }
    static Range add(Range a, Range b) { return widened({a.lo + b.lo, a.hi + b.hi}, size(a) + size(b)); }
    static Range sub(Range a, Range b) { return widened({a.lo - b.hi, a.hi - b.lo}, size(a) + size(b)); }
    static Range mul(Range a, Range b)
    {
        const double p[] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
        return {*std::min_element(std::begin(p), std::end(p)), *std::max_element(std::begin(p), std::end(p))};
    }
    static std::optional<Range> div(Range a, Range b)
    {
        if (b.lo <= 0.0 && b.hi >= 0.0)
            return std::nullopt;
        return mul(a, {1.0 / b.hi, 1.0 / b.lo});
    }

    std::optional<Range> expression(const std::vector<Token> &t, std::size_t &pos) const
    {
        auto left = term(t, pos);
        while (left && pos < t.size() && t[pos].kind == Kind::Operator
               && (t[pos].text == "+" || t[pos].text == "−" || t[pos].text == "-")) {
            const bool plus = t[pos++].text == "+";
            const auto right = term(t, pos);
            if (!right)
                return std::nullopt;
            left = plus ? add(*left, *right) : sub(*left, *right);
        }
        return left;
    }

    std::optional<Range> term(const std::vector<Token> &t, std::size_t &pos) const
    {
        auto left = factor(t, pos);
        while (left && pos < t.size() && t[pos].kind == Kind::Operator
               && (t[pos].text == "×" || t[pos].text == "·" || t[pos].text == "/" || t[pos].text == "÷")) {
            const bool times = t[pos].text == "×" || t[pos].text == "·";
            ++pos;
            const auto right = factor(t, pos);
            if (!right)
                return std::nullopt;
            left = times ? std::optional<Range>(mul(*left, *right)) : div(*left, *right);
        }
        return left;
    }

    std::optional<Range> factor(const std::vector<Token> &t, std::size_t &pos) const
    {
        if (pos >= t.size())
            return std::nullopt;
        std::optional<Range> value;
        if (t[pos].kind == Kind::Operator && (t[pos].text == "−" || t[pos].text == "-")) {
            ++pos;
            const auto inner = factor(t, pos);
            return inner ? std::optional<Range>(Range{-inner->hi, -inner->lo}) : std::nullopt;
        }
        if (t[pos].kind == Kind::Number) {
            const Range r = t[pos++].range;
            value = m_exact ? Range{(r.lo + r.hi) / 2.0, (r.lo + r.hi) / 2.0} : r;
        } else if (t[pos].kind == Kind::Open) {
            ++pos;
            value = expression(t, pos);
            if (!value || pos >= t.size() || t[pos].kind != Kind::Close)
                return std::nullopt;
            ++pos;
        } else {
            return std::nullopt;
        }
        for (; pos < t.size() && t[pos].kind == Kind::Unit; ++pos)
            if (t[pos].text == "%")
                value = Range{value->lo / 100.0, value->hi / 100.0};
        return value;
    }

    char m_sep;
    bool m_exact;
};

} // namespace kelvane::test
